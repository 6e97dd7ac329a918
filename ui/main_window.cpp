#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "about/about_dialog.h"
#include "assets/assets.h"
#include "desktop/window_centring.h"
#include "desktop/window_placement.h"
#include "render/sheet.h"
#include "store/settings.h"
#include "ui/board_accessible.h"
#include "ui/keys_window.h"
#include "ui/menus.h"
#include "ui/records_dialog.h"

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {

// The completion's line with the deal's shortest way after it, where known
// by the time the message opens.
QString WithShortest(const QString& line, const std::optional<KnownShortest>& shortest) {
    if (!shortest) return line;
    const char* text = shortest->exact
                           ? QT_TRANSLATE_NOOP("Records", "%1。最短は %2 手")
                           : QT_TRANSLATE_NOOP("Records", "%1。知られている最短は %2 手");
    return QCoreApplication::translate("Records", text).arg(line, QString::number(shortest->turns));
}

}  // namespace

MainWindow::MainWindow(Surface sheet, QWidget* parent)
    : QMainWindow(parent),
      settings_(StorePath()),
      pictures_(std::move(sheet), WorkspaceColour()),
      board_(new BoardWidget(this)),
      presenter_(pictures_.window, board_,
                 [this] {
                     if (session_.paused())
                         clock_.CoverBoard();
                     else
                         pictures_.PaintWindow(game().selection(), game().lastRow());
                 }),
      platform_(board_),
      history_(HistoryPath()),
      session_({pictures_,
                platform_,
                settings_,
                hints_,
                [] { return QDate::currentDate().toString(Qt::ISODate).toStdString(); },
                {}}),
      commands_(this),
      stepper_(board_, ClientPlacesWindows()),
      clock_(session_, pictures_, commands_, this, [this] { EnableCommands(); }),
      dealCommands_(session_, commands_, this),
      touches_(board_, session_, presenter_),
      windowZoom_(this, board_, presenter_, session_, settings_, commands_),
      // Only once framed can the frame be counted, and the stored zoom may
      // turn out not to fit after all.
      centring_(new WindowCentring(this, WindowCentring::On::OwnScreen,
                                   [this] { windowZoom_.ShrinkToFrame(); })) {
    setWindowTitle(u"Vuvoza"_s);
    setWindowIcon(WindowIcon());
    // A fixed frame with minimise and close but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setCentralWidget(board_);
    board_->setFocus();
    board_->SetEntryIsMovement(!stepper_.placeable());

    session_.SetDealService(&deals_);
    session_.SetListener([this](const PlayChanges& changes) { FollowPlay(changes); });
    session_.SetHistory(&history_);
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    session_.SetClocks({[steady] { return static_cast<double>(steady->nsecsElapsed()) / 1e9; },
                        [] { return LocalTimestamp(std::time(nullptr)); }});
    platform_.SetFrameHandler([this] { session_.NextFrame(); });
    platform_.SetCompletionLine([this] {
        if (!session_.solve()) return QString();
        return WithShortest(
            CompletionLine(*session_.solve(), clock_.shown()
                                                  ? std::optional<double>(session_.solveSeconds())
                                                  : std::nullopt),
            session_.shortest());
    });
    platform_.SetDismissHandler([this] { session_.DismissCompletion(); });
    MakeBoardAccessible(board_, game());

    connect(board_, &BoardWidget::paintRequested, this,
            [this](QPaintEvent* e) { presenter_.Paint(e); });
    connect(board_, &BoardWidget::pointerMoved, this, [this](const PointerSample& s) {
        PointAt(s);
        touches_.FollowSelection();
    });
    connect(&touches_, &TouchGestures::began, this, &MainWindow::PointAt);
    connect(&touches_, &TouchGestures::tapped, this, [this](Qt::MouseButton b, bool second) {
        if (second)
            DoubleClicked(b);
        else
            ButtonPressed(b);
    });
    connect(board_, &BoardWidget::pressed, this, [this](Qt::MouseButton b, const PointerSample& s) {
        stepper_.Seen(s);
        ButtonPressed(b);
    });
    connect(board_, &BoardWidget::doubleClicked, this,
            [this](Qt::MouseButton b, const PointerSample& s) {
                stepper_.Seen(s);
                DoubleClicked(b);
            });
    connect(board_, &BoardWidget::keyPressed, this, &MainWindow::KeyPressed);
    connect(&commands_, &CommandTable::triggered, this, &MainWindow::Run);

    const WindowMenus menus = BuildMenus(this, commands_, dealCommands_, session_, board_);
    gameMenu_ = menus.game;
    layersMenu_ = menus.layers;
    CheckSizeItem();
    EnableCommands();
    // Read once: the title is drawn already and is redrawn in the table.
    if (ReadColourSafe(settings_).value_or(false)) ShowColourSafeTiles(true);
    if (ReadClockShown(settings_)) clock_.ShowChoice(true);
    windowZoom_.Open();
    centring_->Centre();
}

