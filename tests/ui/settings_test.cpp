// The settings the game keeps between runs, seen from the window: what it
// reads at start, what it writes and when, and what it does with whatever
// sits at the store's path.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "render/sheet.h"
#include "tests/ui/window_support.h"
#include "ui/main_window.h"
#include "ui/records_dialog.h"
#include "store/settings.h"
#include "store/settings_store.h"

using namespace vuvoza;
using namespace vuvoza::testing;

namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Generous: the sanitizer build on a loaded machine.
constexpr auto kPatience = 20s;

// Where symlink rows put what the store's path points to.
QString SymlinkTarget() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/elsewhere");
}

// Makes a FIFO, a socket, a directory or a character device at path.
bool MakeThing(const QString& thing, const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    if (thing == "FIFO") return ::mkfifo(p.constData(), 0600) == 0;
    if (thing == "directory") return QDir().mkpath(path);
    if (thing == "device")  // the numbers of /dev/zero, on a node of our own
        return ::mknod(p.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (fd < 0 || std::size_t(p.size()) >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, p.constData(), std::size_t(p.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return bound;
}

// What lstat() says is at a path: its type, and where a symlink points.
struct FileKind {
    mode_t type = 0;
    QString link;
    friend bool operator==(const FileKind&, const FileKind&) = default;
};

FileKind KindAt(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {st.st_mode & S_IFMT, QFileInfo(path).symLinkTarget()};
}

// A store of our own in a scratch directory, its one line kept for the test.
struct Scratch {
    QTemporaryDir dir;
    std::string path = QFile::encodeName(dir.path()).toStdString() + "/Vuvoza.conf";
    std::shared_ptr<std::vector<std::string>> said = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();

    SettingsStore::Options Options() const {
        SettingsStore::Options o;
        o.retry = 20ms;
        o.exitWait = 300ms;
        o.say = [said = said, mutex = mutex](const std::string& line) {
            std::lock_guard<std::mutex> lock(*mutex);
            said->push_back(line);
        };
        return o;
    }
    std::vector<std::string> Said() const {
        std::lock_guard<std::mutex> lock(*mutex);
        return *said;
    }
    QByteArray Contents() const {
        QFile f(QFile::decodeName(QByteArray::fromStdString(path)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    void Put(const QByteArray& bytes) const { Put(path, bytes); }
    static void Put(const std::string& at, const QByteArray& bytes) {
        const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size())
            qFatal("cannot write %s", at.c_str());
        ::close(fd);
    }
};

// Restores an environment variable at the end of a test.
class EnvRestorer {
public:
    explicit EnvRestorer(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        old_ = qgetenv(name);
    }
    ~EnvRestorer() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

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

// Undoes what a row did to the machine (a mount, a flag, a limit) however
// the row ends.
struct Undo {
    std::function<void()> f;
    ~Undo() {
        if (f) f();
    }
};

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }

    void emptyStoreStaysEmpty() {
        {
            auto w = Open();
            QCOMPARE(w->game().lastRow(), 6);
            QCOMPARE(w->game().phase(), Phase::NoBoard);
            QVERIFY(w->action(SizeCommand(6))->isChecked());
            // Choosing the checked item: still checked, nothing dealt or written.
            w->action(SizeCommand(6))->trigger();
            QVERIFY(w->action(SizeCommand(6))->isChecked());
            QCOMPARE(w->game().phase(), Phase::NoBoard);
            // A solved deal keeps no game.
            emit w->gameMenu()->aboutToShow();
            QCOMPARE(w->game().phase(), Phase::Ready);
            w->close();
        }
        QVERIFY(!QFile::exists(ConfigFile()));
        QVERIFY(!QDir(ConfigDir()).exists());
    }

    void chosenSizeIsStoredAndRestored() {
        {
            auto w = Open();
            w->action(SizeCommand(4))->trigger();
            QCOMPARE(w->game().lastRow(), 4);
            QCOMPARE(w->game().phase(), Phase::Ready);
            QVERIFY(w->game().isSolved());
            for (int i = 0; i < 4; ++i)
                QCOMPARE(w->action(SizeCommand(i + 3))->isChecked(), i == 1);
            // On disk already, not only when the window goes.
            QVERIFY(w->settings().WaitWritten(kPatience));
            QVERIFY(StoreContents().contains("Layers=4"));
        }
        auto w = Open();
        QCOMPARE(w->game().lastRow(), 4);
        for (int i = 0; i < 4; ++i) QCOMPARE(w->action(SizeCommand(i + 3))->isChecked(), i == 1);
        emit w->gameMenu()->aboutToShow();
        QCOMPARE(w->game().lastRow(), 4);
        QCOMPARE(w->game().phase(), Phase::Ready);
    }

    // The menu item switches the tiles on the screen at once, and the choice
    // is kept for the next run; the title is the picture compared, since its
    // logo is drawn in the first row's colours.
    void colourSafeTilesAreStoredAndRestored() {
        QImage standard, colourSafe;
        {
            auto w = Open();
            QAction* item = w->action(Command::ColourSafeTiles);
            QVERIFY(item->isCheckable() && !item->isChecked());
            standard = w->board()->grab().toImage();
            item->trigger();
            QVERIFY(item->isChecked());
            QCOMPARE(w->pictures().tileColours(), sheet::TileColours::ColourSafe);
            colourSafe = w->board()->grab().toImage();
            QVERIFY(colourSafe != standard);
            QCOMPARE(w->game().phase(), Phase::NoBoard);
            QVERIFY(w->settings().WaitWritten(kPatience));
            QVERIFY(StoreContents().contains("ColourSafeTiles=true"));
        }
        auto w = Open();
        QAction* item = w->action(Command::ColourSafeTiles);
        QVERIFY(item->isChecked());
        QCOMPARE(w->board()->grab().toImage(), colourSafe);
        item->trigger();
        QVERIFY(!item->isChecked());
        QCOMPARE(w->board()->grab().toImage(), standard);
        QVERIFY(w->settings().WaitWritten(kPatience));
        QVERIFY(StoreContents().contains("ColourSafeTiles=false"));
    }

    // The game in progress comes back on the first deal of the next run at
    // its size, with its counter and its history, and a solved board keeps
    // nothing.
    void keptGameComesBackAfterARestart() {
        const auto press = [](MainWindow& w, GroupAddress g, bool clockwise) {
            const Point at = PointerCellCentre(g, w.game().lastRow());
            w.PointerMovedTo(QPointF(at.x, at.y));
            w.ButtonPressed(clockwise ? Qt::RightButton : Qt::LeftButton);
        };
        Position dealt, played;
        {
            auto w = Open();
            DealUnsolved(*w, 4);
            dealt = w->game().position();
            for (const GroupTurn t :
                 {GroupTurn{{0, 2}, true}, GroupTurn{{1, 2}, false}, GroupTurn{{4, 3}, true}})
                press(*w, t.group, t.clockwise);
            w->action(Command::Undo)->trigger();
            QVERIFY(WaitForRest(*w));
            played = w->game().position();
            QCOMPARE(played.moveCount, 2);
            QVERIFY(w->settings().WaitWritten(kPatience));
            QVERIFY(StoreContents().contains("[Game]\nKept=1:4:"));
            // Destroyed without Quit, as a session that ends takes it.
        }
        {
            auto w = Open();
            w->action(SizeCommand(6))->trigger();  // a deal by any way brings it back
            QCOMPARE(w->game().position(), played);
            QVERIFY(w->action(SizeCommand(4))->isChecked());
            QVERIFY(w->action(Command::Redo)->isEnabled());
            w->action(Command::Undo)->trigger();
            w->action(Command::Undo)->trigger();
            QVERIFY(WaitForRest(*w));
            QCOMPARE(w->game().position(), dealt);
            QVERIFY2(!w->action(Command::Undo)->isEnabled(), "the kept deal is the first");
            w->action(Command::Redo)->trigger();
            QVERIFY(WaitForRest(*w));
            QCOMPARE(w->game().position().moveCount, 1);

            // Home by the deal's turns taken back, the player's first; a deal
            // can pass the solved board on its way, and there the way ends.
            std::vector<GroupTurn> home = w->game().position().turns;
            std::reverse(home.begin(), home.end());
            for (const GroupTurn t : home) {
                if (w->game().isSolved()) break;
                press(*w, t.group, !t.clockwise);
            }
            QVERIFY(w->game().isSolved());
            QVERIFY(w->settings().WaitWritten(kPatience));
            QVERIFY(!StoreContents().contains("Kept="));
            QVERIFY(WaitForCompletion(*w));
            w->platform().completionMessage()->accept();
        }
        auto w = Open();
        emit w->gameMenu()->aboutToShow();
        QVERIFY(w->game().isSolved());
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
            QCOMPARE(w->game().lastRow(), lastRow);
            QCOMPARE(w->zoom(), zoom);
            QCOMPARE(w->pictures().tileColours() == sheet::TileColours::ColourSafe, colourSafe);
            QCOMPARE(w->action(Command::ColourSafeTiles)->isChecked(), colourSafe);
            QCOMPARE(w->board()->size(), QSize(192, 152) * zoom);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(w->action(SizeCommand(i + 3))->isChecked(), i == lastRow - 3);
            emit w->gameMenu()->aboutToShow();
            QCOMPARE(w->game().lastRow(), lastRow);
            QCOMPARE(w->game().isSolved(), kept < 0);
            if (kept >= 0) QCOMPARE(w->game().position().moveCount, kept);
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
            for (const QStringList& row : RecordsDialog::Rows(w->settings())) column << row[1];
            QCOMPARE(column.join(u'|'), turns);
            w->close();
        }
        QCOMPARE(StoreContents(), file);
    }

    // What can sit at the store's path instead of a file. Targets of symlinks
    // live beside the store's directory, so that clearing the store does not
    // take them along unseen.
    void oddThingsAtTheStorePath_data() {
        QTest::addColumn<QString>("thing");
        QTest::addColumn<bool>("viaSymlink");
        for (const bool link : {false, true}) {
            const char* how = link ? "symlink to a " : "";
            for (const char* thing : {"FIFO", "socket", "directory", "device"})
                QTest::addRow("%s%s", how, thing) << QString::fromLatin1(thing) << link;
        }
        QTest::newRow("symlink loop") << QStringLiteral("loop") << true;
    }

    // Never opened: a FIFO would block the start for good, a device would be
    // replaced by a regular file on the first write. The game plays on with
    // the size in memory.
    void oddThingsAtTheStorePath() {
        QFETCH(QString, thing);
        QFETCH(bool, viaSymlink);
        QDir().mkpath(ConfigDir());
        const QString target = viaSymlink ? SymlinkTarget() : ConfigFile();
        QFile::remove(target);
        QDir(target).removeRecursively();
        if (thing == "loop") {
            QVERIFY(QFile::link(ConfigFile(), ConfigFile()));
        } else {
            if (!MakeThing(thing, target)) QSKIP("cannot make a device node here");
            if (viaSymlink) QVERIFY(QFile::link(target, ConfigFile()));
        }
        const FileKind before = KindAt(ConfigFile());
        const FileKind targetBefore = KindAt(target);

        auto w = Open();
        QCOMPARE(w->game().lastRow(), 6);
        w->action(SizeCommand(3))->trigger();
        QCOMPARE(w->game().lastRow(), 3);
        QVERIFY(w->action(SizeCommand(3))->isChecked());
        QCOMPARE(w->game().phase(), Phase::Ready);
        w->action(Command::Shuffle)->trigger();
        QCOMPARE(w->game().lastRow(), 3);
        QVERIFY(w->settings().WaitWritten(kPatience));

        QVERIFY(KindAt(ConfigFile()) == before);
        QVERIFY(KindAt(target) == targetBefore);
        QVERIFY(!QFile::exists(ConfigFile() + QStringLiteral(".lock")));
    }

    // QSettings reads a lock file it finds beside the store before writing:
    // one that is no regular file would block the game at its first write.
    void oddThingsAtTheLockPath_data() {
        QTest::addColumn<QString>("thing");
        QTest::newRow("FIFO") << QStringLiteral("FIFO");
        QTest::newRow("directory") << QStringLiteral("directory");
        QTest::newRow("dangling symlink") << QStringLiteral("dangling");
    }

    void oddThingsAtTheLockPath() {
        QFETCH(QString, thing);
        const QByteArray file("[Property]\nLayers=4\n");
        WriteStore(file);
        const QString lock = ConfigFile() + QStringLiteral(".lock");
        if (thing == "dangling")
            QVERIFY(QFile::link(ConfigDir() + QStringLiteral("/nowhere"), lock));
        else
            QVERIFY(MakeThing(thing, lock));
        const FileKind before = KindAt(lock);
        auto w = Open();
        QCOMPARE(w->game().lastRow(), 4);
        w->action(SizeCommand(3))->trigger();
        QCOMPARE(w->game().lastRow(), 3);
        QCOMPARE(w->game().phase(), Phase::Ready);
        QVERIFY(w->settings().WaitWritten(kPatience));
        QCOMPARE(StoreContents(), file);
        QVERIFY(KindAt(lock) == before);
    }

    // A symlink to a file, as dotfile managers keep settings, is read and
    // written through: the link stays, its target gets the new value. A
    // dangling one names a file not made yet: no value, and the first write
    // makes it.
    void storeBehindASymlink_data() {
        QTest::addColumn<QByteArray>("targetFile");  // empty: no target yet
        QTest::addColumn<int>("lastRow");
        QTest::newRow("to a file") << QByteArray("[Property]\nLayers=4\n") << 4;
        QTest::newRow("dangling") << QByteArray() << 6;
    }

    void storeBehindASymlink() {
        QFETCH(QByteArray, targetFile);
        QFETCH(int, lastRow);
        QDir().mkpath(ConfigDir());
        const QString target = SymlinkTarget();
        QFile::remove(target);
        if (!targetFile.isEmpty()) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(targetFile);
        }
        QVERIFY(QFile::link(target, ConfigFile()));
        {
            auto w = Open();
            QCOMPARE(w->game().lastRow(), lastRow);
            w->action(SizeCommand(3))->trigger();
            QCOMPARE(w->game().lastRow(), 3);
        }
        QCOMPARE(QFileInfo(ConfigFile()).symLinkTarget(), target);
        QVERIFY(StoreContents().contains("Layers=3"));
        auto w = Open();
        QCOMPARE(w->game().lastRow(), 3);
    }

    // --- The store itself ---------------------------------------------------

    // Every byte that is not one of the game's values stays as it was: the
    // game's values change in place, missing ones join their section.
    void foreignContentSurvivesAWrite_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");  // with Layers=4 and Zoom=2 set
        QTest::newRow("no file") << QByteArray() << QByteArray("[Property]\nLayers=4\nZoom=2\n");
        QTest::newRow("comments, other sections, other encodings")
            << QByteArray(
                   "; mine\n[Other]\nname=caf\xe9 \xff\xfe\n# also mine\n"
                   "[Property]\nLayers=5  \nZoom=1\nColour=%U00e9\n")
            << QByteArray(
                   "; mine\n[Other]\nname=caf\xe9 \xff\xfe\n# also mine\n"
                   "[Property]\nLayers=4  \nZoom=2\nColour=%U00e9\n");
        QTest::newRow("garbage lines and a broken header")
            << QByteArray("\x01\x02garbage\n[Broken\nLayers=6\n[Property]\nLayers = 5\n")
            << QByteArray("\x01\x02garbage\n[Broken\nLayers=6\n[Property]\nLayers = 4\nZoom=2\n");
        QTest::newRow("a missing key joins its section")
            << QByteArray("[Property]\nLayers=5\n; tail\n\n[Other]\nx=1\n")
            << QByteArray("[Property]\nLayers=4\nZoom=2\n; tail\n\n[Other]\nx=1\n");
        QTest::newRow("no section yet, no last newline")
            << QByteArray("[Other]\nx=1")
            << QByteArray("[Other]\nx=1\n\n[Property]\nLayers=4\nZoom=2\n");
        QTest::newRow("a last line without newline")
            << QByteArray("[Property]\nLayers=") << QByteArray("[Property]\nLayers=4\nZoom=2\n");
        QTest::newRow("CRLF lines") << QByteArray("[Property]\r\nLayers=5\r\n")
                                    << QByteArray("[Property]\r\nLayers=4\r\nZoom=2\r\n");
        QTest::newRow("bad values are replaced, the last of two")
            << QByteArray("[Property]\nLayers=four\nZoom=\"2\"\nZoom=9\n")
            << QByteArray("[Property]\nLayers=4\nZoom=\"2\"\nZoom=2\n");
        QTest::newRow("the section twice")
            << QByteArray("[Property]\nLayers=5\n[Other]\n[Property]\nx=1\n")
            << QByteArray("[Property]\nLayers=4\nZoom=2\n[Other]\n[Property]\nx=1\n");
    }

    void foreignContentSurvivesAWrite() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        Scratch s;
        if (!before.isEmpty()) s.Put(before);
        {
            SettingsStore store(s.path, s.Options());
            QVERIFY(store.Set("Property/Layers", "4"));
            QVERIFY(store.Set("Property/Zoom", "2"));
            QVERIFY(store.WaitWritten(kPatience));
            QCOMPARE(s.Contents(), after);
            // Read back by a second run, the same.
            SettingsStore again(s.path, s.Options());
            QCOMPARE(again.Value("Property/Layers"), std::optional<std::string>("4"));
            QCOMPARE(again.Value("Property/Zoom"), std::optional<std::string>("2"));
        }
        QVERIFY(s.Said().empty());
        QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Vuvoza.conf")});
    }

    // What the store refuses to take, and what is written as it is.
    void storableValues() {
        for (const char* ok : {"4", "4:0123/5|6+7~8*9", "a.b_c-D"})
            QVERIFY2(SettingsStore::Storable(ok), ok);
        for (const char* bad :
             {"", " 4", "4,5", "\"4\"", "a;b", "@ByteArray(4)", "a=b", "\xc3\xa9"})
            QVERIFY2(!SettingsStore::Storable(bad), bad);
        // Read back by QSettings, as any Qt program reads the file, to the
        // byte.
        {
            Scratch s;
            const std::string value = "Aa09-_.:/+|~*";
            {
                SettingsStore store(s.path, s.Options());
                QVERIFY(store.Set("Game/Kept", value));
            }
            const QSettings qt(QFile::decodeName(QByteArray::fromStdString(s.path)),
                               QSettings::IniFormat);
            QCOMPARE(qt.status(), QSettings::NoError);
            QCOMPARE(qt.value("Game/Kept"), QVariant(QString::fromStdString(value)));
        }
        QVERIFY(SettingsStore::StorableKey("Property/Layers"));
        for (const char* bad : {"Layers", "/Layers", "Property/", "Property/La yers", "a/b/c"})
            QVERIFY2(!SettingsStore::StorableKey(bad), bad);
    }

    // A lock that is not stale holds up the write, never the caller: the
    // newest value goes in as soon as the lock is free. A stale one (its
    // process gone, or older than QLockFile's 30 s) is taken over at once.
    void busyLockIsTriedAgainLater_data() {
        QTest::addColumn<QByteArray>("lock");  // "PID": this live process
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("stale");
        QTest::newRow("empty, young") << QByteArray() << 0 << false;
        QTest::newRow("unparsable, young") << QByteArray("\xff\x01\n") << 5 << false;
        QTest::newRow("a live process") << QByteArray("PID\nvuvoza\nHOST\n") << 0 << false;
        QTest::newRow("a live process elsewhere")
            << QByteArray("1\nvuvoza\nother.invalid\n") << 0 << false;
        QTest::newRow("a process gone") << QByteArray("DEAD\nvuvoza\nHOST\n") << 0 << true;
        QTest::newRow("empty, 40 s old") << QByteArray() << 40 << true;
    }

    void busyLockIsTriedAgainLater() {
        QFETCH(QByteArray, lock);
        QFETCH(int, ageSeconds);
        QFETCH(bool, stale);
        Scratch s;
        const QByteArray file("[Property]\nLayers=5\n");
        s.Put(file);
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        const pid_t dead = ::fork();
        if (dead == 0) ::_exit(0);
        ::waitpid(dead, nullptr, 0);
        lock.replace("PID", QByteArray::number(::getpid()))
            .replace("DEAD", QByteArray::number(dead))
            .replace("HOST", host);
        const std::string lockPath = s.path + ".lock";
        Scratch::Put(lockPath, lock);
        const timespec then[2] = {{std::time(nullptr) - ageSeconds, 0},
                                  {std::time(nullptr) - ageSeconds, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, lockPath.c_str(), then, 0), 0);

        SettingsStore store(s.path, s.Options());
        QVERIFY(store.Set("Property/Layers", "3"));
        QVERIFY(store.Set("Property/Layers", "4"));
        if (!stale) {
            QVERIFY(!store.WaitWritten(200ms));
            QCOMPARE(s.Contents(), file);
            QVERIFY(store.Set("Property/Zoom", "2"));
            QCOMPARE(::unlink(lockPath.c_str()), 0);
        }
        QVERIFY(store.WaitWritten(kPatience));
        QCOMPARE(s.Contents(),
                 QByteArray(stale ? "[Property]\nLayers=4\n" : "[Property]\nLayers=4\nZoom=2\n"));
        QVERIFY(!QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(lockPath))));
        QVERIFY(s.Said().empty());
    }

    // A removed key leaves with every line of it; the rest stays.
    void removedKeysLeaveTheFile_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("every line of it")
            << QByteArray("[Game]\nKept=old\n; note\nx=1\nKept=1:2\n[Property]\nLayers=5\n")
            << QByteArray("[Game]\n; note\nx=1\n[Property]\nLayers=5\n");
        QTest::newRow("not there") << QByteArray("[Game]\nx=1\n") << QByteArray("[Game]\nx=1\n");
        QTest::newRow("no file") << QByteArray() << QByteArray("(none)");
        QTest::newRow("the section it leaves empty, with the blank line before it")
            << QByteArray("[Property]\nLayers=5\n\n[Game]\nKept=1:2\n\n[Records]\n4=9:x\n")
            << QByteArray("[Property]\nLayers=5\n\n[Records]\n4=9:x\n");
        QTest::newRow("the section it leaves empty, CRLF, at the end")
            << QByteArray("[Property]\r\nLayers=5\r\n\r\n[Game]\r\nKept=1:2\r\n")
            << QByteArray("[Property]\r\nLayers=5\r\n");
        QTest::newRow("the only section") << QByteArray("[Game]\nKept=1:2\n") << QByteArray("");
        QTest::newRow("a comment keeps the section")
            << QByteArray("[Game]\n; mine\nKept=1:2\n") << QByteArray("[Game]\n; mine\n");
    }

    void removedKeysLeaveTheFile() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        Scratch s;
        if (!before.isEmpty()) s.Put(before);
        {
            SettingsStore store(s.path, s.Options());
            QVERIFY(store.Remove("Game/Kept"));
            QCOMPARE(store.Value("Game/Kept"), std::nullopt);
            QVERIFY(store.WaitWritten(kPatience));
        }
        QCOMPARE(s.Contents(), after);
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
        w->action(SizeCommand(3))->trigger();
        QCOMPARE(w->game().lastRow(), 3);
        QCOMPARE(w->game().phase(), Phase::Ready);
        QVERIFY(!w->settings().WaitWritten(200ms));
        QCOMPARE(StoreContents(), file);
        other.unlock();
        QVERIFY(w->settings().WaitWritten(kPatience));
        QCOMPARE(StoreContents(), QByteArray("[Property]\nLayers=3\n"));
    }

    // Whatever keeps a write from being made: the old file stays exactly as
    // it was (no empty file after a full disk), nothing is left beside it,
    // and one line says so, once however often the game tries.
    void unsavedWritesAreSaidOnce_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("line");  // what the one line must contain
        QTest::newRow("a directory") << "directory"
                                     << "Vuvoza.conf is not a regular file";
        QTest::newRow("a FIFO") << "FIFO"
                                << "Vuvoza.conf is not a regular file";
        QTest::newRow("a read-only file") << "read-only"
                                          << "Vuvoza.conf is read-only";
        QTest::newRow("an immutable file") << "immutable"
                                           << "Vuvoza.conf is read-only";
        QTest::newRow("a full disk") << "full disk"
                                     << "No space left on device";
        QTest::newRow("a file size limit") << "size limit"
                                           << "File too large";
        QTest::newRow("a lock never free") << "lock"
                                           << "Vuvoza.conf.lock stayed taken";
        QTest::newRow("a file far too large") << "100 MB"
                                              << "is larger than 262144 bytes";
        QTest::newRow("not text") << "NUL"
                                  << "is not a settings file the game can read";
    }

    void unsavedWritesAreSaidOnce() {
        QFETCH(QString, cause);
        QFETCH(QString, line);
        Scratch s;
        std::string dir = QFile::encodeName(s.dir.path()).toStdString();
        Undo undo;
        // Long enough that a 64-byte size limit cuts the new file short.
        QByteArray file("; " + QByteArray(100, 'x') + "\n[Property]\nLayers=5\nZoom=2\n");
        if (cause == "full disk") {
            // Exactly one 4 KiB block free, which the lock file takes.
            dir += "/mnt";
            ::mkdir(dir.c_str(), 0700);
            if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
                QSKIP("mounting a small tmpfs needs root (CAP_SYS_ADMIN)");
            undo.f = [dir] { ::umount2(dir.c_str(), MNT_DETACH); };
            s.path = dir + "/Vuvoza.conf";
            file = "[Property]\nLayers=5\nZoom=2\n";
            s.Put(file);
            struct statvfs fs {};
            QCOMPARE(::statvfs(dir.c_str(), &fs), 0);
            const int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
            QCOMPARE(::posix_fallocate(fd, 0, off_t(fs.f_bavail * fs.f_frsize) - 4096), 0);
            ::close(fd);
        } else if (cause == "directory") {
            QCOMPARE(::mkdir(s.path.c_str(), 0700), 0);
        } else if (cause == "FIFO") {
            QCOMPARE(::mkfifo(s.path.c_str(), 0600), 0);
        } else if (cause == "100 MB") {
            s.Put(file);
            QCOMPARE(::truncate(s.path.c_str(), 100'000'000), 0);  // sparse: no disk used
        } else {
            if (cause == "NUL") file.append('\0');
            s.Put(file);
        }
        if (cause == "read-only") QCOMPARE(::chmod(s.path.c_str(), 0444), 0);
        if (cause == "immutable") {
            const int fd = ::open(s.path.c_str(), O_RDONLY);
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) QSKIP("no file flags here");
            flags |= FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
                QSKIP("making a file immutable needs root (CAP_LINUX_IMMUTABLE)");
            undo.f = [fd, flags] {
                const int off = flags & ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &off);
                ::close(fd);
            };
        }
        if (cause == "size limit") {
            rlimit old{};
            ::getrlimit(RLIMIT_FSIZE, &old);
            rlimit small = old;
            small.rlim_cur = 64;
            ::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            undo.f = [old] {
                ::setrlimit(RLIMIT_FSIZE, &old);
                ::signal(SIGXFSZ, SIG_DFL);
            };
        }
        if (cause == "lock")
            Scratch::Put(s.path + ".lock", QByteArray::number(::getpid()) + "\nx\n\n");
        struct stat st0 {};
        ::lstat(s.path.c_str(), &st0);
        // (Reading a FIFO would block the test.)
        const bool readable = S_ISREG(st0.st_mode) && cause != "100 MB";
        const QByteArray before = readable ? s.Contents() : QByteArray();
        {
            SettingsStore store(s.path, s.Options());
            // A lock held for good is given up on only when the store goes
            // (and turns stale after 30 s: wait less).
            const auto patience = cause == "lock" ? 100ms : kPatience;
            QVERIFY(store.Set("Property/Layers", "3"));
            store.WaitWritten(patience);
            QVERIFY(store.Set("Property/Layers", "4"));
            store.WaitWritten(patience);
            // Still the game's value in memory: it plays on with it.
            QCOMPARE(store.Value("Property/Layers"), std::optional<std::string>("4"));
        }
        const std::vector<std::string> said = s.Said();
        QCOMPARE(said.size(), std::size_t(1));
        QVERIFY2(QString::fromStdString(said[0]).contains(line), said[0].c_str());
        QVERIFY2(QString::fromStdString(said[0]).endsWith("; settings are not saved"),
                 said[0].c_str());
        struct stat st1 {};
        ::lstat(s.path.c_str(), &st1);
        QCOMPARE(st1.st_mode, st0.st_mode);
        QCOMPARE(st1.st_size, st0.st_size);
        if (readable) QCOMPARE(s.Contents(), before);
        // No temporary file left behind.
        const QStringList left =
            QDir(QFile::decodeName(QByteArray::fromStdString(dir)))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : left)
            QVERIFY2(name == "Vuvoza.conf" || name == "Vuvoza.conf.lock" || name == "mnt" ||
                         name == "filler",
                     qPrintable(name));
    }

    // The XDG base directory rules: an absolute XDG_CONFIG_HOME, otherwise
    // ~/.config; the bytes of either kept as they are.
    void storePathFollowsTheXdgRules_data() {
        QTest::addColumn<QByteArray>("xdg");  // null: unset
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("absolute") << QByteArray("/x/cfg") << QByteArray("/h")
                                  << QByteArray("/x/cfg/Vuvoza/Vuvoza.conf");
        QTest::newRow("unset") << QByteArray() << QByteArray("/h")
                               << QByteArray("/h/.config/Vuvoza/Vuvoza.conf");
        QTest::newRow("empty") << QByteArray("") << QByteArray("/h")
                               << QByteArray("/h/.config/Vuvoza/Vuvoza.conf");
        QTest::newRow("relative") << QByteArray("cfg") << QByteArray("/h")
                                  << QByteArray("/h/.config/Vuvoza/Vuvoza.conf");
        QTest::newRow("not UTF-8") << QByteArray("/x/caf\xe9") << QByteArray("/h")
                                   << QByteArray("/x/caf\xe9/Vuvoza/Vuvoza.conf");
        QTest::newRow("home not UTF-8") << QByteArray() << QByteArray("/h\xff")
                                        << QByteArray("/h\xff/.config/Vuvoza/Vuvoza.conf");
    }

    void storePathFollowsTheXdgRules() {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, path);
        const EnvRestorer keepXdg("XDG_CONFIG_HOME"), keepHome("HOME");
        if (xdg.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdg);
        qputenv("HOME", home);
        QCOMPARE(QByteArray::fromStdString(StorePath()), path);
    }

    // A directory whose name is not UTF-8 is written in, by its bytes.
    void storeUnderANameThatIsNotUtf8() {
        Scratch s;
        const std::string dir = QFile::encodeName(s.dir.path()).toStdString() + "/caf\xe9";
        s.path = dir + "/Vuvoza/Vuvoza.conf";
        {
            SettingsStore store(s.path, s.Options());
            QVERIFY(store.Set("Property/Layers", "4"));
            QVERIFY(store.WaitWritten(kPatience));
        }
        std::string read(64, '\0');
        const int fd = ::open(s.path.c_str(), O_RDONLY);
        QVERIFY(fd >= 0);
        read.resize(std::size_t(std::max<ssize_t>(0, ::read(fd, read.data(), read.size()))));
        ::close(fd);
        // Raw calls: QDir would not find the name either.
        ::unlink(s.path.c_str());
        ::unlink((s.path + ".lock").c_str());
        QCOMPARE(::rmdir((dir + "/Vuvoza").c_str()), 0);
        QCOMPARE(::rmdir(dir.c_str()), 0);
        QCOMPARE(read, std::string("[Property]\nLayers=4\n"));
        QVERIFY(s.Said().empty());
    }
};

int main(int argc, char* argv[]) {
    return vuvoza::testing::RunWindowTests<SettingsTest>(argc, argv);
}

#include "settings_test.moc"
