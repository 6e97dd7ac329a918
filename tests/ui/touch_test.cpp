// Touch and pen on the game window, through real Qt touch and tablet events:
// a tap is the left button, a long press or a two-finger tap the right one, a
// double tap a double click, a touch that slides off its group turns nothing,
// and a pen's barrel button is the right button.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QPointingDevice>
#include <QTabletEvent>
#include <csignal>
#include <cstdio>
#include <string>

#include "tests/ui/window_support.h"

using namespace vuvoza;
using namespace vuvoza::testing;

namespace {

QPointingDevice* Screen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

// The client pixel of group (0, 1)'s pointer cell on 7 rows, one more inside
// it, and one in (2, 3)'s.
constexpr QPoint kOn{90, 40}, kAlsoOn{94, 44}, kOff{90, 82};

void Tap(MainWindow& w, QPoint at) {
    QTest::touchEvent(w.windowHandle(), Screen()).press(0, InWindow(w, at), w.windowHandle());
    QTest::touchEvent(w.windowHandle(), Screen()).release(0, InWindow(w, at), w.windowHandle());
}

// Whether the held mark rings (0, 1)'s pointer cell: white just outside it,
// black just inside.
bool MarkShown(MainWindow& w) {
    const QImage shot = Parts(w).board()->grab().toImage();
    const Point cell = PointerCellOrigin({0, 1}, 6);
    return shot.pixel(cell.x - 1, cell.y + 5) == 0xFFFFFFFFu &&
           shot.pixel(cell.x, cell.y + 5) == 0xFF000000u;
}

// Whether the screen shows exactly the window surface.
bool ShowsSurface(MainWindow& w) {
    const QImage shot = Parts(w).board()->grab().toImage();
    const Surface& s = Parts(w).pictures().window;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != (0xFF000000u | s.at(x, y))) return false;
    return true;
}

QPointingDevice* Pen() {
    static QPointingDevice device(
        u"pen"_qs, 1, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    return &device;
}

// A tablet event at client pixel `at`, sent to the window as the platform's
// are.
void PenEvent(MainWindow& w, QEvent::Type type, QPoint at, Qt::MouseButton button,
              Qt::MouseButtons buttons) {
    const QPointF local = InWindow(w, at);
    QTabletEvent e(type, Pen(), local, w.windowHandle()->mapToGlobal(local), 0.5, 0, 0, 0, 0, 0,
                   Qt::NoModifier, button, buttons);
    QCoreApplication::sendEvent(w.windowHandle(), &e);
}

}  // namespace

class TouchTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }

    void sequences_data() {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("clockwise");  // of the last turn
        QTest::newRow("tap") << u"tap"_qs << 1 << false;
        QTest::newRow("double tap") << u"double tap"_qs << 2 << false;
        QTest::newRow("tap, slid within the group") << u"slide within"_qs << 1 << false;
        QTest::newRow("tap, slid off the group") << u"slide off"_qs << 0 << false;
        QTest::newRow("slid off and back") << u"slide back"_qs << 0 << false;
        QTest::newRow("two-finger tap") << u"two fingers"_qs << 1 << true;
        QTest::newRow("long press") << u"long press"_qs << 1 << true;
        QTest::newRow("long press, slid off") << u"long press off"_qs << 0 << false;
    }

    void sequences() {
        QFETCH(QString, sequence);
        QFETCH(int, turns);
        QFETCH(bool, clockwise);
        auto w = Open();
        DealUnsolved(*w, 6);
        QWindow* win = w->windowHandle();
        const auto touch = [&] { return QTest::touchEvent(win, Screen()); };
        if (sequence == u"tap") {
            Tap(*w, kOn);
        } else if (sequence == u"double tap") {
            Tap(*w, kOn);
            Tap(*w, kAlsoOn);
        } else if (sequence.startsWith(u"slide")) {
            touch().press(0, InWindow(*w, kOn), win);
            QCOMPARE(Selected(*w), QPoint(0, 1));
            const QPoint to = sequence == u"slide within" ? kAlsoOn : kOff;
            touch().move(0, InWindow(*w, to), win);
            if (sequence == u"slide back") touch().move(0, InWindow(*w, kOn), win);
            touch().release(0, InWindow(*w, sequence == u"slide back" ? kOn : to), win);
        } else if (sequence == u"two fingers") {
            touch().press(0, InWindow(*w, kOn), win);
            touch().stationary(0).press(1, InWindow(*w, kOff), win);
            touch().release(0, InWindow(*w, kOn), win).release(1, InWindow(*w, kOff), win);
        } else {
            touch().press(0, InWindow(*w, kOn), win);
            QVERIFY(!MarkShown(*w));
            QTRY_VERIFY(MarkShown(*w));
            if (sequence == u"long press off") {
                touch().move(0, InWindow(*w, kOff), win);
                QVERIFY(!MarkShown(*w));
            }
            QCOMPARE(Parts(w).game().position().moveCount, 0);
            touch().release(0, InWindow(*w, sequence == u"long press" ? kOn : kOff), win);
        }
        const Position& p = Parts(w).game().position();
        QCOMPARE(p.moveCount, turns);
        if (turns > 0) {
            QCOMPARE(p.turns.back().group, (GroupAddress{0, 1}));
            QCOMPARE(p.turns.back().clockwise, clockwise);
        }
        QVERIFY(WaitForRest(*w));
        // The mark is gone and the picture is the game's own.
        QVERIFY(ShowsSurface(*w));
    }

    // On the title screen a tap deals the solved board, as a click does, and
    // turns nothing.
    void tapOnTheTitle() {
        auto w = Open();
        QCOMPARE(Parts(w).game().phase(), Phase::NoBoard);
        Tap(*w, kOn);
        QVERIFY(Parts(w).game().phase() != Phase::NoBoard);
        QCOMPARE(Parts(w).game().position().moveCount, 0);
    }

    void pen_data() {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("clockwise");
        QTest::newRow("tip") << u"tip"_qs << 1 << false;
        QTest::newRow("barrel") << u"barrel"_qs << 1 << true;
        QTest::newRow("barrel, then the tip with it held") << u"barrel and tip"_qs << 1 << true;
        QTest::newRow("tip with the barrel held") << u"tip and barrel"_qs << 1 << true;
        QTest::newRow("tip twice") << u"tip twice"_qs << 2 << false;
    }

    void pen() {
        QFETCH(QString, sequence);
        QFETCH(int, turns);
        QFETCH(bool, clockwise);
        auto w = Open();
        DealUnsolved(*w, 6);
        PenEvent(*w, QEvent::TabletMove, kOn, Qt::NoButton, Qt::NoButton);
        QCOMPARE(Selected(*w), QPoint(0, 1));
        const auto tip = [&](Qt::MouseButtons held) {
            PenEvent(*w, QEvent::TabletPress, kOn, Qt::LeftButton, Qt::LeftButton | held);
            PenEvent(*w, QEvent::TabletRelease, kOn, Qt::LeftButton, held);
        };
        if (sequence == u"barrel") {
            PenEvent(*w, QEvent::TabletPress, kOn, Qt::MiddleButton, Qt::MiddleButton);
            PenEvent(*w, QEvent::TabletRelease, kOn, Qt::MiddleButton, Qt::NoButton);
        } else if (sequence == u"barrel and tip") {
            PenEvent(*w, QEvent::TabletPress, kOn, Qt::RightButton, Qt::RightButton);
            tip(Qt::RightButton);
            PenEvent(*w, QEvent::TabletRelease, kOn, Qt::RightButton, Qt::NoButton);
        } else if (sequence == u"tip and barrel") {
            // The barrel's own press went elsewhere (or was never reported).
            tip(Qt::MiddleButton);
        } else {
            tip(Qt::NoButton);
            if (sequence == u"tip twice") tip(Qt::NoButton);
        }
        const Position& p = Parts(w).game().position();
        QCOMPARE(p.moveCount, turns);
        QCOMPARE(p.turns.back().clockwise, clockwise);
        QVERIFY(WaitForRest(*w));
    }
};

namespace {

// A private X server for the run on xcb: its display number, or nothing.
pid_t StartXvfb(std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                          "800x640x24", "-nolisten",  "tcp",      nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        pid = -1;
    close(fds[1]);
    char buffer[16] = {};
    const ssize_t n = pid > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
    close(fds[0]);
    if (n <= 0) return -1;
    display =
        ":" + std::string(buffer, static_cast<std::size_t>(n - (buffer[n - 1] == '\n' ? 1 : 0)));
    return pid;
}

}  // namespace

// With VUVOZA_TEST_X11 set, the same cases on xcb against a private Xvfb.
int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("VUVOZA_TEST_X11")) return RunWindowTests<TouchTest>(argc, argv);
    std::string display;
    const pid_t xvfb = StartXvfb(display);
    if (xvfb <= 0) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const int result = RunWindowTests<TouchTest>(argc, argv);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return result;
}

#include "touch_test.moc"
