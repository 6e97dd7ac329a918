// The settings the game keeps between runs, seen from the window: what it
// reads at start and what it writes and when; and the file as Qt's own
// QSettings and QLockFile meet it. The file's mechanics are the store's own
// tests (tests/store).
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/sheet.h"
#include "store/settings.h"
#include "store/settings_store.h"
#include "tests/store/store_support.h"
#include "tests/ui/window_support.h"
#include "ui/main_window.h"
#include "ui/records_dialog.h"

using namespace vuvoza;
using namespace vuvoza::testing;

namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// What this process writes to stderr from its making on, kept in a file.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(::dup(2)) {
        if (!file_ || saved_ < 0) qFatal("cannot capture stderr");
        std::fflush(stderr);
        ::dup2(::fileno(file_), 2);
    }
    ~StderrCapture() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    QByteArray Text() const {
        std::fflush(stderr);
        QFile f;
        if (!f.open(::dup(::fileno(file_)), QIODevice::ReadOnly, QFile::AutoCloseHandle)) return {};
        f.seek(0);
        return f.readAll();
    }

private:
    std::FILE* file_;
    int saved_;
};

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }

    void emptyStoreStaysEmpty() {
        {
            auto w = Open();
            QCOMPARE(Parts(w).game().lastRow(), 6);
            QCOMPARE(Parts(w).game().phase(), Phase::NoBoard);
            QVERIFY(Parts(w).action(SizeCommand(6))->isChecked());
            // Choosing the checked item: still checked, nothing dealt or written.
            Parts(w).action(SizeCommand(6))->trigger();
            QVERIFY(Parts(w).action(SizeCommand(6))->isChecked());
            QCOMPARE(Parts(w).game().phase(), Phase::NoBoard);
            // A solved deal keeps no game.
            emit Parts(w).gameMenu()->aboutToShow();
            QCOMPARE(Parts(w).game().phase(), Phase::Ready);
            w->close();
        }
        QVERIFY(!QFile::exists(ConfigFile()));
        QVERIFY(!QDir(ConfigDir()).exists());
    }

    void chosenSizeIsStoredAndRestored() {
        {
            auto w = Open();
            Parts(w).action(SizeCommand(4))->trigger();
            QCOMPARE(Parts(w).game().lastRow(), 4);
            QCOMPARE(Parts(w).game().phase(), Phase::Ready);
            QVERIFY(Parts(w).game().isSolved());
            for (int i = 0; i < 4; ++i)
                QCOMPARE(Parts(w).action(SizeCommand(i + 3))->isChecked(), i == 1);
            // On disk already, not only when the window goes.
            QVERIFY(Parts(w).settings().WaitWritten(kPatience));
            QVERIFY(StoreContents().contains("Layers=4"));
        }
        auto w = Open();
        QCOMPARE(Parts(w).game().lastRow(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Parts(w).action(SizeCommand(i + 3))->isChecked(), i == 1);
        emit Parts(w).gameMenu()->aboutToShow();
        QCOMPARE(Parts(w).game().lastRow(), 4);
        QCOMPARE(Parts(w).game().phase(), Phase::Ready);
    }

    // The menu item switches the tiles on the screen at once, and the choice
    // is kept for the next run; the title is the picture compared, since its
    // logo is drawn in the first row's colours.
    void colourSafeTilesAreStoredAndRestored() {
        QImage standard, colourSafe;
        {
            auto w = Open();
            QAction* item = Parts(w).action(Command::ColourSafeTiles);
            QVERIFY(item->isCheckable() && !item->isChecked());
            standard = Parts(w).board()->grab().toImage();
            item->trigger();
            QVERIFY(item->isChecked());
            QCOMPARE(Parts(w).pictures().tileColours(), sheet::TileColours::ColourSafe);
            colourSafe = Parts(w).board()->grab().toImage();
            QVERIFY(colourSafe != standard);
            QCOMPARE(Parts(w).game().phase(), Phase::NoBoard);
            QVERIFY(Parts(w).settings().WaitWritten(kPatience));
            QVERIFY(StoreContents().contains("ColourSafeTiles=true"));
        }
        auto w = Open();
        QAction* item = Parts(w).action(Command::ColourSafeTiles);
        QVERIFY(item->isChecked());
        QCOMPARE(Parts(w).board()->grab().toImage(), colourSafe);
        item->trigger();
        QVERIFY(!item->isChecked());
        QCOMPARE(Parts(w).board()->grab().toImage(), standard);
        QVERIFY(Parts(w).settings().WaitWritten(kPatience));
        QVERIFY(StoreContents().contains("ColourSafeTiles=false"));
    }

    // The game in progress comes back on the first deal of the next run at
    // its size, with its counter and its history, and a solved board keeps
    // nothing.
    void keptGameComesBackAfterARestart() {
        const auto press = [](MainWindow& w, GroupAddress g, bool clockwise) {
            const Point at = PointerCellCentre(g, Parts(w).game().lastRow());
            Parts(w).PointerMovedTo(QPointF(at.x, at.y));
            Parts(w).ButtonPressed(clockwise ? Qt::RightButton : Qt::LeftButton);
        };
        Position dealt, played;
        {
            auto w = Open();
            DealUnsolved(*w, 4);
            dealt = Parts(w).game().position();
            for (const GroupTurn t :
                 {GroupTurn{{0, 2}, true}, GroupTurn{{1, 2}, false}, GroupTurn{{4, 3}, true}})
                press(*w, t.group, t.clockwise);
            Parts(w).action(Command::Undo)->trigger();
            QVERIFY(WaitForRest(*w));
            played = Parts(w).game().position();
            QCOMPARE(played.moveCount, 2);
            QVERIFY(Parts(w).settings().WaitWritten(kPatience));
            QVERIFY(StoreContents().contains("[Game]\nKept5=2:4:"));
            // Destroyed without Quit, as a session that ends takes it.
        }
        {
            auto w = Open();
            Parts(w)
                .action(SizeCommand(4))
                ->trigger();  // the first deal of its size brings it back
            QCOMPARE(Parts(w).game().position(), played);
            QVERIFY(Parts(w).action(SizeCommand(4))->isChecked());
            QVERIFY(Parts(w).action(Command::Redo)->isEnabled());
            Parts(w).action(Command::Undo)->trigger();
            Parts(w).action(Command::Undo)->trigger();
            QVERIFY(WaitForRest(*w));
            QCOMPARE(Parts(w).game().position(), dealt);
            QVERIFY2(!Parts(w).action(Command::Undo)->isEnabled(), "the kept deal is the first");
            Parts(w).action(Command::Redo)->trigger();
            QVERIFY(WaitForRest(*w));
            QCOMPARE(Parts(w).game().position().moveCount, 1);

            // Home by the deal's turns taken back, the player's first; a deal
            // can pass the solved board on its way, and there the way ends.
            std::vector<GroupTurn> home = Parts(w).game().position().turns;
            std::reverse(home.begin(), home.end());
            for (const GroupTurn t : home) {
                if (Parts(w).game().isSolved()) break;
                press(*w, t.group, !t.clockwise);
            }
            QVERIFY(Parts(w).game().isSolved());
            QVERIFY(Parts(w).settings().WaitWritten(kPatience));
            QVERIFY(!StoreContents().contains("Kept5="));
            QVERIFY(WaitForCompletion(*w));
            Parts(w).platform().completionMessage()->accept();
        }
        auto w = Open();
        emit Parts(w).gameMenu()->aboutToShow();
        QVERIFY(Parts(w).game().isSolved());
    }

    void storedValues_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("colourSafe");
        // The counter of the kept game the first deal brings back, or -1
        // where it deals the solved board.
        QTest::addColumn<int>("kept");
        QTest::newRow("3") << QByteArray("[Property]\nLayers=3\n") << 3 << 1 << false << -1;
        QTest::newRow("6") << QByteArray("[Property]\nLayers=6\n") << 6 << 1 << false << -1;
        QTest::newRow("empty") << QByteArray("[Property]\nLayers=\n") << 6 << 1 << false << -1;
        QTest::newRow("2") << QByteArray("[Property]\nLayers=2\n") << 6 << 1 << false << -1;
        QTest::newRow("7") << QByteArray("[Property]\nLayers=7\n") << 6 << 1 << false << -1;
        QTest::newRow("-3") << QByteArray("[Property]\nLayers=-3\n") << 6 << 1 << false << -1;
        QTest::newRow("03") << QByteArray("[Property]\nLayers=03\n") << 6 << 1 << false << -1;
        QTest::newRow("+4") << QByteArray("[Property]\nLayers=+4\n") << 6 << 1 << false << -1;
        QTest::newRow("4.0") << QByteArray("[Property]\nLayers=4.0\n") << 6 << 1 << false << -1;
        QTest::newRow("blanks") << QByteArray("[Property]\nLayers=\" 4 \"\n") << 6 << 1 << false
                                << -1;
        QTest::newRow("text") << QByteArray("[Property]\nLayers=four\n") << 6 << 1 << false << -1;
        QTest::newRow("huge number")
            << QByteArray("[Property]\nLayers=99999999999999999999999999\n") << 6 << 1 << false
            << -1;
        QTest::newRow("huge text")
            << QByteArray("[Property]\nLayers=") + QByteArray(1 << 20, '4') + "\n"
            << 6 << 1 << false << -1;
        QTest::newRow("long text, a file the store reads")
            << QByteArray("[Property]\nZoom=2\nLayers=") + QByteArray(100'000, '4') + "\n"
            << 6 << 2 << false << -1;
        QTest::newRow("a list") << QByteArray("[Property]\nLayers=4, 5\n") << 6 << 1 << false << -1;
        QTest::newRow("a byte array")
            << QByteArray("[Property]\nLayers=@ByteArray(4)\n") << 6 << 1 << false << -1;
        QTest::newRow("another section")
            << QByteArray("[General]\nLayers=4\n") << 6 << 1 << false << -1;
        QTest::newRow("zoom 2") << QByteArray("[Property]\nZoom=2\n") << 6 << 2 << false << -1;
        QTest::newRow("zoom 3, 4 rows")
            << QByteArray("[Property]\nLayers=3\nZoom=3\n") << 3 << 3 << false << -1;
        QTest::newRow("zoom 4") << QByteArray("[Property]\nZoom=4\n") << 6 << 4 << false << -1;
        QTest::newRow("zoom 0") << QByteArray("[Property]\nZoom=0\n") << 6 << 1 << false << -1;
        QTest::newRow("zoom 5") << QByteArray("[Property]\nZoom=5\n") << 6 << 1 << false << -1;
        QTest::newRow("zoom 02") << QByteArray("[Property]\nZoom=02\n") << 6 << 1 << false << -1;
        QTest::newRow("zoom 2.0") << QByteArray("[Property]\nZoom=2.0\n") << 6 << 1 << false << -1;
        QTest::newRow("zoom empty") << QByteArray("[Property]\nZoom=\n") << 6 << 1 << false << -1;
        QTest::newRow("zoom text") << QByteArray("[Property]\nZoom=two\n") << 6 << 1 << false << -1;
        QTest::newRow("zoom list")
            << QByteArray("[Property]\nZoom=2, 3\n") << 6 << 1 << false << -1;
        QTest::newRow("colour-safe true")
            << QByteArray("[Property]\nColourSafeTiles=true\n") << 6 << 1 << true << -1;
        QTest::newRow("colour-safe false")
            << QByteArray("[Property]\nColourSafeTiles=false\n") << 6 << 1 << false << -1;
        QTest::newRow("colour-safe, the last of two")
            << QByteArray("[Property]\nColourSafeTiles=false\nColourSafeTiles=true\n") << 6 << 1
            << true << -1;
        for (const char* bad : {"True", "TRUE", "1", "yes", "on", "\"true\"", "true,", ""})
            QTest::addRow("colour-safe '%s'", bad)
                << QByteArray("[Property]\nColourSafeTiles=") + bad + "\n"
                << 6 << 1 << false << -1;
        QTest::newRow("colour-safe in another section")
            << QByteArray("[General]\nColourSafeTiles=true\n") << 6 << 1 << false << -1;
        // Parsed once: what is broken elsewhere costs neither key.
        QTest::newRow("a broken header elsewhere")
            << QByteArray(
                   "[Property]\nLayers=4\nZoom=2\nColourSafeTiles=true\n[Other]\n[Broken\nk=1\n")
            << 4 << 2 << true << -1;
        QTest::newRow("garbage") << QByteArray("\x01\xff[[[=\n\0\0", 10) << 6 << 1 << false << -1;
        // Read what can be read: any line end, the lines around a bad byte,
        // the start of a file too large.
        QTest::newRow("CR line ends")
            << QByteArray("[Property]\rLayers=4\rZoom=2\rColourSafeTiles=true\r") << 4 << 2 << true
            << -1;
        QTest::newRow("a NUL byte between the lines")
            << QByteArray("[Property]\nLayers=4\nx=\0\nZoom=2\n", 31) << 4 << 2 << false << -1;
        QTest::newRow("over 256 KiB, the game's lines first")
            << QByteArray("[Property]\nLayers=4\nZoom=2\n[Other]\nx=") + QByteArray(300'000, 'x') +
                   "\n"
            << 4 << 2 << false << -1;

        // A 4-row board dealt by three turns, turned twice by the player and
        // once back: the rows below change one field of it.
        const QByteArray good = "1:3:14.15.21.24.23.8.0.7.22.16:2:AbC:BC:a:0";
        const auto kept = [](const QByteArray& entry) {
            return "[Property]\nLayers=3\n[Game]\nKept=" + entry + "\n";
        };
        QTest::newRow("kept game") << kept(good) << 3 << 1 << false << 2;
        QTest::newRow("kept game, the last of two")
            << "[Property]\nLayers=3\n[Game]\nKept=garbage\nKept=" + good + "\n"
            << 3 << 1 << false << 2;
        QTest::newRow("kept game in another section") << "[Property]\nLayers=3\nKept=" + good + "\n"
                                                      << 3 << 1 << false << -1;
        const QList<std::pair<const char*, QByteArray>> badKept = {
            {"garbage", "hello"},
            {"truncated in the board", good.left(12)},
            {"truncated in the turns", good.left(good.size() - 5)},
            {"truncated at the end", good.left(good.size() - 1)},
            {"size out of range", "1:7:14.15.21.24.23.8.0.7.22.16:2:AbC:BC:a:0"},
            {"a group not on the board", "1:3:14.15.21.24.23.8.0.7.22.16:2:AbC:BD:a:0"},
            {"a board the turns do not lead to", "1:3:15.14.21.24.23.8.0.7.22.16:2:AbC:BC:a:0"},
            {"a counter that disagrees", "1:3:14.15.21.24.23.8.0.7.22.16:3:AbC:BC:a:0"},
            {"a solved board", "1:3:0.7.8.14.15.16.21.22.23.24:3:AbC:cBa::0"},
            {"another version", "2:3:14.15.21.24.23.8.0.7.22.16:2:AbC:BC:a:0"},
            {"a huge counter", "1:3:14.15.21.24.23.8.0.7.22.16:99999999999:AbC:BC:a:0"},
            {"huge turn counts",
             "1:3:14.15.21.24.23.8.0.7.22.16:2:AbC:BC" + QByteArray(70'000, 'a') + ":a:0"},
        };
        for (const auto& [what, entry] : badKept)
            QTest::addRow("kept game: %s", what) << kept(entry) << 3 << 1 << false << -1;
    }

    void storedValues() {
        QFETCH(QByteArray, file);
        QFETCH(int, lastRow);
        QFETCH(int, zoom);
        QFETCH(bool, colourSafe);
        QFETCH(int, kept);
        WriteStore(file);
        {
            StderrCapture said;
            auto w = Open();
            // Said once, at start, for a kept game that does not hold up.
            const bool unreadable = QByteArray(QTest::currentDataTag()).startsWith("kept game: ");
            QCOMPARE(said.Text().count("vuvoza: the kept game is unreadable ("),
                     unreadable ? 1 : 0);
            QCOMPARE(Parts(w).game().lastRow(), lastRow);
            QCOMPARE(Parts(w).zoom(), zoom);
            QCOMPARE(Parts(w).pictures().tileColours() == sheet::TileColours::ColourSafe,
                     colourSafe);
            QCOMPARE(Parts(w).action(Command::ColourSafeTiles)->isChecked(), colourSafe);
            QCOMPARE(Parts(w).board()->size(), QSize(192, 152) * zoom);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(Parts(w).action(SizeCommand(i + 3))->isChecked(), i == lastRow - 3);
            emit Parts(w).gameMenu()->aboutToShow();
            QCOMPARE(Parts(w).game().lastRow(), lastRow);
            QCOMPARE(Parts(w).game().isSolved(), kept < 0);
            if (kept >= 0) QCOMPARE(Parts(w).game().position().moveCount, kept);
            w->close();
        }
        QCOMPARE(StoreContents(), file);
    }

    // The records as the Records dialog reads them: a bad value is no
    // record, costs no other size's, and stays in the file as it is.
    void storedRecords_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("turns");  // the fewest-turns column, 4 to 7 rows
        QTest::newRow("every size")
            << QByteArray(
                   "[Records]\n4=1:2026-12-20\n5=22:2025-02-28\n6=333:2024-02-29\n"
                   "7=9999:2000-01-01\n")
            << u"1 手|22 手|333 手|9999 手"_s;
        QTest::newRow("the last of two")
            << QByteArray("[Records]\n5=7:2026-01-01\n5=8:2026-01-01\n") << u"—|8 手|—|—"_s;
        QTest::newRow("blanks around a value")
            << QByteArray("[Records]\n6 =  12:2026-01-01 \n") << u"—|—|12 手|—"_s;
        QTest::newRow("bad beside good")
            << QByteArray(
                   "[Records]\n4=0:2026-01-01\n5=12:2026-01-01\n6=12:2026-02-30\n"
                   "7=12\n")
            << u"—|12 手|—|—"_s;
        QTest::newRow("quoted") << QByteArray("[Records]\n4=\"12:2026-01-01\"\n") << u"—|—|—|—"_s;
        QTest::newRow("a list") << QByteArray("[Records]\n4=12:2026-01-01, 13:2026-01-01\n")
                                << u"—|—|—|—"_s;
        QTest::newRow("a number alone") << QByteArray("[Records]\n4=12\n") << u"—|—|—|—"_s;
        QTest::newRow("huge text")
            << QByteArray("[Records]\n4=") + QByteArray(1 << 20, '1') + ":2026-01-01\n"
            << u"—|—|—|—"_s;
        QTest::newRow("sizes the game has not")
            << QByteArray("[Records]\n3=5:2026-01-01\n8=5:2026-01-01\n04=5:2026-01-01\n")
            << u"—|—|—|—"_s;
        QTest::newRow("another section")
            << QByteArray("[Property]\n4=5:2026-01-01\n[General]\nRecords/4=5:2026-01-01\n")
            << u"—|—|—|—"_s;
        // Parsed line by line: a garbled line costs only itself.
        QTest::newRow("a garbled line before it")
            << QByteArray("[Records]\n\x01\xff[[[=\n4=5:2026-01-01\n") << u"5 手|—|—|—"_s;
    }

    void storedRecords() {
        QFETCH(QByteArray, file);
        QFETCH(QString, turns);
        WriteStore(file);
        {
            auto w = Open();
            QStringList column;
            for (const QStringList& row : RecordsDialog::Rows(Parts(w).settings()))
                column << row[1];
            QCOMPARE(column.join(u'|'), turns);
            w->close();
        }
        QCOMPARE(StoreContents(), file);
    }

    // What the store writes is read back by QSettings, as any Qt program
    // reads the file, to the byte; and a QSettings program writes beside the
    // game, a lock left by a game that was killed holding it up for no time.
    void readAndWrittenByQSettings() {
        Scratch s;
        const std::string value = "Aa09-_.:/+|~*";
        {
            SettingsStore store(s.path, s.Options());
            QVERIFY(store.Set("Game/Kept", value));
        }
        const QString path = QFile::decodeName(QByteArray::fromStdString(s.path));
        Put(s.path + ".lock", std::to_string(::getpid() + 1'000'000) + "\nvuvoza\n\n");
        {
            QSettings qt(path, QSettings::IniFormat);
            QCOMPARE(qt.status(), QSettings::NoError);
            QCOMPARE(qt.value("Game/Kept"), QVariant(QString::fromStdString(value)));
            qt.setValue("Other/x", 1);
            qt.sync();
            QCOMPARE(qt.status(), QSettings::NoError);
        }
        SettingsStore again(s.path, s.Options());
        QCOMPARE(again.Value("Game/Kept"), std::optional<std::string>(value));
        QCOMPARE(again.Value("Other/x"), std::optional<std::string>("1"));
        QVERIFY(s.Said().empty());
    }

    // At the window: a size change with the lock held by another program
    // plays on at once; the size is stored once the lock is free.
    void sizeChangeWhileTheLockIsHeld() {
        const QByteArray file("[Property]\nLayers=5\n");
        WriteStore(file);
        QLockFile other(ConfigFile() + QStringLiteral(".lock"));
        QVERIFY(other.tryLock(0));
        auto w = Open();
        Parts(w).action(SizeCommand(3))->trigger();
        QCOMPARE(Parts(w).game().lastRow(), 3);
        QCOMPARE(Parts(w).game().phase(), Phase::Ready);
        QVERIFY(!Parts(w).settings().WaitWritten(200ms));
        QCOMPARE(StoreContents(), file);
        other.unlock();
        QVERIFY(Parts(w).settings().WaitWritten(kPatience));
        QCOMPARE(StoreContents(), QByteArray("[Property]\nLayers=3\n"));
    }

    // A lock file a killed game left empty holds up nothing: the first turn
    // of the next game is on disk at once, not after the lock turns stale.
    void aLockLeftByAKilledGameHoldsUpNothing() {
        WriteStore("[Property]\nLayers=3\n");
        QFile lock(ConfigFile() + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        auto w = Open();
        DealUnsolved(*w, 3);
        const Point at = PointerCellCentre(ShuffleEntry(1), 3);
        Parts(w).PointerMovedTo(QPointF(at.x, at.y));
        Parts(w).ButtonPressed(Qt::LeftButton);
        QVERIFY(WaitForRest(*w));
        QVERIFY(Parts(w).settings().WaitWritten(kPatience));
        QVERIFY(StoreContents().contains("[Game]\nKept4=2:3:"));
        QVERIFY(!QFile::exists(lock.fileName()));
    }

    // Two games on one home: what one chose last, the other's later writes
    // leave, though that other chose otherwise before.
    void twoGamesOnOneHomeKeepEachOthersChoices() {
        WriteStore("[Property]\nLayers=5\n");
        auto a = Open();
        Parts(a).action(Command::ColourSafeTiles)->trigger();
        QVERIFY(Parts(a).settings().WaitWritten(kPatience));
        auto b = Open();
        QVERIFY(Parts(b).action(Command::ColourSafeTiles)->isChecked());
        Parts(b).action(Command::ColourSafeTiles)->trigger();
        QVERIFY(Parts(b).settings().WaitWritten(kPatience));
        Parts(a).action(SizeCommand(4))->trigger();
        QVERIFY(Parts(a).settings().WaitWritten(kPatience));
        QCOMPARE(StoreContents(), QByteArray("[Property]\nLayers=4\nColourSafeTiles=false\n"));
    }
};

int main(int argc, char* argv[]) {
    return vuvoza::testing::RunWindowTests<SettingsTest>(argc, argv);
}

#include "settings_test.moc"
