// The yardstick for the game's start-up time and memory: the barest Qt 6
// Widgets window with a client area of the game's size, built by the same
// build with the same flags. It paints its client area in one flat colour
// (kBareColour), by which the start-up probe sees that it has been painted.
//
// With VUVOZA_BARE_MENUS=1 in its environment it carries a menu bar with the
// game's three captions above the client area, for telling apart what any
// window with text costs from what the game itself adds.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

#include "bench/bare_window/bare_colour.h"

namespace {

class Bare final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgb(vuvoza::bench::kBareColour));
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (qEnvironmentVariableIntValue("VUVOZA_BARE_MENUS") == 1) {
        QMainWindow m;
        m.setWindowTitle(QStringLiteral("bare"));
        m.menuBar()->addMenu(QStringLiteral("Game(&G)"))->addAction(QStringLiteral("Shuffle(&S)"));
        m.menuBar()->addMenu(QStringLiteral("Layers(&L)"))->addAction(QStringLiteral("4"));
        m.menuBar()->addAction(QStringLiteral("(&?)"));
        auto* client = new Bare;
        client->setFixedSize(192, 152);
        m.setCentralWidget(client);
        m.show();
        return QApplication::exec();
    }
    Bare w;
    w.setWindowTitle(QStringLiteral("bare"));
    w.setFixedSize(192, 152);
    w.show();
    return QApplication::exec();
}
