#include "ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "about/about_dialog.h"
#include "assets/assets.h"
#include "desktop/window_centring.h"
#include "desktop/window_placement.h"
#include "game/deal_code.h"
#include "game/deal_kind.h"
#include "render/clock.h"
#include "render/sheet.h"
#include "store/settings.h"
#include "ui/board_accessible.h"
#include "ui/deal_code_text.h"
#include "ui/keys_window.h"
#include "ui/menu_bar_focus.h"
#include "ui/records_dialog.h"

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {

// How long the note on a solved board stays up.
constexpr int kNoteMs = 4000;
// How long a deal may take before the title says it is on its way.
constexpr int kPreparingNoteMs = 250;

// The completion's line with the deal's shortest way after it, where known
// by the time the message opens.
QString WithShortest(const QString& line, const std::optional<KnownShortest>& shortest) {
    if (!shortest) return line;
    const char* text = shortest->exact
                           ? QT_TRANSLATE_NOOP("Records", "%1。最短は %2 手")
                           : QT_TRANSLATE_NOOP("Records", "%1。知られている最短は %2 手");
    return QCoreApplication::translate("Records", text).arg(line, QString::number(shortest->turns));
}

// The kinds in the Deal menu's order.
DealKind KindAt(int item) {
    if (item == 0) return DealKind::Classic();
    if (item == 1) return DealKind::Any();
    return DealKind::Distance(item - 1);
}

// How often the shown clock looks at the time.
constexpr int kClockTickMs = 100;

// What a key or a menu does while the game is paused, beside the board: the
// rest are disabled meanwhile.
bool ActsBesideBoard(Command c) {
    switch (c) {
        case Command::Quit:
        case Command::Records:
        case Command::ZoomIn:
        case Command::ZoomOut:
        case Command::ZoomReset:
        case Command::FullScreen:
        case Command::Clock:
        case Command::Keys:
        case Command::About: return true;
        default: return false;
    }
}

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
                 [this] {
                     if (session_.paused())
                         CoverBoard();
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
      // Only once framed can the frame be counted, and the stored zoom may
      // turn out not to fit after all.
      centring_(new WindowCentring(this, WindowCentring::On::OwnScreen,
                                   [this] {
                                       if (!fullScreen_ && zoom_ > LargestZoom())
                                           ApplyZoom(LargestZoom());
                                   })),
      clockTicks_(new QTimer(this)) {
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
    preparingNote_ = new QTimer(this);
    preparingNote_->setSingleShot(true);
    preparingNote_->setInterval(kPreparingNoteMs);
    connect(preparingNote_, &QTimer::timeout, this, [this] {
        if (session_.isPreparingDeal())
            setWindowTitle(
                QCoreApplication::translate("MainWindow", "Vuvoza: 問題を用意しています…"));
    });
    session_.SetHistory(&history_);
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    session_.SetClocks({[steady] { return static_cast<double>(steady->nsecsElapsed()) / 1e9; },
                        [] { return LocalTimestamp(std::time(nullptr)); }});
    clockTicks_->setInterval(kClockTickMs);
    connect(clockTicks_, &QTimer::timeout, this, [this] { ShowTime(false); });
    platform_.SetFrameHandler([this] { session_.NextFrame(); });
    platform_.SetCompletionLine([this] {
        if (!session_.solve()) return QString();
        return WithShortest(
            CompletionLine(*session_.solve(), clockShown_
                                                  ? std::optional<double>(session_.solveSeconds())
                                                  : std::nullopt),
            session_.shortest());
    });
    platform_.SetDismissHandler([this] { session_.DismissCompletion(); });
    MakeBoardAccessible(board_, game());

    connect(board_, &BoardWidget::paintRequested, this,
            [this](QPaintEvent* e) { presenter_.Paint(e); });
    connect(board_, &BoardWidget::pointerMoved, this, [this](const PointerSample& s) {
        stepper_.Seen(s);
        const QPointF at = ToClient(s.local);
        stepper_.MovedTo(at);
        PointerMovedTo(at);
        // A touch that slides off the group it began on turns nothing.
        if (touch_ && game().selection() != touch_->group) {
            touch_->slid = true;
            presenter_.ShowHeld(std::nullopt);
        }
    });
    connect(board_, &BoardWidget::touchStarted, this, [this](const PointerSample& s) {
        stepper_.Seen(s);
        const QPointF at = ToClient(s.local);
        stepper_.MovedTo(at);
        PointerMovedTo(at);
        touch_ = Touch{game().selection(), false};
    });
    connect(board_, &BoardWidget::touchHeld, this, [this](bool held) {
        // The group's pointer cell, ringed: small, over the middle of the
        // group, where the finger does not hide all of it.
        if (held && touch_ && !touch_->slid && touch_->group) {
            const Point cell = PointerCellOrigin(*touch_->group, game().lastRow());
            presenter_.ShowHeld(Rect{cell.x, cell.y, kPointerCellWidth, kPointerCellHeight});
        } else {
            presenter_.ShowHeld(std::nullopt);
        }
    });
    connect(board_, &BoardWidget::touchEnded, this, [this](Qt::MouseButton b, bool second) {
        const bool slid = touch_ && touch_->slid;
        touch_.reset();
        presenter_.ShowHeld(std::nullopt);
        if (slid) return;
        if (second)
            DoubleClicked(b);
        else
            ButtonPressed(b);
    });
    connect(board_, &BoardWidget::touchCancelled, this, [this] {
        touch_.reset();
        presenter_.ShowHeld(std::nullopt);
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
    if (ReadClockShown(settings_)) ShowClockChoice(true);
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
    session_.End();
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    gameMenu_ = bar->addMenu(QCoreApplication::translate("Menus", "Game(&G)"));
    gameMenu_->addAction(action(Command::Shuffle));
    dealMenu_ = gameMenu_->addMenu(QCoreApplication::translate("Menus", "Deal(&D)"));
    dealKinds_ = new QActionGroup(this);
    for (int item = 0; item < 2 + kMaxDealDistance; ++item) {
        QAction* kind = dealMenu_->addAction(QString());
        kind->setCheckable(true);
        dealKinds_->addAction(kind);
        connect(kind, &QAction::triggered, this, [this, item] {
            session_.ChooseDealKind(KindAt(item));
            ShowDealKinds();
        });
    }
    ShowDealKinds();
    gameMenu_->addAction(action(Command::Restart));
    gameMenu_->addAction(action(Command::CopyDealCode));
    gameMenu_->addAction(action(Command::PlayDealCode));
    gameMenu_->addSeparator();
    gameMenu_->addAction(action(Command::Undo));
    gameMenu_->addAction(action(Command::Redo));
    gameMenu_->addAction(action(Command::Hint));
    gameMenu_->addAction(action(Command::Pause));
    gameMenu_->addAction(action(Command::Records));
    gameMenu_->addSeparator();
    for (Command c : {Command::ZoomIn, Command::ZoomOut, Command::ZoomReset, Command::FullScreen})
        gameMenu_->addAction(action(c));
    gameMenu_->addSeparator();
    gameMenu_->addAction(action(Command::ColourSafeTiles));
    gameMenu_->addAction(action(Command::Clock));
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
    EnableCommands();

    // A bare command on the bar, with no drop-down.
    bar->addAction(action(Command::About));
    // Every item shows its keys, which the board's key table still runs.
    commands_.ShowShortcuts(true);

    // Opening either menu leaves the title screen first: a menu's
    // aboutToShow comes before it drops down, by mouse and by Alt with its
    // access key alike.
    for (QMenu* menu : {gameMenu_, layersMenu_})
        connect(menu, &QMenu::aboutToShow, this, [this] { session_.LeaveTitle(); });
    ShareKeyboardWithBoard(bar, board_);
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

void MainWindow::ShowDealKinds() {
    const QList<QAction*> items = dealKinds_->actions();
    const bool distances = DealsDistance(game().lastRow());
    for (int item = 0; item < items.size(); ++item) {
        const DealKind kind = KindAt(item);
        QString text;
        if (kind == DealKind::Classic())
            text = QCoreApplication::translate("Menus", "Classic(&C)");
        else if (kind == DealKind::Any())
            text = QCoreApplication::translate("Menus", "Any board(&A)");
        else if (distances)
            text = QCoreApplication::translate("Menus", "%1 turns from home").arg(kind.distance);
        else
            text = QCoreApplication::translate("Menus", "%1 turns (any board on 6 and 7 rows)")
                       .arg(kind.distance);
        items[item]->setText(text);
        items[item]->setChecked(kind == session_.dealKind());
    }
}

void MainWindow::OpenCodeDialog() {
    auto* dialog = new QInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QCoreApplication::translate("MainWindow", "問題のコード"));
    dialog->setLabelText(
        QCoreApplication::translate("MainWindow", "配る問題のコードを入力してください:"));
    // What the clipboard holds, as far as it could be a code: its first line.
    const QString pasted = QGuiApplication::clipboard()->text().section(u'\n', 0, 0).trimmed();
    dialog->setTextValue(pasted.left(64));
    connect(dialog, &QInputDialog::textValueSelected, this, &MainWindow::PlayCodeText);
    commands_.OfferQuit(dialog);
    dialog->open();
}

void MainWindow::PlayCodeText(const QString& text) {
    DealCodeRefusal why;
    const std::optional<CodedDeal> coded = DecodeDealCode(text.toStdString(), &why);
    if (!coded) {
        auto* box = new QMessageBox(
            QMessageBox::Warning, QCoreApplication::translate("MainWindow", "問題のコード"),
            QCoreApplication::translate("MainWindow", "このコードでは配れません。"),
            QMessageBox::Ok, this);
        box->setInformativeText(RefusalText(why));
        box->setAttribute(Qt::WA_DeleteOnClose);
        commands_.OfferQuit(box);
        box->open();
        return;
    }
    session_.PlayCode(*coded);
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
        case Command::CopyDealCode:
            if (const std::optional<std::string> code = session_.dealCode())
                QGuiApplication::clipboard()->setText(QString::fromStdString(*code));
            break;
        case Command::PlayDealCode: OpenCodeDialog(); break;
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
        case Command::Pause: SetPaused(!session_.paused()); break;
        case Command::Records:
            RecordsDialog::Open(this, settings_, commands_, &history_, game().rows());
            break;
        case Command::ZoomIn: Zoom(zoom::Step::In); break;
        case Command::ZoomOut: Zoom(zoom::Step::Out); break;
        case Command::ZoomReset: Zoom(zoom::Step::Reset); break;
        case Command::FullScreen: SetFullScreen(!fullScreen_); break;
        case Command::ColourSafeTiles:
            ShowColourSafeTiles(action(c)->isChecked());
            // A store that cannot be written costs the setting, not the game.
            WriteColourSafe(settings_, action(c)->isChecked());
            break;
        case Command::Clock:
            ShowClockChoice(action(c)->isChecked());
            WriteClockShown(settings_, action(c)->isChecked());
            break;
        case Command::Keys: KeysWindow::Open(this, commands_); break;
        case Command::About: commands_.OfferQuit(AboutDialog::Open(windowIcon())); break;
    }
}

void MainWindow::FollowPlay(const PlayChanges& changes) {
    if (changes.rows) {
        CheckSizeItem();
        ShowDealKinds();
    }
    if (changes.commands || changes.board) EnableCommands();
    if (changes.preparing) {
        if (session_.isPreparingDeal()) {
            preparingNote_->start();
        } else {
            preparingNote_->stop();
            setWindowTitle(u"Vuvoza"_s);
        }
    }
    if (changes.solved) RecordsDialog::Refresh(settings_, &history_);
    // The pointer goes to the centre of the group's pointer cell, so that the
    // mouse and the keys agree on the selection the turn made.
    if (changes.hinted) stepper_.PlaceOn(*changes.hinted, std::nullopt, zoom_, game().lastRow());
    if (changes.board) AnnounceBoardChanges(board_);
    // A deal leaves nothing selected and the platform reports no movement of
    // a pointer that rests: without this, Delete right after Backspace, or a
    // click after the kept game came back, would turn nothing until the mouse
    // moved.
    if (changes.dealt) SelectUnderPointer();
    if (changes.dealt) ShowTime(true);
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
    ShowTime(true);
    pictures_.PaintWindow(game().selection(), game().lastRow());
    action(Command::ColourSafeTiles)->setChecked(on);
}

void MainWindow::ShowClockChoice(bool on) {
    clockShown_ = on;
    action(Command::Clock)->setChecked(on);
    if (on) {
        clockTicks_->start();
        ShowTime(true);
    } else {
        clockTicks_->stop();
        if (clockSeconds_ >= 0)
            HideClock(pictures_, game().position(), game().selection(), game().turnAngle());
        clockSeconds_ = -1;
        // Taking the clock off shows a group view over it, if one reaches
        // there: not while the board is hidden.
        if (session_.paused()) CoverBoard();
    }
}

void MainWindow::ShowTime(bool drawn) {
    // Nothing on the title screen, whose picture has no board.
    if (!clockShown_ || game().phase() == Phase::NoBoard || game().hasEnded()) {
        clockSeconds_ = -1;
        return;
    }
    const int seconds = static_cast<int>(session_.playSeconds());
    if (!drawn && seconds == clockSeconds_) return;
    clockSeconds_ = seconds;
    if (session_.paused()) {
        // Behind the cover only the clock's own place is shown.
        DrawClock(pictures_.boardPicture,
                  {ClockArea(game().lastRow()).x, ClockArea(game().lastRow()).y},
                  pictures_.spriteSheet, seconds);
        CoverBoard();
        return;
    }
    ShowClock(pictures_, game().position(), game().selection(), game().turnAngle(), seconds);
}

void MainWindow::SetPaused(bool on) {
    if (on == session_.paused() || game().hasEnded()) return;
    if (on) {
        if (!session_.isTimed()) return;
        // The swing ends now rather than behind the cover, where its frames
        // would show the group.
        while (game().isAnimating()) session_.NextFrame();
        session_.SetPaused(true);
        if (!session_.paused()) return;
        ShowTime(true);
        CoverBoard();
    } else {
        session_.SetPaused(false);
        session_.Redraw();
        ShowTime(true);
        pictures_.PaintWindow(game().selection(), game().lastRow());
    }
    for (std::size_t i = 0; i < kCommandCount; ++i)
        if (const auto c = static_cast<Command>(i); c != Command::Pause && !ActsBesideBoard(c))
            action(c)->setEnabled(!on);
    if (!on) EnableCommands();
}

void MainWindow::CoverBoard() {
    Surface& window = pictures_.window;
    window.Fill(WorkspaceColour());
    const Point counter = CounterOrigin(game().lastRow());
    Blit(window, counter.x, counter.y, kCounterWidth, kCounterHeight, pictures_.boardPicture,
         counter.x, counter.y, RasterOp::Copy);
    if (clockSeconds_ >= 0) {
        const Rect clock = ClockArea(game().lastRow());
        Blit(window, clock.x, clock.y, clock.w, clock.h, pictures_.boardPicture, clock.x, clock.y,
             RasterOp::Copy);
    }
}

void MainWindow::FollowActivation() {
    if (game().hasEnded()) return;
    const bool away = !isActiveWindow() || isMinimized();
    // A clock in sight stops behind a paused board, so that the board is
    // not studied while the time stands still.
    if (away && clockShown_ && session_.isTimeRunning()) SetPaused(true);
    session_.SetAway(away);
}

void MainWindow::StepSelection(Arrow arrow) {
    // Selected at once rather than left to the motion a placed pointer
    // reports: where the pointer stays put there is none, and on a scaled
    // desktop the report could round into a neighbouring cell.
    if (const std::optional<GroupAddress> to =
            stepper_.Step(arrow, game().selection(), zoom_, game().lastRow()))
        session_.Select(*to);
}

void MainWindow::SelectUnderPointer() {
    if (const std::optional<QPointF> at = stepper_.Resting(zoom_)) PointerMovedTo(*at);
}

// --- Input -----------------------------------------------------------------

void MainWindow::PointerMovedTo(QPointF client) {
    if (!std::isfinite(client.x()) || !std::isfinite(client.y()) || session_.paused()) return;
    session_.Select(PointerCell(client.x(), client.y(), game().lastRow()));
}

void MainWindow::ButtonPressed(Qt::MouseButton button) {
    if (session_.paused()) {
        SetPaused(false);
        return;
    }
    // A new player pressing the solved board is told how to get a puzzle
    // rather than met with nothing.
    if (session_.Press(button == Qt::RightButton)) TellHowToDeal();
}

void MainWindow::TellHowToDeal() {
    // The menu's own captions, whatever the language, without their access
    // keys: "Game(&G)" and "&Game" alike become "Game".
    const auto caption = [](QString text) {
        text.remove(QRegularExpression(u"\\(&.\\)"_s));
        return text.remove(u'&');
    };
    const QString note =
        QCoreApplication::translate("MainWindow", "Backspace か %1 → %2 で問題を配ります")
            .arg(caption(gameMenu_->title()), caption(action(Command::Shuffle)->text()));
    QToolTip::showText(QCursor::pos(), note, board_, {}, kNoteMs);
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
        SetPaused(false);
        return;
    }
    if (press.qtKey == Qt::Key_Escape && fullScreen_) {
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
    if (QWindow* native = windowHandle())
        connect(native, &QWindow::screenChanged, this, &MainWindow::FitToScreen,
                Qt::UniqueConnection);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The layout has given the board widget its new size already.
    if (fullScreen_) FillScreen();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)
        FollowActivation();
    if (event->type() != QEvent::WindowStateChange || game().hasEnded()) return;
    // The window manager's own maximise and full screen are the game's full
    // screen; its leaving full screen is the game's too. Queued: the window
    // is not to change its state again from within the change.
    const Qt::WindowStates state = windowState();
    const bool wanted = state.testAnyFlags(Qt::WindowMaximized | Qt::WindowFullScreen);
    if (wanted != fullScreen_)
        QMetaObject::invokeMethod(
            this,
            [this, wanted] {
                if (wanted != fullScreen_ && !game().hasEnded()) SetFullScreen(wanted);
            },
            Qt::QueuedConnection);
}

void MainWindow::FitToScreen() {
    if (game().hasEnded() || fullScreen_) return;
    // As at start-up: the zoom last chosen, as far as the screen has room for
    // it, so a screen that grows again gets it back.
    // Applied even at the same zoom: a screen of another ratio has another
    // block size.
    ApplyZoom(std::min(chosenZoom_, LargestZoom()));
    KeepOnScreen(this, frameGeometry());
}

// --- Zoom --------------------------------------------------------------------

void MainWindow::ApplyZoom(int z) {
    zoom_ = z;
    const double ratio = devicePixelRatioF();
    // As wide as the menu bar needs to show every title (at a fractional
    // ratio 1x is narrower than the titles), the board centred, the rest
    // black; otherwise just the zoomed board.
    const int width = std::max(zoom::Logical(kClientWidth, z, ratio), MenuBarWidth());
    const int height = zoom::Logical(kClientHeight, z, ratio);
    board_->setFixedSize(width, height);
    presenter_.SetZoom(z, ratio);
    const int barHeight = menuBar()->heightForWidth(width);
    setFixedSize(width, (barHeight > 0 ? barHeight : menuBar()->sizeHint().height()) + height);
}

int MainWindow::MenuBarWidth() const {
    // The bar lays its titles out one after the other whatever its own width
    // and only then hides those past its edge; the last one's far edge, the
    // bar's margin and its panel's frame after it, is the width that hides
    // none.
    const QMenuBar* bar = menuBar();
    const QStyle* style = bar->style();
    int extent = 0;
    for (QAction* a : bar->actions()) {
        const QRect g = bar->actionGeometry(a);
        if (g.isEmpty()) continue;
        extent = std::max(extent, bar->isRightToLeft() ? bar->width() - g.left() : g.right() + 1);
    }
    return extent + style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar) +
           style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar) +
           2 * style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
}

