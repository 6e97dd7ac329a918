// The About dialog beside the game window: opened from the menu it changes
// nothing in the game, and neither blocks the other, also in mid-turn.
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "about/frmAbout.h"
#include "assets/assets.h"
#include "ui/frmmain.h"

using namespace vuvoza;

namespace {

std::unique_ptr<frmMain> OpenGame() {
    auto sheet = LoadSpriteSheet();
    if (!sheet) qFatal("the sprite sheet did not load");
    auto w = std::make_unique<frmMain>(std::move(*sheet));
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) qFatal("the game window was never exposed");
    return w;
}

// A scrambled 7-row board with the top group (slot 0, row 1) selected.
void DealAndSelect(frmMain& w) {
    do w.Mn_sfl_Click();
    while (w.game().inPlaceCount == kCells);
    w.Form_MouseMove(0, 0, 90.f, 40.f);
    if (w.game().selSlot != 0) qFatal("the top group was not selected");
}

QPoint TopGroup(frmMain& w) {
    return w.client()->mapTo(&w, QPoint(90, 40));
}

}  // namespace

class AboutGameTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        if (frmAbout* dialog = frmAbout::Current()) {
            QPointer<frmAbout> gone = dialog;
            dialog->close();
            QTRY_VERIFY(gone.isNull());
        }
    }

    void titleScreenStaysUnchanged() {
        auto w = OpenGame();
        const QImage before = w->grab().toImage();
        w->Mn_ver()->trigger();
        QVERIFY(frmAbout::Current() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(frmAbout::Current()));
        QCOMPARE(w->game().phase, NoBoard);
        QCOMPARE(w->grab().toImage(), before);
        // It shows the game window's icon.
        QCOMPARE(frmAbout::Current()->windowIcon().cacheKey(), w->windowIcon().cacheKey());
        // Nothing was dealt, so nothing was stored either.
        QVERIFY(!QFileInfo::exists(qEnvironmentVariable("XDG_CONFIG_HOME") +
                                   QStringLiteral("/Vuvoza/Vuvoza.conf")));
    }

    // From inside the animation's event pump: the dialog opens, the game
    // window takes a further press, and the dialog's OK still closes it, while
    // the turn runs on to its end.
    void openDuringATurn() {
        auto w = OpenGame();
        DealAndSelect(*w);
        Phase phaseAtOpen = NoBoard;
        bool closed = false;
        QTimer::singleShot(60, w.get(), [&] {
            phaseAtOpen = w->game().phase;
            w->Mn_ver()->trigger();
        });
        QTimer::singleShot(120, w.get(), [&] {
            QVERIFY(frmAbout::Current() != nullptr);
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, TopGroup(*w));
        });
        QTimer::singleShot(180, w.get(), [&] {
            QVERIFY(frmAbout::Current() != nullptr);
            QTest::mouseClick(frmAbout::Current()->findChild<QPushButton*>(QStringLiteral("cmdOK")),
                              Qt::LeftButton);
            closed = frmAbout::Current() == nullptr;
        });
        w->Form_MouseDown(1, 0, 90.f, 40.f);

        QCOMPARE(phaseAtOpen, Turning);
        QVERIFY(closed);
        QCOMPARE(w->game().moveCount, 2);
        QCOMPARE(w->game().turnAngle, 0.0f);
        QCOMPARE(w->game().phase, Ready);
    }

    // With the dialog open, real pointer events still reach the game window.
    void gamePlayableBesideTheDialog() {
        auto w = OpenGame();
        DealAndSelect(*w);
        w->Mn_ver()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(frmAbout::Current()));
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, TopGroup(*w));
        QCOMPARE(w->game().moveCount, 1);
        QCOMPARE(w->game().turnAngle, 0.0f);
        QVERIFY(frmAbout::Current() != nullptr);
        QVERIFY(frmAbout::Current()->isVisible());
    }
};

int main(int argc, char* argv[]) {
    // The game window reads the store at start: keep it in a scratch place.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AboutGameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "about_game_test.moc"
