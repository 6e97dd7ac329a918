// Full screen under the offscreen platform: the board at the largest whole
// zoom the screen holds, centred on black with the menu bar kept, the pointer
// mapped through the same centring, and the window as it was afterwards.
#include <QMenuBar>
#include <chrono>

#include "tests/ui/window_support.h"

using namespace vuvoza;
using namespace vuvoza::testing;

namespace {

enum class Way { F11, Menu, Maximise, Escape };

void Go(MainWindow& w, Way way) {
    switch (way) {
        case Way::F11: QTest::keyClick(Parts(w).board(), Qt::Key_F11); break;
        case Way::Escape: QTest::keyClick(Parts(w).board(), Qt::Key_Escape); break;
        case Way::Menu: Parts(w).action(Command::FullScreen)->trigger(); break;
        // As a window manager's maximise reaches the window.
        case Way::Maximise: w.setWindowState(Qt::WindowMaximized); break;
    }
}

// The picture's corner in the board widget, in (here whole) logical pixels,
// worked out from the screen: centred, the rest split evenly.
QPoint Corner(const MainWindow& w) {
    const QSize picture = QSize(192, 152) * Parts(w).zoom();
    return {(Parts(w).board()->width() - picture.width()) / 2,
            (Parts(w).board()->height() - picture.height()) / 2};
}

}  // namespace

class FullScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }

    void entersAndLeaves_data() {
        QTest::addColumn<Way>("in");
        QTest::addColumn<Way>("out");
        QTest::newRow("F11, F11") << Way::F11 << Way::F11;
        QTest::newRow("F11, Escape") << Way::F11 << Way::Escape;
        QTest::newRow("menu, menu") << Way::Menu << Way::Menu;
        QTest::newRow("maximise, Escape") << Way::Maximise << Way::Escape;
    }

    void entersAndLeaves() {
        QFETCH(Way, in);
        QFETCH(Way, out);
        auto w = Open();
        DealUnsolved(*w, 6);
        Parts(w).Zoom(zoom::Step::In);
        const QRect before = w->geometry();
        const QRect screen = w->screen()->geometry();

        Go(*w, in);
        QTRY_COMPARE(w->geometry(), screen);
        QVERIFY(Parts(w).fullScreen());
        QVERIFY(Parts(w).action(Command::FullScreen)->isChecked());
        QVERIFY(w->menuBar()->isVisible());
        QCOMPARE(Parts(w).board()->width(), screen.width());
        // 800 x 640 less the menu bar holds 4x (768 x 608), no more.
        QCOMPARE(Parts(w).zoom(), 4);
        const QPoint corner = Corner(*w);
        QVERIFY(corner.x() > 0 && corner.y() >= 0);
        const QImage shot = Parts(w).board()->grab().toImage();
        const Surface& s = Parts(w).pictures().window;
        const QRect picture(corner, QSize(192, 152) * 4);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) !=
                    (picture.contains(x, y)
                         ? 0xFF000000u | s.at((x - corner.x()) / 4, (y - corner.y()) / 4)
                         : 0xFF000000u))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));

        Go(*w, out);
        QTRY_VERIFY(!Parts(w).fullScreen());
        QTRY_COMPARE(w->geometry(), before);
        QCOMPARE(Parts(w).zoom(), 2);
        QCOMPARE(Parts(w).board()->size(), QSize(384, 304));
        QVERIFY(!Parts(w).action(Command::FullScreen)->isChecked());
        // Nothing of it is stored: the zoom stays the one chosen. (The
        // store writes on its own thread: what it holds is what it wrote.)
        QVERIFY(Parts(w).settings().WaitWritten(std::chrono::seconds(5)));
        QVERIFY(StoreContents().contains("Zoom=2"));
    }

    // Through the centring: the pointer over client pixel (90, 40) of the
    // picture selects (0, 1), a right click turns it clockwise, and the black
    // around the picture names no group.
    void pointerMappedThroughTheCentring() {
        auto w = Open();
        DealUnsolved(*w, 6);
        Go(*w, Way::F11);
        QTRY_COMPARE(w->geometry(), w->screen()->geometry());
        const QPoint corner = Corner(*w);
        PointAt(*w, corner + QPoint(90, 40) * 4);
        QCOMPARE(Selected(*w), QPoint(0, 1));
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {},
                          InWindow(*w, corner + QPoint(90, 40) * 4 + QPoint(3, 3)));
        QCOMPARE(Parts(w).game().position().moveCount, 1);
        QVERIFY(Parts(w).game().position().turns.back().clockwise);
        QVERIFY(WaitForRest(*w));
        // Left of the picture, level with (0, 3)'s cell.
        PointAt(*w, QPoint(corner.x() / 2, corner.y() + 82 * 4));
        QCOMPARE(Selected(*w), QPoint(-1, -1));
    }

    // The screen decides the zoom while in full screen: the zoom keys leave
    // it, and the zoom chosen before, as it is.
    void zoomKeysWait() {
        auto w = Open();
        DealUnsolved(*w, 6);
        Go(*w, Way::F11);
        QTRY_COMPARE(w->geometry(), w->screen()->geometry());
        for (Command c : {Command::ZoomIn, Command::ZoomOut, Command::ZoomReset})
            QVERIFY(!Parts(w).action(c)->isEnabled());
        for (Qt::Key k : {Qt::Key_Minus, Qt::Key_0, Qt::Key_Equal}) {
            QTest::keyClick(Parts(w).board(), k, Qt::ControlModifier);
            QCOMPARE(Parts(w).zoom(), 4);
        }
        QVERIFY(!StoreContents().contains("Zoom"));
        Go(*w, Way::Escape);
        QTRY_VERIFY(!Parts(w).fullScreen());
        QCOMPARE(Parts(w).zoom(), 1);
        QVERIFY(Parts(w).action(Command::ZoomIn)->isEnabled());
    }

    // In a window Escape is a key like any other: it stays a window.
    void escapeInAWindow() {
        auto w = Open();
        DealUnsolved(*w, 6);
        const QRect before = w->geometry();
        Go(*w, Way::Escape);
        QCoreApplication::processEvents();
        QVERIFY(!Parts(w).fullScreen());
        QCOMPARE(w->geometry(), before);
    }
};

int main(int argc, char* argv[]) {
    return RunWindowTests<FullScreenTest>(argc, argv);
}

#include "full_screen_test.moc"
