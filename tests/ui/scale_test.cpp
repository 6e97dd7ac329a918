// The game window on a scaled desktop, zoomed and not: every picture pixel is
// a uniform block of whole device pixels, and the pointer finds the cell of
// the device pixel it is on. One run per desktop scale (VUVOZA_TEST_SCALE)
// and the means that sets it (VUVOZA_TEST_SCALE_BY: "platform", the default,
// gives the offscreen platform a screen whose dots per inch say that scale,
// which the game rounds; "factor" sets QT_SCALE_FACTOR and "screens"
// QT_SCREEN_SCALE_FACTORS, which stay fractional), since the screen's scale
// is fixed when the application object is made.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>

#include "tests/support/window_parts.h"
#include "ui/main_window.h"

using namespace vuvoza;
using namespace Qt::StringLiterals;

namespace {

double g_scale = 1;  // the desktop's, as set
double g_ratio = 1;  // the device pixel ratio it gives
int g_whole = 1;     // the ratio rounded: a picture pixel's side at 1x
int g_largest = 3;   // the largest zoom the screen holds

// Every pixel of the sheet different from its neighbours, so that a smeared
// or shifted block shows.
Surface PatternSheet() {
    Surface s(240, 168);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) s.set(x, y, Rgb(x, y, x ^ y));
    return s;
}

QString StoreFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Vuvoza/Vuvoza.conf");
}

// zoom 0: full screen.
std::unique_ptr<MainWindow> Open(int zoom) {
    auto w = std::make_unique<MainWindow>(PatternSheet());
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) qFatal("the window was never exposed");
    if (zoom == 0) {
        Parts(w).SetFullScreen(true);
        const QSize screen = w->screen()->geometry().size();
        if (!QTest::qWaitFor([&] { return w->size() == screen; })) qFatal("full screen never came");
        Parts(w).session().ChooseRows(7);
        do Parts(w).action(Command::Shuffle)->trigger();
        while (Parts(w).game().isSolved());
        return w;
    }
    // From 1x: at a fractional ratio a first start may open larger.
    Parts(w).Zoom(zoom::Step::Reset);
    for (int z = 1; z < zoom; ++z) Parts(w).Zoom(zoom::Step::In);
    if (Parts(w).zoom() != zoom) qFatal("the screen holds no %dx", zoom);
    Parts(w).session().ChooseRows(7);
    do Parts(w).action(Command::Shuffle)->trigger();
    while (Parts(w).game().isSolved());
    return w;
}

// Where the picture starts in the board widget, in device pixels: centred
// where the widget is wider (a menu bar wider than the board).
QPoint Origin(const MainWindow& w) {
    return {zoom::Origin(Parts(w).board()->width(), kClientWidth, Parts(w).zoom(), g_ratio),
            zoom::Origin(Parts(w).board()->height(), kClientHeight, Parts(w).zoom(), g_ratio)};
}

// A pointer movement as the platform reports one at device pixel (dx, dy) of
// the picture: in the window's logical pixels, exactly.
void MoveToDevicePixel(MainWindow& w, int dx, int dy) {
    const QPointF at = QPointF(Parts(w).board()->mapTo(&w, QPoint())) +
                       QPointF(QPoint(dx, dy) + Origin(w)) / g_ratio;
    QMouseEvent e(QEvent::MouseMove, at, at, w.windowHandle()->mapToGlobal(at), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.windowHandle(), &e);
}

// The selected group as (slot, row), or (-1, -1) for none.
QPoint Selected(const MainWindow& w) {
    const std::optional<GroupAddress> g = Parts(w).game().selection();
    return g ? QPoint(g->slot, g->row) : QPoint(-1, -1);
}

}  // namespace

class ScaleTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QFile::remove(StoreFile()); }

    // The platform's scale is rounded; one set by hand is taken as it is.
    void ratio() {
        auto w = Open(1);
        QCOMPARE(w->devicePixelRatio(), qreal(g_ratio));
    }

    void zoom_data() {
        QTest::addColumn<int>("zoom");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
        QTest::newRow("full screen") << 0;
    }

    // Each client pixel is a solid block of zoom x round(ratio) device pixels
    // of exactly its colour, a lifted group and the counter included; the
    // part of a device pixel past the last block is black.
    void blocks_data() { zoom_data(); }
    void blocks() {
        QFETCH(int, zoom);
        auto w = Open(zoom);
        Parts(w).PointerMovedTo({90, 40});
        const QImage shot = Parts(w).board()->grab().toImage();
        const int b = Parts(w).zoom() * g_whole;
        const QRect picture(Origin(*w), QSize(192, 152) * b);
        QVERIFY(shot.width() >= picture.width());
        if (zoom == 0) {
            // The largest whole zoom the screen holds below the menu bar.
            QVERIFY(shot.width() < picture.width() + 192 * g_whole ||
                    shot.height() < picture.height() + 152 * g_whole);
            QCOMPARE(Parts(w).board()->width(), w->screen()->geometry().width());
        } else {
            QVERIFY(shot.height() - picture.height() <= g_whole);
        }
        const Surface& s = Parts(w).pictures().window;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) !=
                    (picture.contains(x, y)
                         ? 0xFF000000u | s.at((x - picture.x()) / b, (y - picture.y()) / b)
                         : 0xFF000000u))
                    QFAIL(
                        qPrintable(QStringLiteral("device pixel (%1, %2) differs").arg(x).arg(y)));
    }

    // The boundaries of the pointer cell of (2, 3) on 7 rows, x 86..97 and
    // y 74..91 in client pixels: the last device pixel before each and the
    // first after it.
    void cellBoundaries_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("vertical");  // a boundary between rows
        QTest::addColumn<int>("boundary");   // in client pixels
        QTest::addColumn<QPoint>("before");  // (slot, row) on its near side
        QTest::addColumn<QPoint>("after");
        for (int zoom : {1, 2, 0}) {
            const QString z = zoom ? QStringLiteral("%1x ").arg(zoom) : u"full screen "_s;
            QTest::newRow(qPrintable(z + "left"))
                << zoom << false << 86 << QPoint(1, 3) << QPoint(2, 3);
            QTest::newRow(qPrintable(z + "right"))
                << zoom << false << 98 << QPoint(2, 3) << QPoint(3, 3);
            QTest::newRow(qPrintable(z + "top"))
                << zoom << true << 74 << QPoint(1, 2) << QPoint(2, 3);
            QTest::newRow(qPrintable(z + "bottom"))
                << zoom << true << 92 << QPoint(2, 3) << QPoint(3, 4);
        }
    }

    void cellBoundaries() {
        QFETCH(int, zoom);
        QFETCH(bool, vertical);
        QFETCH(int, boundary);
        QFETCH(QPoint, before);
        QFETCH(QPoint, after);
        auto w = Open(zoom);
        const int b = Parts(w).zoom() * g_whole;
        const int edge = boundary * b;             // the first device pixel past it
        const int across = 90 * b, down = 82 * b;  // inside the cell on the other axis
        for (int d : {edge - 1, edge}) {
            if (vertical)
                MoveToDevicePixel(*w, across, d);
            else
                MoveToDevicePixel(*w, d, down);
            const QPoint want = d < edge ? before : after;
            const QPoint got = Selected(*w);
            QVERIFY2(
                got == want,
                qPrintable(
                    QStringLiteral("device pixel %1: (%2, %3)").arg(d).arg(got.x()).arg(got.y())));
        }
    }

    // The window moved under a pointer that stayed put: the next arrow step
    // goes on from the selection and brings the pointer onto the new group's
    // cell, judged from where the pointer now is, not from the exact place it
    // last had in the window.
    void stepAfterTheWindowMoved() {
        if (g_ratio == 1) QSKIP("the exact place is kept only on a scaled desktop");
        auto w = Open(1);
        const QPoint inCell = QPoint(90 * g_whole + 1, 82 * g_whole) + Origin(*w);  // in (2, 3)
        const QPointF at =
            QPointF(Parts(w).board()->mapTo(w.get(), QPoint())) + QPointF(inCell) / g_ratio;
        QCursor::setPos(w->windowHandle()->mapToGlobal(at).toPoint());
        QCoreApplication::processEvents();
        MoveToDevicePixel(*w, inCell.x() - Origin(*w).x(), inCell.y() - Origin(*w).y());
        QCOMPARE(Selected(*w), QPoint(2, 3));
        w->move(w->pos() + QPoint(24, 0));  // now in (0, 3)
        QTest::keyClick(Parts(w).board(), Qt::Key_Right);
        const QPointF now = Parts(w).board()->mapFromGlobal(QPointF(QCursor::pos()));
        const GroupAddress g = PointerCell(zoom::ToClient(now.x(), 1, g_ratio, Origin(*w).x()),
                                           zoom::ToClient(now.y(), 1, g_ratio, Origin(*w).y()), 6);
        QCOMPARE(QPoint(g.slot, g.row), QPoint(3, 3));
        QCOMPARE(Selected(*w), QPoint(3, 3));
    }

    // Every title of the menu bar is shown at every zoom the screen holds,
    // none put behind the bar's overflow button.
    void everyMenuTitleShown() {
        auto w = Open(1);
        for (int zoom = 1; zoom <= g_largest; ++zoom) {
            if (zoom > 1) Parts(w).Zoom(zoom::Step::In);
            QCOMPARE(Parts(w).zoom(), zoom);
            QCoreApplication::processEvents();
            const QMenuBar* bar = w->menuBar();
            const auto* overflow = bar->findChild<QToolButton*>(u"qt_menubar_ext_button"_s);
            QVERIFY2(!overflow || overflow->isHidden(), qPrintable(QString::number(zoom)));
            for (QAction* a : bar->actions())
                QVERIFY2(bar->rect().contains(bar->actionGeometry(a)),
                         qPrintable(QStringLiteral("%1 at %2x").arg(a->text()).arg(zoom)));
            QCOMPARE(Parts(w).board()->width(), w->width());
        }
    }

    // The screen (1280 x 600 logical pixels) holds 3x but not 4x at a whole
    // ratio; at a fractional one a picture pixel takes round(ratio) / ratio
    // logical pixels, which the largest zoom allows for.
    void zoomStopsAtTheScreen() {
        auto w = Open(1);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(Parts(w).board(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(Parts(w).zoom(), g_largest);
        QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
    }

    void storedZoomBeyondTheScreen() {
        QDir().mkpath(QFileInfo(StoreFile()).path());
        QFile f(StoreFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Property]\nZoom=4\n");
        f.close();
        auto w = std::make_unique<MainWindow>(PatternSheet());
        QCOMPARE(Parts(w).zoom(), std::min(g_largest, 4));
        w.reset();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[Property]\nZoom=4\n"));
    }
};

int main(int argc, char* argv[]) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    g_scale = qEnvironmentVariable("VUVOZA_TEST_SCALE", QStringLiteral("1")).toDouble();
    const QString by = qEnvironmentVariable("VUVOZA_TEST_SCALE_BY", QStringLiteral("platform"));
    const bool platform = by == u"platform";
    g_ratio = platform ? std::floor(g_scale + 0.5) : g_scale;
    g_whole = static_cast<int>(std::floor(g_ratio + 0.5));
    if (by == u"factor")
        qputenv("QT_SCALE_FACTOR", QByteArray::number(g_scale));
    else if (by == u"screens")
        qputenv("QT_SCREEN_SCALE_FACTORS", "scaled=" + QByteArray::number(g_scale));
    else if (!platform)
        qFatal("VUVOZA_TEST_SCALE_BY is platform, factor or screens");
    // The largest zoom whose client area, 152 picture pixels of
    // round(ratio) / ratio logical pixels each, and the menu bar fit into 600
    // logical lines: 3 at a whole ratio, where the blocks are one logical
    // pixel per zoom step.
    g_largest = platform ? 3 : g_scale == 1.25 ? 4 : g_scale == 1.5 ? 2 : 3;
    // 1280 x 600 logical pixels at the ratio the game will have.
    const QString config = home.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the screen's description");
    f.write(
        QStringLiteral("{\"screens\": [{\"name\": \"scaled\", \"x\": 0, \"y\": 0, \"width\": %1, "
                       "\"height\": %2, \"logicalDpi\": %3, \"logicalBaseDpi\": 96}]}")
            .arg(qRound(1280 * g_ratio))
            .arg(qRound(600 * g_ratio))
            .arg(platform ? qRound(96 * g_scale) : 96)
            .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    MainWindow::RoundDesktopScale();
    QApplication app(argc, argv);
    ScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scale_test.moc"
