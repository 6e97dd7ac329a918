/*
 * Puts the kinds of deal in a menu and moves deal codes between the session, the clipboard and a
 * dialog. The session holds the chosen kind: a menu choice is passed to it, and the ticks are then
 * read back from it. AddTo has to run before ShowKinds and TellHowToDeal, which use the menu and
 * action group it stores. While a deal is being prepared, a timer shared with FollowPreparing
 * changes the window title.
 */
#include "ui/deal_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <optional>
#include <string>

#include "game/deal_code.h"
#include "game/deal_kind.h"
#include "play/session.h"
#include "ui/commands.h"
#include "ui/deal_code_text.h"

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {

// How long the note on a solved board stays up.
constexpr int kNoteMs = 4000;
// How long a deal may take before the title says it is on its way.
constexpr int kPreparingNoteMs = 250;

// The kinds in the Deal menu's order.
DealKind KindAt(int item) {
    // Items 0 and 1 are the fixed kinds and the rest are distances from 1 up: item 2 gives
    // Distance(1), item 4 gives Distance(3).
    if (item == 0) return DealKind::Classic();
    if (item == 1) return DealKind::Any();
    return DealKind::Distance(item - 1);
}

}  // namespace

DealMenu::DealMenu(Session& session, CommandTable& commands, QWidget* window)
    : session_(session), commands_(commands), window_(window), preparingNote_(new QTimer(this)) {
    preparingNote_->setSingleShot(true);
    preparingNote_->setInterval(kPreparingNoteMs);
    connect(preparingNote_, &QTimer::timeout, this, [this] {
        // Asked again at the timeout, since the deal may have become ready before FollowPreparing
        // stopped the timer.
        if (session_.isPreparingDeal())
            window_->setWindowTitle(
                QCoreApplication::translate("MainWindow", "Vuvoza: 問題を用意しています…"));
    });
}

void DealMenu::AddTo(QMenu* game) {
    game_ = game;
    menu_ = game->addMenu(QCoreApplication::translate("Menus", "Deal(&D)"));
    kinds_ = new QActionGroup(this);
    for (int item = 0; item < 2 + kMaxDealDistance; ++item) {
        QAction* kind = menu_->addAction(QString());
        kind->setCheckable(true);
        kinds_->addAction(kind);
        // Connected to triggered, not toggled: the setChecked calls in ShowKinds emit only
        // toggled, so redrawing the ticks never chooses a kind.
        connect(kind, &QAction::triggered, this, [this, item] {
            session_.ChooseDealKind(KindAt(item));
            ShowKinds();
        });
    }
    ShowKinds();
}

void DealMenu::ShowKinds() {
    // The group returns its actions in the order they were added, so an index here means the same
    // kind as in AddTo.
    const QList<QAction*> items = kinds_->actions();
    // The captions depend on the board's size, so they are stale after a change of size until this
    // runs again.
    const bool distances = DealsDistance(session_.game().lastRow());
    for (int item = 0; item < items.size(); ++item) {
        const DealKind kind = KindAt(item);
        QString text;
        if (kind == DealKind::Classic())
            text = QCoreApplication::translate("Menus", "Classic(&C)");
        else if (kind == DealKind::Any())
            text = QCoreApplication::translate("Menus", "Any board(&A)");
        else if (distances)
            text = QCoreApplication::translate("Menus", "%1 turns from home").arg(kind.distance);
        else
            text = QCoreApplication::translate("Menus", "%1 turns (any board on 6 and 7 rows)")
                       .arg(kind.distance);
        items[item]->setText(text);
        items[item]->setChecked(kind == session_.dealKind());
    }
}

void DealMenu::CopyCode() {
    // Without a code the clipboard keeps what it held.
    if (const std::optional<std::string> code = session_.dealCode())
        QGuiApplication::clipboard()->setText(QString::fromStdString(*code));
}

void DealMenu::OpenCodeDialog() {
    auto* dialog = new QInputDialog(window_);
    // open() returns at once and no pointer is kept, so the dialog has to delete itself.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QCoreApplication::translate("MainWindow", "問題のコード"));
    dialog->setLabelText(
        QCoreApplication::translate("MainWindow", "配る問題のコードを入力してください:"));
    // What the clipboard holds, as far as it could be a code: its first line.
    const QString pasted = QGuiApplication::clipboard()->text().section(u'\n', 0, 0).trimmed();
    // The longest code has 22 characters, so the cut at 64 shortens only text that is no code.
    dialog->setTextValue(pasted.left(64));
    // Emitted only when the dialog is accepted; cancelling deals nothing.
    connect(dialog, &QInputDialog::textValueSelected, this, &DealMenu::PlayCodeText);
    commands_.OfferQuit(dialog);
    dialog->open();
}

void DealMenu::PlayCodeText(const QString& text) {
    DealCodeRefusal why;
    const std::optional<CodedDeal> coded = DecodeDealCode(text.toStdString(), &why);
    if (!coded) {
        auto* box = new QMessageBox(
            QMessageBox::Warning, QCoreApplication::translate("MainWindow", "問題のコード"),
            QCoreApplication::translate("MainWindow", "このコードでは配れません。"),
            QMessageBox::Ok, window_);
        box->setInformativeText(RefusalText(why));
        box->setAttribute(Qt::WA_DeleteOnClose);
        commands_.OfferQuit(box);
        box->open();
        // A refused code leaves the session untouched.
        return;
    }
    session_.PlayCode(*coded);
}

void DealMenu::TellHowToDeal(QWidget* widget) {
    // The menu's own captions, whatever the language, without their access
    // keys: "Game(&G)" and "&Game" alike become "Game".
    const auto caption = [](QString text) {
        // The bracketed key goes first: with '&' removed before it, "Game(&G)" would become
        // "Game(G)", which the pattern no longer matches.
        text.remove(QRegularExpression(u"\\(&.\\)"_s));
        return text.remove(u'&');
    };
    const QString note =
        QCoreApplication::translate("MainWindow", "Backspace か %1 → %2 で問題を配ります")
            .arg(caption(game_->title()), caption(commands_.action(Command::Shuffle)->text()));
    QToolTip::showText(QCursor::pos(), note, widget, {}, kNoteMs);
}

void DealMenu::FollowPreparing() {
    if (session_.isPreparingDeal()) {
        // Starting a running timer begins its 250 ms anew.
        preparingNote_->start();
    } else {
        // A deal ready within the interval stops the timer before it fires, so the title never
        // flickers.
        preparingNote_->stop();
        window_->setWindowTitle(u"Vuvoza"_s);
    }
}

}  // namespace vuvoza
