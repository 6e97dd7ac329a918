#include "ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDate>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "about/about_dialog.h"
#include "assets/assets.h"
#include "desktop/window_centring.h"
#include "render/sheet.h"
#include "store/records.h"
#include "store/settings.h"
#include "ui/board_accessible.h"
#include "ui/keys_window.h"
#include "ui/records_dialog.h"

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {

// The workspace colour behind the board: the palette's Dark role, which Qt
// paints behind MDI windows too. Taken at run time so it follows the desktop.
Pixel WorkspaceColour() {
    return QApplication::palette().color(QPalette::Dark).rgb() & 0xFFFFFFu;
}

// Fusion, like most styles, draws an empty box beside every unchecked item
// that can be checked, while the Layers menu shows one mark, on the current
// size. The items stay checkable, as a screen reader announces them; only an
// unchecked one is drawn as a plain item. (An exclusive group would draw
// radio dots, not check marks; items checkable only while checked would
// untie the menu from the board size for everything but the eye.)
class CheckedMarkOnlyStyle final : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item && !item->checked &&
            item->checkType != QStyleOptionMenuItem::NotCheckable) {
            QStyleOptionMenuItem plain(*item);
            plain.checkType = QStyleOptionMenuItem::NotCheckable;
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

MainWindow::MainWindow(Surface sheet, QWidget* parent)
    : QMainWindow(parent),
      settings_(StorePath()),
      pictures_(std::move(sheet), WorkspaceColour()),
      board_(new BoardWidget(this)),
      presenter_(pictures_.window, board_,
                 [this] { pictures_.PaintWindow(game_.selection(), game_.lastRow()); }),
      platform_(board_),
      game_(pictures_, platform_, ReadLayers(settings_).value_or(kMaxLastRow)),
      commands_(this),
      stepper_(board_, !QGuiApplication::platformName().startsWith(u"wayland"_s)),
      // Only once framed can the frame be counted, and the stored zoom may
      // turn out not to fit after all.
      centring_(new WindowCentring(this, WindowCentring::On::OwnScreen, [this] {
          if (zoom_ > LargestZoom()) ApplyZoom(LargestZoom());
      })) {
    setWindowTitle(u"Vuvoza"_s);
    setWindowIcon(WindowIcon());
    // A fixed frame with minimise and close but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setCentralWidget(board_);
    board_->setFocus();
    board_->SetEntryIsMovement(!stepper_.placeable());

    // Read once and offered to the first deal. One that does not hold up is
    // left in the store as it is: the next game worth keeping replaces it.
    std::string whyNot;
    kept_ = ReadKeptGame(settings_, &whyNot);
    if (kept_)
        game_.OfferKeptDeal(*kept_);
    else if (!whyNot.empty())
        std::fprintf(stderr, "vuvoza: the kept game is unreadable (%s); starting afresh\n",
                     whyNot.c_str());

    shownLastRow_ = game_.lastRow();
    platform_.SetFrameHandler([this] {
        game_.NextFrame();
        // A frame changes nothing the menus or the store follow, but the last
        // one can open the completion message, which takes Undo and Redo
        // away until it is dismissed.
        if (game_.isCompletionOpen())
            AfterGameChange();
        else
            AnnounceBoardChanges(board_);
    });
    platform_.SetCompletionLine([this] { return JudgeCompletion(); });
    platform_.SetDismissHandler([this] {
        game_.DismissCompletion();
        AfterGameChange();
    });
    MakeBoardAccessible(board_, game_);

    connect(board_, &BoardWidget::paintRequested, this,
            [this](QPaintEvent* e) { presenter_.Paint(e); });
    connect(board_, &BoardWidget::pointerMoved, this, [this](const PointerSample& s) {
        stepper_.Seen(s);
        const QPointF at = ToClient(s.local);
        stepper_.MovedTo(at);
        PointerMovedTo(at);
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

    BuildMenus();
    // Read once: the title is drawn already and is redrawn in the table.
    if (ReadColourSafe(settings_).value_or(false)) ShowColourSafeTiles(true);
    // The stored zoom, as far as the screen has room for it (which 1x tells),
    // or with none stored the opening zoom for this screen. Neither is stored
    // here: on a larger screen the stored one comes back, and a first start
    // on another screen opens at that screen's own.
    ApplyZoom(zoom::kMin);
    const QScreen* opening = screen();
    const int firstStart =
        opening ? zoom::Opening(opening->availableGeometry().height(), height() - board_->height(),
                                opening->devicePixelRatio())
                : zoom::kMin;
    chosenZoom_ = std::clamp(ReadZoom(settings_).value_or(firstStart), zoom::kMin, zoom::kMax);
    if (chosenZoom_ > zoom::kMin) ApplyZoom(std::min(chosenZoom_, LargestZoom()));
    // A screen whose free area changes (another resolution, a panel) or
    // another screen: the window is fitted to it again.
    const auto watch = [this](QScreen* s) {
        connect(s, &QScreen::availableGeometryChanged, this, &MainWindow::FitToScreen);
    };
    for (QScreen* s : QGuiApplication::screens()) watch(s);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, watch);
    centring_->Centre();
}

MainWindow::~MainWindow() {
    game_.End();
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    gameMenu_ = bar->addMenu(QCoreApplication::translate("Menus", "Game(&G)"));
    gameMenu_->addAction(action(Command::Shuffle));
    gameMenu_->addAction(action(Command::Undo));
    gameMenu_->addAction(action(Command::Redo));
    gameMenu_->addAction(action(Command::Hint));
    gameMenu_->addAction(action(Command::Records));
    gameMenu_->addSeparator();
    for (Command c : {Command::ZoomIn, Command::ZoomOut, Command::ZoomReset})
        gameMenu_->addAction(action(c));
    gameMenu_->addSeparator();
    gameMenu_->addAction(action(Command::ColourSafeTiles));
    gameMenu_->addSeparator();
    gameMenu_->addAction(action(Command::Keys));
    gameMenu_->addSeparator();
    gameMenu_->addAction(action(Command::Quit));

    layersMenu_ = bar->addMenu(QCoreApplication::translate("Menus", "Layers(&L)"));
    // The application's style, whatever it is, without the empty boxes.
    auto* markOnly = new CheckedMarkOnlyStyle;
    markOnly->setParent(this);
    layersMenu_->setStyle(markOnly);
    // Not an exclusive group: Qt's styles draw radio dots for those, and the
    // menu shows check marks. ChooseSize keeps exactly one item checked.
    auto* sizes = new QActionGroup(this);
    sizes->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        QAction* item = action(SizeCommand(lastRow));
        sizes->addAction(item);
        layersMenu_->addAction(item);
    }
    CheckSizeItem();
    AfterGameChange();

    // A bare command on the bar, with no drop-down.
    bar->addAction(action(Command::About));
    // Every item shows its keys, which the board's key table still runs.
    commands_.ShowShortcuts(true);

    // Opening either menu leaves the title screen first: a menu's
    // aboutToShow comes before it drops down, by mouse and by Alt with its
    // access key alike.
    for (QMenu* menu : {gameMenu_, layersMenu_})
        connect(menu, &QMenu::aboutToShow, this, [this] {
            game_.LeaveTitle();
            AfterGameChange();
        });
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

void MainWindow::SetPointerPlaceable(bool placeable) {
    stepper_.SetPlaceable(placeable);
    board_->SetEntryIsMovement(!placeable);
}

void MainWindow::CheckSizeItem() {
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow)
        action(SizeCommand(lastRow))->setChecked(lastRow == game_.lastRow());
}

// --- Commands ----------------------------------------------------------------

void MainWindow::Run(Command c) {
    switch (c) {
        case Command::Shuffle:
            game_.Shuffle();
            SelectUnderPointer();
            break;
        case Command::Undo:
        case Command::Redo:
            c == Command::Undo ? game_.Undo() : game_.Redo();
            // Back or forward to another deal: as after any deal.
            if (!game_.selection()) SelectUnderPointer();
            break;
        case Command::Quit: close(); break;
        case Command::Size4:
        case Command::Size5:
        case Command::Size6:
        case Command::Size7: ChooseSize(LastRowOf(c)); break;
        case Command::TurnCounterClockwise: TurnSelected(false); break;
        case Command::TurnClockwise: TurnSelected(true); break;
        case Command::StepLeft:
        case Command::StepUp:
        case Command::StepRight:
        case Command::StepDown: StepSelection(*ArrowOf(c)); break;
        case Command::Hint: PlayHint(); break;
        case Command::Records: RecordsDialog::Open(this, settings_); break;
        case Command::ZoomIn: Zoom(zoom::Step::In); break;
        case Command::ZoomOut: Zoom(zoom::Step::Out); break;
        case Command::ZoomReset: Zoom(zoom::Step::Reset); break;
        case Command::ColourSafeTiles:
            ShowColourSafeTiles(action(c)->isChecked());
            // A store that cannot be written costs the setting, not the game.
            WriteColourSafe(settings_, action(c)->isChecked());
            break;
        case Command::Keys: KeysWindow::Open(this, commands_); break;
        case Command::About: AboutDialog::Open(windowIcon()); break;
    }
    AfterGameChange();
}

void MainWindow::ChooseSize(int lastRow) {
    game_.SetSize(lastRow);
    // Choosing the checked item toggled it off on its way here.
    CheckSizeItem();
    if (!game_.selection()) SelectUnderPointer();
}

void MainWindow::AfterGameChange() {
    if (game_.hasEnded()) return;
    // Undo and Redo can bring back a board of another size as well as the
    // size commands: the size is followed here, whichever verb changed it.
    if (game_.lastRow() != shownLastRow_) {
        shownLastRow_ = game_.lastRow();
        CheckSizeItem();
        // A store that cannot be written costs the setting, not the game.
        WriteLayers(settings_, static_cast<std::int16_t>(shownLastRow_));
    }
    // A size's hint tables are wanted once a scrambled deal of it is shown:
    // read from the cache, or built off this thread, never for a size only
    // passed through on the title screen.
    if (game_.phase() != Phase::NoBoard && !game_.isSolved()) hints_.Prepare(game_.lastRow() + 1);
    action(Command::Undo)->setEnabled(game_.canUndo());
    action(Command::Redo)->setEnabled(game_.canRedo());
    KeepGame();
    AnnounceBoardChanges(board_);
}

void MainWindow::KeepGame() {
    // The title screen keeps what was kept until the first deal brings it
    // back, rather than clearing it because nothing is on the table yet.
    if (game_.phase() == Phase::NoBoard) return;
    std::optional<PlayedDeal> now = game_.dealToKeep();
    if (now == kept_) return;
    // A store that cannot be written costs the kept game, not the game.
    WriteKeptGame(settings_, now);
    kept_ = std::move(now);
}

void MainWindow::ShowColourSafeTiles(bool on) {
    // Safe mid-turn and with the completion box open: the pictures redraw
    // the game as it stands, and the presenter repaints what they changed.
    pictures_.SetTileColours(game_,
                             on ? sheet::TileColours::ColourSafe : sheet::TileColours::Standard);
    action(Command::ColourSafeTiles)->setChecked(on);
}

void MainWindow::TurnSelected(bool clockwise) {
    if (const std::optional<GroupAddress> g = game_.selection()) game_.Play({*g, clockwise});
}

void MainWindow::StepSelection(Arrow arrow) {
    // Selected at once rather than left to the motion a placed pointer
    // reports: where the pointer stays put there is none, and on a scaled
    // desktop the report could round into a neighbouring cell.
    if (const std::optional<GroupAddress> to =
            stepper_.Step(arrow, game_.selection(), zoom_, game_.lastRow()))
        game_.Select(*to);
}

// A deal leaves nothing selected and the platform reports no movement of a
// pointer that rests: without this, Delete right after Backspace would turn
// nothing until the mouse moved.
void MainWindow::SelectUnderPointer() {
    if (const std::optional<QPointF> at = stepper_.Resting(zoom_)) PointerMovedTo(*at);
}

void MainWindow::PlayHint() {
    // On the title screen, on a solved board (dealt so, or completed) and
    // while the completion message is open there is no turn to hint.
    if (game_.phase() == Phase::NoBoard || game_.isSolved() || !game_.takesInput()) return;
    if (hintAsked_) return;
    hintAsked_ = game_.position();
    const std::uint64_t asked = ++hintsAsked_;
    hints_.Prepare(game_.lastRow() + 1);
    // The answer comes on this thread, and none once the window is gone.
    hints_.Request(*hintAsked_,
                   [this, asked](std::optional<GroupTurn> h) { PlayHintAnswer(asked, h); });
}

void MainWindow::PlayHintAnswer(std::uint64_t asked, std::optional<GroupTurn> hint) {
    if (asked != hintsAsked_ || !hintAsked_) return;
    const Position position = std::move(*hintAsked_);
    hintAsked_.reset();
    // A board turned or dealt since, or a game over, has no use for it.
    if (!hint || !game_.takesInput() || game_.position() != position) return;
    // The pointer goes to the centre of the group's pointer cell, so that the
    // mouse and the keys agree on the selection the turn makes.
    stepper_.PlaceOn(hint->group, std::nullopt, zoom_, game_.lastRow());
    game_.Play(*hint, TurnBy::Hint);
    // Its own announcement: the answer arrives after Run has told its part.
    AfterGameChange();
}

QString MainWindow::JudgeCompletion() {
    // Only for a completion the game announced, not a box opened otherwise.
    if (!game_.isCompletionOpen()) return {};
    const int lastRow = game_.lastRow();
    const Solve solve = JudgeSolve(game_.deal(), ReadRecord(settings_, lastRow),
                                   QDate::currentDate().toString(Qt::ISODate).toStdString());
    if (solve.kind == Solve::Kind::NewRecord) {
        // A store that cannot be written costs the record, not the game.
        WriteRecord(settings_, lastRow, *solve.record);
        RecordsDialog::Refresh(settings_);
    }
    return CompletionLine(solve);
}

// --- Input -----------------------------------------------------------------

void MainWindow::PointerMovedTo(QPointF client) {
    if (!std::isfinite(client.x()) || !std::isfinite(client.y())) return;
    game_.Select(PointerCell(client.x(), client.y(), game_.lastRow()));
    AfterGameChange();
}

void MainWindow::ButtonPressed(Qt::MouseButton button) {
    // The first press on the title screen deals and turns nothing: the deal
    // leaves nothing selected.
    game_.LeaveTitle();
    TurnSelected(button == Qt::RightButton);
    AfterGameChange();
}

void MainWindow::DoubleClicked(Qt::MouseButton button) {
    // Its own button's direction, as a single press: the first press of the
    // pair may have missed every group, and the direction of the turn before
    // could be the other way.
    TurnSelected(button == Qt::RightButton);
    AfterGameChange();
}

void MainWindow::KeyPressed(Key key, bool zoomChord, bool shift) {
    const KeyDecision d = DecideKey(key, zoomChord, game_.selection().has_value(), shift);
    if (d.leavesTitle) game_.LeaveTitle();
    if (d.command)
        action(*d.command)->trigger();
    else if (d.stepsInPlace)
        SelectUnderPointer();
    // A key that ran no command (or a disabled one) may still have dealt.
    AfterGameChange();
}

// --- Start-up and shutdown -------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (game_.hasEnded()) return;
    // Input already queued behind Quit is still delivered before the event
    // loop ends: from here on no command acts and the game takes no verb, so
    // a size key there cannot write a size the player never saw chosen.
    commands_.SetEnabled(false);
    game_.End();
    emit closed();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    board_->setFocus();
    // The native window exists from the show on.
    if (QWindow* native = windowHandle())
        connect(native, &QWindow::screenChanged, this, &MainWindow::FitToScreen,
                Qt::UniqueConnection);
}

