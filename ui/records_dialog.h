// How the records are shown: the line the completion message adds beneath its
// text, and the Statistics window (Game → Statistics): a table of the four
// board sizes with the fewest turns, the day of each, the shortest way of the
// deal it was set on and the best time, then the records of the other kinds
// of deal; and for a size and kind of deal chosen from a list the figures
// worked out from the history and a chart of its last solves, in the
// player's language.
//
// There is at most one dialog. It belongs to the game window, above which it
// stays, and goes with it; it is modeless, so the game can be played beside
// it, and it only reads the store. Closing it (OK, Enter, Escape, the close
// button) discards it.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "play/statistics.h"
#include "store/history.h"
#include "store/records.h"
#include "store/store.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace vuvoza {

class CommandTable;
class StatisticsChart;

// The line beneath "完成しました": this solve's turns and the size's record,
// and whether this solve is a new record or, hinted, is not recorded; with
// `seconds`, the time it took too.
QString CompletionLine(const Solve& solve, std::optional<double> seconds = std::nullopt);

class RecordsDialog final : public QDialog {
    Q_OBJECT

public:
    // The table's rows, 4 to 7 rows in order: the rows, the fewest turns,
    // the date and the shortest way of the record's deal, "—" where there is
    // none; then a row for each other kind of deal with a record of its own.
    // The window adds the best time from the history beside them.
    static QList<QStringList> Rows(const Store& store);
    // The figures of one size and kind, each a name and its value, "—"
    // where there is none yet.
    static QList<QStringList> Figures(const GroupStatistics& g);
    // A group's name in the list: "5 段 · classic".
    static QString GroupName(const GroupStatistics& g);

    // Shows the dialog beside `owner`, creating it if none is open, else
    // raising the open one; the Quit keys run the command of `commands`
    // there too. Returns at once.
    // `history`, if given, is what the figures are worked out from; `rows`
    // the size chosen first.
    static void Open(QWidget* owner, const Store& store, const CommandTable& commands,
                     const History* history = nullptr, int rows = 0);
    // The open dialog shows the records and figures as the store and the
    // history now hold them; nothing if none is open.
    static void Refresh(const Store& store, const History* history = nullptr);

    QTableWidget* table() const { return table_; }
    QComboBox* groups() const { return groups_; }
    QTableWidget* figures() const { return figures_; }
    StatisticsChart* chart() const { return chart_; }

private:
    RecordsDialog(QWidget* owner, const Store& store, const History* history, int rows);
    void Fill(const Store& store);
    void FillStatistics(const Store& store, const History* history);
    void ShowGroup(int index);

    QTableWidget* table_;
    QComboBox* groups_;
    QTableWidget* figures_;
    StatisticsChart* chart_;
    QLabel* legend_;
    Statistics statistics_;
};

}  // namespace vuvoza
