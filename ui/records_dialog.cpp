#include "ui/records_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <ctime>

#include "desktop/single_window.h"
#include "desktop/window_placement.h"
#include "desktop/x11.h"
#include "game/board.h"
#include "game/deal_kind.h"
#include "render/clock.h"
#include "ui/commands.h"
#include "ui/statistics_chart.h"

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

// The kinds of deal whose played counts are looked for.
std::vector<std::string> Kinds() {
    std::vector<std::string> kinds{"classic", "any"};
    for (int d = 1; d <= 13; ++d) kinds.push_back(std::to_string(d));
    return kinds;
}

QString Time(std::optional<double> seconds) {
    return seconds ? QString::fromStdString(ClockText(static_cast<int>(*seconds + 0.5))) : kNone;
}

QString Mean(std::optional<double> turns) {
    return turns ? QString::number(*turns, 'f', 1) : kNone;
}

// Fills a two-column table sized to its cells.
void FillTable(QTableWidget* table, const QList<QStringList>& rows) {
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // Numbers right, the dash of no record in the middle.
            const Qt::Alignment across = rows[r][c] == kNone ? Qt::AlignHCenter
                                         : c >= 1            ? Qt::AlignRight
                                                             : Qt::AlignLeft;
            item->setTextAlignment(across | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    // Room for every cell and the header, and no more.
    const int frame = 2 * table->frameWidth();
    const int header =
        table->horizontalHeader()->isHidden() ? 0 : table->horizontalHeader()->sizeHint().height();
    table->setFixedSize(table->horizontalHeader()->length() + frame,
                        header + table->verticalHeader()->length() + frame);
}

void ReadOnly(QTableWidget* table) {
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace

namespace {

// The line without the time.
QString JudgedLine(const Solve& s) {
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

}  // namespace

QString CompletionLine(const Solve& s, std::optional<double> seconds) {
    const QString line = JudgedLine(s);
    if (!seconds) return line;
    // The whole seconds, as the clock on the board showed them.
    return Tr(QT_TRANSLATE_NOOP("Records", "%1 時間 %2"))
        .arg(line, QString::fromStdString(ClockText(static_cast<int>(*seconds))));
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

QList<QStringList> RecordsDialog::Figures(const GroupStatistics& g) {
    const auto count = [](long n) { return QString::number(n); };
    const auto days = [](int n) {
        return QCoreApplication::translate("Records", "%n 日", nullptr, n);
    };
    return {
        {Tr(QT_TRANSLATE_NOOP("Records", "遊んだ")), count(g.played)},
        {Tr(QT_TRANSLATE_NOOP("Records", "完成")), count(g.solved)},
        {Tr(QT_TRANSLATE_NOOP("Records", "最少手数")), g.bestTurns ? Turns(*g.bestTurns) : kNone},
        {Tr(QT_TRANSLATE_NOOP("Records", "最短時間")), Time(g.bestSeconds)},
        {Tr(QT_TRANSLATE_NOOP("Records", "平均手数")), Mean(g.meanTurns)},
        {Tr(QT_TRANSLATE_NOOP("Records", "平均時間")), Time(g.meanSeconds)},
        {Tr(QT_TRANSLATE_NOOP("Records", "直近 5 回の平均手数")), Mean(g.lastFiveTurns)},
        {Tr(QT_TRANSLATE_NOOP("Records", "直近 5 回の平均時間")), Time(g.lastFiveSeconds)},
        {Tr(QT_TRANSLATE_NOOP("Records", "連続日数")), days(g.streaks.current)},
        {Tr(QT_TRANSLATE_NOOP("Records", "最長連続日数")), days(g.streaks.longest)},
    };
}

QString RecordsDialog::GroupName(const GroupStatistics& g) {
    const QString kind = g.kind == "classic" ? Tr(QT_TRANSLATE_NOOP("Records", "通常"))
                                             : QString::fromStdString(g.kind);
    return Tr(QT_TRANSLATE_NOOP("Records", "%1 段 · %2")).arg(g.rows).arg(kind);
}

RecordsDialog::RecordsDialog(QWidget* owner, const Store& store, const History* history, int rows)
    : QDialog(owner),
      table_(new QTableWidget(kMaxLastRow - kMinLastRow + 1, 5, this)),
      groups_(new QComboBox(this)),
      figures_(new QTableWidget(0, 2, this)),
      chart_(new StatisticsChart(this)),
      legend_(new QLabel(this)) {
    setObjectName(u"recordsDialog"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Tr(QT_TRANSLATE_NOOP("Records", "Vuvoza [統計]")));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);

    // A read-only table, as a screen reader reads one, sized to its cells:
    // four rows never need a scroll bar.
    table_->setObjectName(u"recordsTable"_s);
    table_->setHorizontalHeaderLabels({Tr(QT_TRANSLATE_NOOP("Records", "大きさ")),
                                       Tr(QT_TRANSLATE_NOOP("Records", "最少手数")),
                                       Tr(QT_TRANSLATE_NOOP("Records", "日付")),
                                       Tr(QT_TRANSLATE_NOOP("Records", "その問題の最短")),
                                       Tr(QT_TRANSLATE_NOOP("Records", "最短時間"))});
    ReadOnly(table_);
    groups_->setObjectName(u"statisticsGroups"_s);
    figures_->setObjectName(u"statisticsTable"_s);
    figures_->horizontalHeader()->hide();
    ReadOnly(figures_);
    chart_->setObjectName(u"statisticsChart"_s);
    legend_->setText(
        Tr(QT_TRANSLATE_NOOP("Records", "直近 50 回: 棒は手数、黒い印は最短、線は時間")));
    legend_->setWordWrap(true);
    legend_->setFixedWidth(StatisticsChart::kChartWidth);
    connect(groups_, &QComboBox::currentIndexChanged, this, &RecordsDialog::ShowGroup);
    FillStatistics(store, history);
    Fill(store);
    // The board being played first, where it has figures.
    for (std::size_t i = 0; i < statistics_.groups.size(); ++i)
        if (statistics_.groups[i].rows == rows && statistics_.groups[i].kind == "classic")
            groups_->setCurrentIndex(static_cast<int>(i));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(groups_);
    layout->addWidget(figures_);
    layout->addWidget(chart_);
    layout->addWidget(legend_);
    auto* ok = new QPushButton(Tr(QT_TRANSLATE_NOOP("Records", "OK")), this);
    ok->setObjectName(u"okButton"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(ok, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ok->setFocus();
}

void RecordsDialog::Fill(const Store& store) {
    // Beside each record, the best time of the same deals: for the sizes' own
    // rows the classic shuffle's; the other kinds' are among the figures below.
    QList<QStringList> rows = Rows(store);
    for (int r = 0; r < rows.size(); ++r) {
        std::optional<double> best;
        if (r <= kMaxLastRow - kMinLastRow)
            for (const GroupStatistics& g : statistics_.groups)
                if (g.rows == kMinLastRow + 1 + r && g.kind == "classic") best = g.bestSeconds;
        rows[r].append(Time(best));
    }
    FillTable(table_, rows);
}

void RecordsDialog::FillStatistics(const Store& store, const History* history) {
    const std::vector<HistoryEntry> none;
    statistics_ =
        ComputeStatistics(history ? history->entries() : none, ReadPlayedCounts(store, Kinds()),
                          LocalTimestamp(std::time(nullptr)));
    const int chosen = groups_->currentIndex();
    const QString was = groups_->currentText();
    const QSignalBlocker quiet(groups_);
    groups_->clear();
    for (const GroupStatistics& g : statistics_.groups) groups_->addItem(GroupName(g));
    const int again = groups_->findText(was);
    groups_->setCurrentIndex(again >= 0 ? again : chosen >= 0 ? 0 : groups_->count() - 1);
    groups_->setVisible(!statistics_.groups.empty());
    ShowGroup(groups_->currentIndex());
}

void RecordsDialog::ShowGroup(int index) {
    const bool any = index >= 0 && index < static_cast<int>(statistics_.groups.size());
    figures_->setVisible(any);
    chart_->setVisible(any);
    legend_->setVisible(any);
    if (!any) return;
    const GroupStatistics& g = statistics_.groups[static_cast<std::size_t>(index)];
    FillTable(figures_, Figures(g));
    chart_->SetPoints(g.recent);
}

namespace {

SingleWindow<RecordsDialog>& Shown() {
    static SingleWindow<RecordsDialog> shown;
    return shown;
}

}  // namespace

void RecordsDialog::Open(QWidget* owner, const Store& store, const CommandTable& commands,
                         const History* history, int rows) {
    Shown().Show([owner, &store, &commands, history, rows] {
        auto* made = new RecordsDialog(owner, store, history, rows);
        commands.OfferQuit(made);
        // A dialog with its frame, and without a minimise button.
        OfferNoMinimise(made);
        PlaceBeside(made, owner);
        return made;
    });
}

void RecordsDialog::Refresh(const Store& store, const History* history) {
    if (RecordsDialog* open = Shown().open()) {
        open->FillStatistics(store, history);
        open->Fill(store);
    }
}

}  // namespace vuvoza