void MainWindow::FitToScreen() {
    if (game_.hasEnded()) return;
    // As at start-up: the zoom last chosen, as far as the screen has room for
    // it, so a screen that grows again gets it back.
    // Applied even at the same zoom: a screen of another ratio has another
    // block size.
    ApplyZoom(std::min(chosenZoom_, LargestZoom()));
    KeepOnScreen(frameGeometry());
}

// --- Zoom --------------------------------------------------------------------

void MainWindow::ApplyZoom(int z) {
    zoom_ = z;
    const double ratio = devicePixelRatioF();
    const int width = zoom::Logical(kClientWidth, z, ratio);
    const int height = zoom::Logical(kClientHeight, z, ratio);
    board_->setFixedSize(width, height);
    presenter_.SetZoom(z, ratio);
    // Fixed to the zoomed board: the menu bar's own width must not widen the
    // window past the client area.
    const int barHeight = menuBar()->heightForWidth(width);
    setFixedSize(width, (barHeight > 0 ? barHeight : menuBar()->sizeHint().height()) + height);
}

int MainWindow::LargestZoom() const {
    const QScreen* s = screen();
    if (!s) return zoom::kMax;
    const QRect available = s->availableGeometry();
    // Nothing until the window manager has framed the window; the menu bar
    // as it is now (at a larger zoom it is wider and no taller).
    const QSize frame = frameGeometry().size() - geometry().size();
    return zoom::Largest(available.width(), available.height(), frame.width(),
                         frame.height() + height() - board_->height(), s->devicePixelRatio());
}

