#include "ui/keys_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "desktop/single_window.h"
#include "desktop/window_placement.h"
#include "desktop/x11.h"
#include "ui/commands.h"

using namespace Qt::StringLiterals;

namespace vuvoza {


namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Keys", text);
}

}  // namespace

QList<KeysWindow::Row> KeysWindow::Rows() {
    QList<Row> rows{
        {Tr(QT_TRANSLATE_NOOP("Keys", "ポインタを組の上へ")),
         Tr(QT_TRANSLATE_NOOP("Keys", "その組を選ぶ"))},
        {Tr(QT_TRANSLATE_NOOP("Keys", "左ボタン")),
         Tr(QT_TRANSLATE_NOOP("Keys", "選んだ組を左回りに回す"))},
        {Tr(QT_TRANSLATE_NOOP("Keys", "右ボタン")),
         Tr(QT_TRANSLATE_NOOP("Keys", "選んだ組を右回りに回す"))},
        {Tr(QT_TRANSLATE_NOOP("Keys", "中ボタン")),
         Tr(QT_TRANSLATE_NOOP("Keys", "選んだ組を左回りに回す"))},
        {Tr(QT_TRANSLATE_NOOP("Keys", "ダブルクリック")),
         Tr(QT_TRANSLATE_NOOP("Keys", "同じ向きにもう一度回す"))},
    };
    // The table's order, but Quit last, as in the Game menu.
    QList<Command> order;
    for (std::size_t i = 0; i < kCommandCount; ++i)
        if (static_cast<Command>(i) != Command::Quit) order << static_cast<Command>(i);
    order << Command::Quit;
    for (const Command c : order) {
        QStringList keys;
        for (const QKeySequence& k : ShownKeys(c)) keys << k.toString(QKeySequence::NativeText);
        if (!keys.isEmpty()) rows.append({keys.join(u", "_s), EffectOf(c)});
    }
    return rows;
}

KeysWindow::KeysWindow(QWidget* owner, const CommandTable& commands) : QDialog(owner) {
    setObjectName(u"keysWindow"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Tr(QT_TRANSLATE_NOOP("Keys", "Vuvoza [キー操作]")));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    int line = 0;
    for (const Row& row : Rows()) {
        auto* input = new QLabel(row.input, this);
        auto* effect = new QLabel(row.effect, this);
        for (QLabel* l : {input, effect}) l->setTextFormat(Qt::PlainText);
        grid->addWidget(input, line, 0);
        grid->addWidget(effect, line, 1);
        ++line;
    }
    auto* ok = new QPushButton(Tr(QT_TRANSLATE_NOOP("Keys", "OK")), this);
    ok->setObjectName(u"okButton"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    grid->addWidget(ok, line, 1, Qt::AlignRight);
    // Fixed to what the texts need, in whichever language they are.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    ok->setFocus();
    commands.OfferQuit(this);
}

void KeysWindow::Open(QWidget* owner, const CommandTable& commands) {
    static SingleWindow<KeysWindow> shown;
    shown.Show([owner, &commands] {
        auto* made = new KeysWindow(owner, commands);
        // A dialog like the About box, with its frame.
        OfferNoMinimise(made);
        // Beside the game, so the board it explains stays in view.
        PlaceBeside(made, owner);
        return made;
    });
}

}  // namespace vuvoza