void MainWindow::SetFullScreen(bool on) {
    if (on == fullScreen_ || game().hasEnded()) return;
    fullScreen_ = on;
    action(Command::FullScreen)->setChecked(on);
    // The screen decides the zoom meanwhile.
    for (Command c : {Command::ZoomIn, Command::ZoomOut, Command::ZoomReset})
        action(c)->setEnabled(!on);
    if (on) {
        windowedZoom_ = zoom_;
        windowedPlace_ = geometry().topLeft();
        // Sized by the screen from here on.
        board_->setMinimumSize(0, 0);
        board_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showFullScreen();
        FillScreen();
    } else {
        showNormal();
        ApplyZoom(windowedZoom_);
        // The client area where it was, as the window manager frames it
        // again (Qt's own restore puts the frame's corner where the screen's
        // was); a compositor places it anew by itself.
        if (ClientPlacesWindows()) setGeometry(QRect(windowedPlace_, size()));
    }
    // The pointer rests where it was while the board moved under it.
    SelectUnderPointer();
}

void MainWindow::FillScreen() {
    const double ratio = board_->devicePixelRatioF();
    zoom_ = zoom::Filling(static_cast<int>(board_->width() * ratio + 1e-6),
                          static_cast<int>(board_->height() * ratio + 1e-6), ratio);
    presenter_.SetZoom(zoom_, ratio);
    board_->update();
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
    if (fullScreen_) return;
    const int z = zoom::After(step, zoom_, LargestZoom());
    if (z == zoom_) return;
    const QRect before = frameGeometry();
    const QSize chrome = before.size() - size();
    ApplyZoom(z);
    chosenZoom_ = z;
    // A store that cannot be written costs the setting, not the zoom.
    WriteZoom(settings_, z);
    // Not while the completion message is open: hiding its window could take
    // the message along.
    KeepCentre(this, before, chrome, !game().isCompletionOpen());
    // The pointer stayed where it was while the board moved under it: the
    // selection follows it as if it had moved. (Where the pointer cannot be
    // placed the selection stays with the place the keys stepped it to, in
    // client pixels, which the zoom leaves as they are.)
    if (isVisible() && stepper_.placeable())
        PointerMovedTo(ToClient(QPointF(board_->mapFromGlobal(QCursor::pos()))));
}

QPointF MainWindow::ToClient(QPointF logical) const {
    const double ratio = board_->devicePixelRatioF();
    const QPoint origin = presenter_.Origin();
    return {zoom::ToClient(logical.x(), zoom_, ratio, origin.x()),
            zoom::ToClient(logical.y(), zoom_, ratio, origin.y())};
}

}  // namespace vuvoza