void MainWindow::Zoom(zoom::Step step) {
    const int z = zoom::After(step, zoom_, LargestZoom());
    if (z == zoom_) return;
    // The frame's centre before, in the frame's own terms (a move places the
    // frame's corner), so the window grows and shrinks about it rather than
    // about its top left corner, which would push a grown window off a
    // screen it fitted centred.
    const QRect before = frameGeometry();
    const QSize chrome = before.size() - size();
    const int zoomBefore = zoom_;
    ApplyZoom(z);
    chosenZoom_ = z;
    // A store that cannot be written costs the setting, not the zoom.
    WriteZoom(settings_, z);
    if (isVisible()) {
        if (QGuiApplication::platformName().startsWith(u"wayland"_s)) {
            // A Wayland client can neither learn nor choose where its window
            // is, and the compositor grows a floating window from its corner,
            // which can carry it past the output's edge. Shown anew, the
            // window is placed again as the compositor places new windows
            // (sway: centred on the output). Not while the completion message
            // is open: hiding its window could take the message along.
            if (z > zoomBefore && !game_.isCompletionOpen()) {
                hide();
                show();
            }
        } else {
            QRect after(QPoint(), size() + chrome);
            after.moveCenter(before.center());
            KeepOnScreen(after);
        }
    }
    // The pointer stayed where it was while the board moved under it: the
    // selection follows it as if it had moved. (Where the pointer cannot be
    // placed the selection stays with the place the keys stepped it to, in
    // client pixels, which the zoom leaves as they are.)
    if (isVisible() && stepper_.placeable())
        PointerMovedTo(ToClient(QPointF(board_->mapFromGlobal(QCursor::pos()))));
}

QPointF MainWindow::ToClient(QPointF logical) const {
    const double ratio = board_->devicePixelRatioF();
    return {zoom::ToClient(logical.x(), zoom_, ratio), zoom::ToClient(logical.y(), zoom_, ratio)};
}

void MainWindow::KeepOnScreen(QRect frame) {
    const QScreen* sc = screen();
    if (!sc) return;
    const QRect available = sc->availableGeometry();
    if (frame.right() > available.right()) frame.moveRight(available.right());
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    if (frame.topLeft() != frameGeometry().topLeft()) move(frame.topLeft());
}

}  // namespace vuvoza