MainWindow::~MainWindow() {
    session_.End();
}

void MainWindow::RoundDesktopScale() {
    // The platform's own scale (Xft.dpi, a Wayland output's) rounded, so the
    // menus and dialogs share the board's whole-number scale there and the
    // window stays of one piece. A ratio that stays fractional (set through
    // QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS) is met by the presenter,
    // which draws whole device-pixel blocks at any ratio.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

void MainWindow::CheckSizeItem() {
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow)
        action(SizeCommand(lastRow))->setChecked(lastRow == game().lastRow());
}

// --- Commands ----------------------------------------------------------------

void MainWindow::Run(Command c) {
    // The keys come here directly and the menus through the action: a
    // disabled command (all of them after Quit) runs nothing either way.
    if (!commands_.action(c)->isEnabled()) return;
    // A command chosen from an open menu, by its item or by a key the menu
    // shows beside one, closes the menu as choosing any item does.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    switch (c) {
        case Command::Shuffle: session_.Shuffle(); break;
        case Command::Undo: session_.Undo(); break;
        case Command::Redo: session_.Redo(); break;
        case Command::Restart: session_.Restart(); break;
        case Command::CopyDealCode: dealCommands_.CopyCode(); break;
        case Command::PlayDealCode: dealCommands_.OpenCodeDialog(); break;
        case Command::Quit: close(); break;
        case Command::Size4:
        case Command::Size5:
        case Command::Size6:
        case Command::Size7:
            session_.ChooseRows(LastRowOf(c) + 1);
            // Choosing the checked item toggled it off on its way here.
            CheckSizeItem();
            break;
        case Command::TurnCounterClockwise: session_.Turn(false); break;
        case Command::TurnClockwise: session_.Turn(true); break;
        case Command::StepLeft:
        case Command::StepUp:
        case Command::StepRight:
        case Command::StepDown: StepSelection(*ArrowOf(c)); break;
        case Command::Hint: session_.AskHint(); break;
        case Command::Pause: clock_.SetPaused(!session_.paused()); break;
        case Command::Records:
            RecordsDialog::Open(this, settings_, commands_, &history_, game().rows());
            break;
        case Command::ZoomIn: Zoom(zoom::Step::In); break;
        case Command::ZoomOut: Zoom(zoom::Step::Out); break;
        case Command::ZoomReset: Zoom(zoom::Step::Reset); break;
        case Command::FullScreen: SetFullScreen(!windowZoom_.fullScreen()); break;
        case Command::ColourSafeTiles:
            ShowColourSafeTiles(action(c)->isChecked());
            // A store that cannot be written costs the setting, not the game.
            WriteColourSafe(settings_, action(c)->isChecked());
            break;
        case Command::Clock:
            clock_.ShowChoice(action(c)->isChecked());
            WriteClockShown(settings_, action(c)->isChecked());
            break;
        case Command::Keys: KeysWindow::Open(this, commands_); break;
        case Command::About: commands_.OfferQuit(AboutDialog::Open(windowIcon())); break;
    }
}

void MainWindow::FollowPlay(const PlayChanges& changes) {
    if (changes.rows) {
        CheckSizeItem();
        dealCommands_.ShowKinds();
    }
    if (changes.commands || changes.board) EnableCommands();
    if (changes.preparing) dealCommands_.FollowPreparing();
    if (changes.solved) RecordsDialog::Refresh(settings_, &history_);
    // The pointer goes to the centre of the group's pointer cell, so that the
    // mouse and the keys agree on the selection the turn made.
    if (changes.hinted)
        stepper_.PlaceOn(*changes.hinted, std::nullopt, windowZoom_.zoom(), game().lastRow());
    if (changes.board) AnnounceBoardChanges(board_);
    // A deal leaves nothing selected and the platform reports no movement of
    // a pointer that rests: without this, Delete right after Backspace, or a
    // click after the kept game came back, would turn nothing until the mouse
    // moved.
    if (changes.dealt) SelectUnderPointer();
    if (changes.dealt) clock_.ShowTime(true);
}

void MainWindow::EnableCommands() {
    action(Command::Undo)->setEnabled(game().canUndo());
    action(Command::Redo)->setEnabled(game().canRedo());
    // Nothing to hint on the title screen, on a solved board or with the
    // completion message open.
    action(Command::Hint)->setEnabled(session_.canHint());
    action(Command::Restart)->setEnabled(session_.canRestart());
    action(Command::CopyDealCode)->setEnabled(session_.dealCode().has_value());
    action(Command::PlayDealCode)->setEnabled(game().takesInput());
}

