// The About dialog beside the game window: opened from the menu it changes
// nothing in the game, and neither blocks the other, also in mid-turn.
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "about/about_dialog.h"
#include "assets/assets.h"
#include "tests/about/about_fixture.h"
#include "tests/support/open_window.h"
#include "tests/ui/window_support.h"
#include "ui/main_window.h"

using namespace vuvoza;

namespace {

std::unique_ptr<MainWindow> OpenGame() {
    auto sheet = LoadSpriteSheet();
    if (!sheet) qFatal("the sprite sheet did not load");
    auto w = std::make_unique<MainWindow>(std::move(*sheet));
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) qFatal("the game window was never exposed");
    return w;
}

// A scrambled 7-row board with the top group (slot 0, row 1) selected.
void DealAndSelect(MainWindow& w) {
    do Parts(w).action(Command::Shuffle)->trigger();
    while (Parts(w).game().isSolved());
    Parts(w).PointerMovedTo({90, 40});
    if (Parts(w).game().selection() != GroupAddress{0, 1}) qFatal("the top group was not selected");
}

QPoint TopGroup(MainWindow& w) {
    return Parts(w).board()->mapTo(&w, QPoint(90, 40));
}

}  // namespace

class AboutGameTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(vuvoza::testing::CloseAboutDialog()); }

    void titleScreenStaysUnchanged() {
        auto w = OpenGame();
        const QImage before = w->grab().toImage();
        Parts(w).action(Command::About)->trigger();
        QVERIFY(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>()));
        QCOMPARE(Parts(w).game().phase(), Phase::NoBoard);
        QCOMPARE(w->grab().toImage(), before);
        // It shows the game window's icon.
        QCOMPARE(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>()->windowIcon().cacheKey(),
                 w->windowIcon().cacheKey());
        // Nothing was dealt, so nothing was stored either.
        QVERIFY(!QFileInfo::exists(qEnvironmentVariable("XDG_CONFIG_HOME") +
                                   QStringLiteral("/Vuvoza/Vuvoza.conf")));
    }

    // During a turn: the dialog opens, the game window takes a further press,
    // and the dialog's OK still closes it, while the turn runs on to its end.
    void openDuringATurn() {
        auto w = OpenGame();
        DealAndSelect(*w);
        Phase phaseAtOpen = Phase::NoBoard;
        bool closed = false;
        QTimer::singleShot(60, w.get(), [&] {
            phaseAtOpen = Parts(w).game().phase();
            Parts(w).action(Command::About)->trigger();
        });
        QTimer::singleShot(120, w.get(), [&] {
            QVERIFY(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>() != nullptr);
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, TopGroup(*w));
        });
        QTimer::singleShot(180, w.get(), [&] {
            QVERIFY(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>() != nullptr);
            QTest::mouseClick(
                vuvoza::testing::OpenWindow<vuvoza::AboutDialog>()->findChild<QPushButton*>(
                    QStringLiteral("okButton")),
                Qt::LeftButton);
            closed = vuvoza::testing::OpenWindow<vuvoza::AboutDialog>() == nullptr;
        });
        Parts(w).ButtonPressed(Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(closed && !Parts(w).game().isAnimating(), 3000);

        QCOMPARE(phaseAtOpen, Phase::Turning);
        QCOMPARE(Parts(w).game().position().moveCount, 2);
        QCOMPARE(Parts(w).game().turnAngle(), 0.0f);
        QCOMPARE(Parts(w).game().phase(), Phase::Ready);
    }

    // With the dialog open, real pointer events still reach the game window.
    void gamePlayableBesideTheDialog() {
        auto w = OpenGame();
        DealAndSelect(*w);
        Parts(w).action(Command::About)->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>()));
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, TopGroup(*w));
        QCOMPARE(Parts(w).game().position().moveCount, 1);
        QTRY_COMPARE(Parts(w).game().turnAngle(), 0.0f);
        QVERIFY(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>() != nullptr);
        QVERIFY(vuvoza::testing::OpenWindow<vuvoza::AboutDialog>()->isVisible());
    }
};

int main(int argc, char* argv[]) {
    // The game window reads the store at start: it is kept in a scratch place.
    return vuvoza::testing::RunWindowTests<AboutGameTest>(argc, argv);
}

#include "about_game_test.moc"
