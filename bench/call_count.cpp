// Counts the game's own calls on the interface thread from three inputs to
// the first frame of the turn they start: a press on the selected group of a
// dealt board, Ctrl+Z after that turn, and a hint's answer from its delivery.
// The window is the real one, offscreen, fed the platform's own events.
//
// The counting needs the game's code built with -finstrument-functions (and
// this file too: the inline functions it shares with the game are the copies
// the linker keeps); bench/call_count.sh makes such a build, of this checkout
// or of another, and bench/call_count.py reads the trace. Built plainly, the
// program runs the same steps and records nothing.
#include <dlfcn.h>
#include <pthread.h>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tests/support/window_parts.h"
#include "ui/main_window.h"

extern "C" {
void __cyg_profile_func_enter(void* fn, void* site);
void __cyg_profile_func_exit(void* fn, void* site);
}

namespace {

// One entry per instrumented call while armed, with its depth; an arming
// is marked by a null function, so that the trace splits into the three
// inputs.
struct Entry {
    void* fn;
    int depth;
};
std::vector<Entry>* entries;
pthread_t owner;
bool armed = false;
int depth = 0;

__attribute__((no_instrument_function)) void Arm(bool on) {
    if (!entries) {
        entries = new std::vector<Entry>;
        entries->reserve(std::size_t{1} << 22);
    }
    owner = pthread_self();
    armed = on;
    depth = 0;
    if (on) entries->push_back({nullptr, -1});
}

// Offsets within their own object file, which addr2line resolves.
__attribute__((no_instrument_function)) bool Write(const char* path) {
    FILE* f = std::fopen(path, "w");
    if (!f) return false;
    for (const Entry& e : *entries) {
        Dl_info i{};
        std::uintptr_t offset = 0;
        if (e.fn && dladdr(e.fn, &i))
            offset = reinterpret_cast<std::uintptr_t>(e.fn) -
                     reinterpret_cast<std::uintptr_t>(i.dli_fbase);
        std::fprintf(f, "%lx %d\n", static_cast<unsigned long>(offset), e.depth);
    }
    return std::fclose(f) == 0;
}

vuvoza::Surface Sheet() {
    vuvoza::Surface s(240, 168);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) s.set(x, y, vuvoza::Rgb(x, y, x ^ y));
    return s;
}

bool Rest(const vuvoza::MainWindow& w) {
    const bool rested = QTest::qWaitFor([&] { return !Parts(w).game().isAnimating(); }, 3000);
    QTest::qWait(200);
    return rested;
}

int TurnCount(const vuvoza::MainWindow& w) {
    return static_cast<int>(Parts(w).game().position().turns.size());
}

}  // namespace

extern "C" {
__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* fn, void*) {
    if (!armed || !pthread_equal(pthread_self(), owner)) return;
    entries->push_back({fn, depth++});
}
__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void*, void*) {
    if (!armed || !pthread_equal(pthread_self(), owner)) return;
    --depth;
}
}

int main(int argc, char** argv) {
    using vuvoza::MainWindow;
    if (argc != 2) {
        std::fprintf(stderr, "usage: call_count TRACE_FILE\n");
        return 2;
    }
    QApplication app(argc, argv);
    Arm(false);
    MainWindow w(Sheet());
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return 1;
    QWindow* win = w.windowHandle();
    QTest::qWait(300);
    do {
        QTest::keyClick(win, Qt::Key_Backspace);
        Rest(w);
    } while (Parts(w).game().isSolved());
    const QPoint client(90, 40);
    QCursor::setPos(Parts(w).board()->mapToGlobal(client) + QPoint(1, 1));
    QCoreApplication::processEvents();
    QCursor::setPos(Parts(w).board()->mapToGlobal(client));
    QCoreApplication::processEvents();
    const QPoint at = Parts(w).board()->mapTo(&w, client);
    QTest::mouseMove(win, at);
    QTest::qWait(100);
    if (!Parts(w).game().selection()) {
        std::fprintf(stderr, "no group is selected under the pointer\n");
        return 1;
    }

    Arm(true);
    QTest::mousePress(win, Qt::LeftButton, {}, at);
    Arm(false);
    QTest::mouseRelease(win, Qt::LeftButton, {}, at);
    if (!Rest(w)) return 1;

    // Ctrl goes down first, as the player's does: what is counted is the Z.
    const int turned = TurnCount(w);
    QTest::keyPress(win, Qt::Key_Control);
    Arm(true);
    qt_handleKeyEvent(win, QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));
    Arm(false);
    QCoreApplication::processEvents();
    QTest::keyRelease(win, Qt::Key_Z, Qt::ControlModifier);
    if (!Rest(w) || TurnCount(w) != turned - 1) return 1;

    // Armed from the request to the answer's turn: the count starts at the
    // answer's delivery, which bench/call_count.py finds.
    QTest::keyClick(win, Qt::Key_H);
    const int asked = TurnCount(w);
    Arm(true);
    const bool answered = QTest::qWaitFor([&] { return TurnCount(w) != asked; }, 60000);
    Arm(false);
    if (!answered || !Rest(w)) return 1;
    return Write(argv[1]) ? 0 : 1;
}
