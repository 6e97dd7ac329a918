// How the records are shown: the line the completion message adds beneath its
// text, and the Records dialog (Game → Records), a table of the four board
// sizes with the fewest turns, the day of each and the shortest way of the
// deal it was set on, then the records of the other kinds of deal, in the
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

#include "store/records.h"
#include "store/store.h"

class QTableWidget;

namespace vuvoza {

class CommandTable;

// The line beneath "完成しました": this solve's turns and the size's record,
// and whether this solve is a new record or, hinted, is not recorded.
QString CompletionLine(const Solve& solve);

class RecordsDialog final : public QDialog {
    Q_OBJECT

public:
    // The table's rows, 4 to 7 rows in order: the rows, the fewest turns,
    // the date and the shortest way of the record's deal, "—" where there is
    // none; then a row for each other kind of deal with a record of its own.
    static QList<QStringList> Rows(const Store& store);

    // Shows the dialog beside `owner`, creating it if none is open, else
    // raising the open one; the Quit keys run the command of `commands`
    // there too. Returns at once.
    static void Open(QWidget* owner, const Store& store, const CommandTable& commands);
    // The open dialog shows the records as the store now holds them; nothing
    // if none is open.
    static void Refresh(const Store& store);

    QTableWidget* table() const { return table_; }

private:
    RecordsDialog(QWidget* owner, const Store& store);
    void Fill(const Store& store);

    QTableWidget* table_;
};

}  // namespace vuvoza
