#include "ui/records_dialog.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "desktop/single_window.h"
#include "desktop/window_placement.h"
#include "desktop/x11.h"
#include "game/board.h"
#include "game/deal_kind.h"
#include "ui/commands.h"

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Records", text);
}

// "%n 手" with the number, in the plural the language needs.
QString Turns(int n) {
    return QCoreApplication::translate("Records", "%n 手", nullptr, n);
}

QString Date(const Record& r) {
    return QString::fromStdString(r.date);
}

// The dialog's mark for a size without a record: a dash in every language.
const QString kNone = u"—"_s;

}  // namespace

QString CompletionLine(const Solve& s) {
    const QString turns = Turns(s.turns);
    switch (s.kind) {
        case Solve::Kind::NewRecord:
            if (s.earlier)
                return Tr(QT_TRANSLATE_NOOP("Records", "%1で完成、新記録です（前の記録 %2）"))
                    .arg(turns, Turns(s.earlier->turns));
            return Tr(QT_TRANSLATE_NOOP("Records", "%1で完成、新記録です")).arg(turns);
        case Solve::Kind::Hinted:
            if (s.record)
                return Tr(QT_TRANSLATE_NOOP(
                              "Records",
                              "%1で完成。ヒントを使った完成は記録されません。記録は %2（%3）"))
                    .arg(turns, Turns(s.record->turns), Date(*s.record));
            return Tr(QT_TRANSLATE_NOOP("Records", "%1で完成。ヒントを使った完成は記録されません"))
                .arg(turns);
        case Solve::Kind::NotBetter:
        case Solve::Kind::NotShuffled:
            if (s.kind == Solve::Kind::NotBetter && s.record && s.record->turns == s.turns)
                return Tr(QT_TRANSLATE_NOOP("Records", "%1で完成、記録に並びました（%2）"))
                    .arg(turns, Date(*s.record));
            if (s.record)
                return Tr(QT_TRANSLATE_NOOP("Records", "%1で完成。記録は %2（%3）"))
                    .arg(turns, Turns(s.record->turns), Date(*s.record));
            return Tr(QT_TRANSLATE_NOOP("Records", "%1で完成")).arg(turns);
    }
    return {};
}

QList<QStringList> RecordsDialog::Rows(const Store& store) {
    QList<QStringList> rows;
    const auto way = [&store](int lastRow, std::string_view kind) {
        const std::optional<int> turns = ReadRecordWay(store, lastRow, kind);
        return turns ? Turns(*turns) : kNone;
    };
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        const std::optional<Record> r = ReadRecord(store, lastRow);
        rows.append({Tr(QT_TRANSLATE_NOOP("Records", "%1 段")).arg(lastRow + 1),
                     r ? Turns(r->turns) : kNone, r ? Date(*r) : kNone,
                     r ? way(lastRow, "classic") : kNone});
    }
    // The other kinds' records, where there are any, after the sizes'.
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        const int distances = lastRow <= kMinLastRow + 1 ? kMaxDealDistance : 0;
        for (int d = 0; d <= distances; ++d) {
            const std::string kind = d == 0 ? "any" : std::to_string(d);
            const std::optional<Record> r = ReadKindRecord(store, lastRow, kind);
            if (!r) continue;
            const QString size = Tr(QT_TRANSLATE_NOOP("Records", "%1 段")).arg(lastRow + 1);
            const QString name =
                d == 0 ? Tr(QT_TRANSLATE_NOOP("Records", "%1、どの盤でも")).arg(size)
                       : Tr(QT_TRANSLATE_NOOP("Records", "%1、%2 手の問題")).arg(size).arg(d);
            rows.append({name, Turns(r->turns), Date(*r), way(lastRow, kind)});
        }
    }
    return rows;
}

RecordsDialog::RecordsDialog(QWidget* owner, const Store& store)
    : QDialog(owner), table_(new QTableWidget(kMaxLastRow - kMinLastRow + 1, 4, this)) {
    setObjectName(u"recordsDialog"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Tr(QT_TRANSLATE_NOOP("Records", "Vuvoza [記録]")));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);

    // A read-only table, as a screen reader reads one, sized to its cells:
    // four rows never need a scroll bar.
    table_->setObjectName(u"recordsTable"_s);
    table_->setHorizontalHeaderLabels({Tr(QT_TRANSLATE_NOOP("Records", "大きさ")),
                                       Tr(QT_TRANSLATE_NOOP("Records", "最少手数")),
                                       Tr(QT_TRANSLATE_NOOP("Records", "日付")),
                                       Tr(QT_TRANSLATE_NOOP("Records", "その問題の最短"))});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Fill(store);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    auto* ok = new QPushButton(Tr(QT_TRANSLATE_NOOP("Records", "OK")), this);
    ok->setObjectName(u"okButton"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(ok, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ok->setFocus();
}

void RecordsDialog::Fill(const Store& store) {
    const QList<QStringList> rows = Rows(store);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // Numbers right, the dash of no record in the middle.
            const Qt::Alignment across = rows[r][c] == kNone ? Qt::AlignHCenter
                                         : c == 1 || c == 3  ? Qt::AlignRight
                                                             : Qt::AlignLeft;
            item->setTextAlignment(across | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
    }
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
    // Room for every cell and the header, and no more.
    const int frame = 2 * table_->frameWidth();
    table_->setFixedSize(table_->horizontalHeader()->length() + frame,
                         table_->horizontalHeader()->sizeHint().height() +
                             table_->verticalHeader()->length() + frame);
}

namespace {

SingleWindow<RecordsDialog>& Shown() {
    static SingleWindow<RecordsDialog> shown;
    return shown;
}

}  // namespace

void RecordsDialog::Open(QWidget* owner, const Store& store, const CommandTable& commands) {
    Shown().Show([owner, &store, &commands] {
        auto* made = new RecordsDialog(owner, store);
        commands.OfferQuit(made);
        // A dialog with its frame, and without a minimise button.
        OfferNoMinimise(made);
        PlaceBeside(made, owner);
        return made;
    });
}

void RecordsDialog::Refresh(const Store& store) {
    if (RecordsDialog* open = Shown().open()) open->Fill(store);
}

}  // namespace vuvoza