void MainWindow::ShowColourSafeTiles(bool on) {
    // Safe mid-turn and with the completion box open: the game draws itself
    // afresh as it stands, and the presenter repaints what that changed.
    pictures_.SetTileColours(on ? sheet::TileColours::ColourSafe : sheet::TileColours::Standard);
    session_.Redraw();
    clock_.ShowTime(true);
    pictures_.PaintWindow(game().selection(), game().lastRow());
    action(Command::ColourSafeTiles)->setChecked(on);
}

void MainWindow::PointAt(const PointerSample& s) {
    stepper_.Seen(s);
    const QPointF at = windowZoom_.ToClient(s.local);
    stepper_.MovedTo(at);
    PointerMovedTo(at);
}

void MainWindow::StepSelection(Arrow arrow) {
    // Selected at once rather than left to the motion a placed pointer
    // reports: where the pointer stays put there is none, and on a scaled
    // desktop the report could round into a neighbouring cell.
    if (const std::optional<GroupAddress> to =
            stepper_.Step(arrow, game().selection(), windowZoom_.zoom(), game().lastRow()))
        session_.Select(*to);
}

void MainWindow::SelectUnderPointer() {
    if (const std::optional<QPointF> at = stepper_.Resting(windowZoom_.zoom())) PointerMovedTo(*at);
}

// --- Input -----------------------------------------------------------------

void MainWindow::PointerMovedTo(QPointF client) {
    if (!std::isfinite(client.x()) || !std::isfinite(client.y()) || session_.paused()) return;
    session_.Select(PointerCell(client.x(), client.y(), game().lastRow()));
}

void MainWindow::ButtonPressed(Qt::MouseButton button) {
    if (session_.paused()) {
        clock_.SetPaused(false);
        return;
    }
    // A new player pressing the solved board is told how to get a puzzle
    // rather than met with nothing.
    if (session_.Press(button == Qt::RightButton)) dealCommands_.TellHowToDeal(board_);
}

void MainWindow::DoubleClicked(Qt::MouseButton button) {
    // Its own button's direction, as a single press: the first press of the
    // pair may have missed every group, and the direction of the turn before
    // could be the other way.
    if (session_.paused()) return;
    session_.Turn(button == Qt::RightButton);
}

void MainWindow::KeyPressed(const KeyPress& press) {
    // Escape is a key of its own only as the way out of a pause and of full
    // screen, in this order.
    if (press.qtKey == Qt::Key_Escape && session_.paused()) {
        clock_.SetPaused(false);
        return;
    }
    if (press.qtKey == Qt::Key_Escape && windowZoom_.fullScreen()) {
        Run(Command::FullScreen);
        return;
    }
    const KeyDecision d = DecideKey(press, session_.game().selection().has_value());
    if (d.leavesTitle) session_.LeaveTitle();
    if (d.command)
        Run(*d.command);
    else if (d.stepsInPlace)
        SelectUnderPointer();
}

// --- Start-up and shutdown -------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (game().hasEnded()) return;
    // Input already queued behind Quit is still delivered before the event
    // loop ends: from here on no command acts and the game takes no verb, so
    // a size key there cannot write a size the player never saw chosen.
    commands_.SetEnabled(false);
    session_.End();
    emit closed();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    board_->setFocus();
    // The native window exists from the show on.
    windowZoom_.WatchNativeWindow();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    windowZoom_.FollowResize();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)
        clock_.FollowActivation();
    if (event->type() != QEvent::WindowStateChange || game().hasEnded()) return;
    // The window manager's own maximise and full screen are the game's full
    // screen; its leaving full screen is the game's too. Queued: the window
    // is not to change its state again from within the change.
    const Qt::WindowStates state = windowState();
    const bool wanted = state.testAnyFlags(Qt::WindowMaximized | Qt::WindowFullScreen);
    if (wanted != windowZoom_.fullScreen())
        QMetaObject::invokeMethod(
            this,
            [this, wanted] {
                if (wanted != windowZoom_.fullScreen() && !game().hasEnded()) SetFullScreen(wanted);
            },
            Qt::QueuedConnection);
}

// --- Zoom --------------------------------------------------------------------

void MainWindow::Zoom(zoom::Step step) {
    if (!windowZoom_.Zoom(step)) return;
    // The pointer stayed where it was while the board moved under it: the
    // selection follows it as if it had moved. (Where the pointer cannot be
    // placed the selection stays with the place the keys stepped it to, in
    // client pixels, which the zoom leaves as they are.)
    if (isVisible() && stepper_.placeable())
        PointerMovedTo(windowZoom_.ToClient(QPointF(board_->mapFromGlobal(QCursor::pos()))));
}

void MainWindow::SetFullScreen(bool on) {
    // The pointer rests where it was while the board moved under it.
    if (windowZoom_.SetFullScreen(on)) SelectUnderPointer();
}

}  // namespace vuvoza
