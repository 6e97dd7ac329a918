#include "ui/frmmain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "about/frmAbout.h"
#include "assets/assets.h"
#include "ui/keys.h"
#include "ui/settings.h"

namespace vuvoza {

// The client area: the only focusable widget of the window, so every key
// reaches the game, and the one place pointer events are read in client
// pixels. It keeps no picture; painting and input go straight to frmMain.
class ClientArea final : public QWidget {
public:
    explicit ClientArea(frmMain* owner) : QWidget(owner), owner_(owner) {
        setFixedSize(kClientWidth, kClientHeight);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // Everything is painted from the game's pictures.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    bool event(QEvent* e) override {
        // Tab and Backtab would otherwise move the focus (or go nowhere) before
        // keyPressEvent saw them; to the game they are keys like any other.
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                keyPressEvent(k);
                return true;
            }
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent* e) override { owner_->PaintClient(e); }

    void mouseMoveEvent(QMouseEvent* e) override {
        owner_->steppedPointer_.reset();
        const QPointF p = e->position();
        owner_->Form_MouseMove(ButtonsOf(e->buttons()), ShiftOf(e->modifiers()),
                               static_cast<float>(p.x()), static_cast<float>(p.y()));
    }

    void mousePressEvent(QMouseEvent* e) override {
        const std::int16_t button = ButtonsOf(e->button());
        if (button == 0) return;  // side buttons and the like mean nothing here
        const QPointF p = e->position();
        owner_->Form_MouseDown(button, ShiftOf(e->modifiers()), static_cast<float>(p.x()),
                               static_cast<float>(p.y()));
    }

    // Qt reports the second press of a double click only here. QWidget's own
    // version would pass it on to mousePressEvent as well, and that press
    // would turn the group a second time.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (ButtonsOf(e->button()) != 0) owner_->Form_DblClick();
    }

    void keyPressEvent(QKeyEvent* e) override {
        std::int16_t code = KeyCodeOf(*e);
        owner_->Form_KeyDown(code, ShiftOf(e->modifiers()));
    }

private:
    static std::int16_t ButtonsOf(Qt::MouseButtons b) {
        return static_cast<std::int16_t>((b.testFlag(Qt::LeftButton) ? 1 : 0) |
                                         (b.testFlag(Qt::RightButton) ? 2 : 0) |
                                         (b.testFlag(Qt::MiddleButton) ? 4 : 0));
    }

    // 1 Shift, 2 Ctrl, 4 Alt: passed on for completeness, the handlers ignore it.
    static std::int16_t ShiftOf(Qt::KeyboardModifiers m) {
        return static_cast<std::int16_t>((m.testFlag(Qt::ShiftModifier) ? 1 : 0) |
                                         (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
                                         (m.testFlag(Qt::AltModifier) ? 4 : 0));
    }

    frmMain* owner_;
};

namespace {

// The workspace colour behind the board. Qt paints the area behind MDI
// windows with the palette's Dark role, its counterpart of the system colour
// the game was designed with; taken at run time so it follows the desktop.
Pixel WorkspaceColour() {
    return QApplication::palette().color(QPalette::Dark).rgb() & 0xFFFFFFu;
}

// floor toward minus infinity, then into 16 bits without overflow: the
// pointer can be far outside the window while a button holds it captured.
std::int16_t FloorTo16(double v) {
    return static_cast<std::int16_t>(std::clamp(std::floor(v), -32768.0, 32767.0));
}

}  // namespace

frmMain::frmMain(Surface sheet, QWidget* parent)
    : QMainWindow(parent),
      pictures_(std::move(sheet), WorkspaceColour()),
      client_(new ClientArea(this)),
      platform_(client_),
      host_(game_, pictures_, platform_) {
    setWindowTitle(QStringLiteral("Vuvoza"));
    setWindowIcon(WindowIcon());
    // A fixed frame with minimise and close but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setCentralWidget(client_);
    client_->setFocus();
    BuildMenus();
    // The menu bar's width must not widen the window past the client area:
    // without a fixed size the window came out 200 px wide.
    const int barHeight = menuBar()->heightForWidth(kClientWidth);
    setFixedSize(kClientWidth,
                 (barHeight > 0 ? barHeight : menuBar()->sizeHint().height()) + kClientHeight);

    frame_ = QImage(kClientWidth, kClientHeight, QImage::Format_RGB32);
    frame_.fill(Qt::black);
    pictures_.window.onChange = [this](const Rect& r) { OnWindowChange(r); };
    pointerPlaceable_ = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));

    Form_Load();
    CentreOnScreen();
}

frmMain::~frmMain() {
    pictures_.window.onChange = nullptr;
    platform_.Close();
}

QWidget* frmMain::client() const {
    return client_;
}

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    mnMnu_ = bar->addMenu(QStringLiteral("Game(&G)"));
    mnSfl_ = mnMnu_->addAction(QStringLiteral("Shuffle(&S)"));
    mnMnu_->addSeparator();
    mnQit_ = mnMnu_->addAction(QStringLiteral("Quit(&Q)"));
    // A menu's aboutToShow comes before it drops down, by mouse and by Alt
    // with its access key alike.
    connect(mnMnu_, &QMenu::aboutToShow, this, &frmMain::Mn_mnu_Click);
    connect(mnSfl_, &QAction::triggered, this, &frmMain::Mn_sfl_Click);
    connect(mnQit_, &QAction::triggered, this, &frmMain::Mn_qit_Click);

    mnLay_ = bar->addMenu(QStringLiteral("Layers(&L)"));
    connect(mnLay_, &QMenu::aboutToShow, this, &frmMain::Mn_lay_Click);
    // Not an exclusive group: Qt's styles draw radio dots for those, and the
    // menu shows check marks. Mn_lvl_Click keeps exactly one item checked.
    mnLvlGroup_ = new QActionGroup(this);
    mnLvlGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (int i = 0; i < 4; ++i) {
        QAction* item = mnLay_->addAction(QString::number(i + 4));
        item->setCheckable(true);
        mnLvlGroup_->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, i] { Mn_lvl_Click(static_cast<std::int16_t>(i)); });
        mnLvl_[static_cast<std::size_t>(i)] = item;
    }

    // A bare command on the bar, with no drop-down.
    mnVer_ = bar->addAction(QStringLiteral("(&?)"));
    connect(mnVer_, &QAction::triggered, this, &frmMain::Mn_ver_Click);
}

void frmMain::CheckLayersItem() {
    for (int i = 0; i < 4; ++i)
        mnLvl_[static_cast<std::size_t>(i)]->setChecked(i == game_.lastRow - kMinLastRow);
}

// --- Start-up and shutdown -------------------------------------------------

void frmMain::Form_Load() {
    platform_.SeedFromClock();
    pictures_.DrawTitle();
    game_.lastRow = ReadLayers().value_or(kMaxLastRow);
    CheckLayersItem();
    game_.shufflePending = kFalse;
    game_.phase = NoBoard;
}

void frmMain::Form_Unload(Flag& Cancel) {
    Cancel = kFalse;
    if (unloaded_) return;
    unloaded_ = true;
    platform_.Close();
    emit unloaded();
}

void frmMain::closeEvent(QCloseEvent* event) {
    Flag cancel = kFalse;
    Form_Unload(cancel);
    event->accept();
}

// --- Menus -----------------------------------------------------------------

void frmMain::Mn_mnu_Click() {
    if (game_.phase == NoBoard) game_.NewBoard();
}

void frmMain::Mn_lay_Click() {
    if (game_.phase == NoBoard) game_.NewBoard();
}

void frmMain::Mn_sfl_Click() {
    game_.Shuffle();
}

void frmMain::Mn_qit_Click() {
    close();
}

void frmMain::Mn_lvl_Click(std::int16_t Index) {
    if (Index < 0 || Index > kMaxLastRow - kMinLastRow) return;
    if (Index == game_.lastRow - kMinLastRow) {
        // Choosing the checked item toggled it off on its way here.
        CheckLayersItem();
        return;
    }
    game_.lastRow = static_cast<std::int16_t>(Index + kMinLastRow);
    CheckLayersItem();
    // A store that cannot be written costs the setting, not the game.
    WriteLayers(game_.lastRow);
    game_.NewBoard();
}

void frmMain::Mn_ver_Click() {
    frmAbout::Open(windowIcon());
}

// --- Painting --------------------------------------------------------------

void frmMain::Form_Paint() {
    host_.Form_Paint();
}

void frmMain::OnWindowChange(const Rect& r) {
    // Only the changed rectangle is converted: the game's pixels carry no
    // alpha, the screen's image wants it opaque.
    for (int y = r.y; y < r.y + r.h; ++y) {
        const Pixel* from = pictures_.window.row(y) + r.x;
        auto* to = reinterpret_cast<QRgb*>(frame_.scanLine(y)) + r.x;
        for (int x = 0; x < r.w; ++x) to[x] = 0xFF000000u | from[x];
    }
    const QRect changed(r.x, r.y, r.w, r.h);
    if (painting_) {
        changedWhilePainting_ += changed;
        return;
    }
    ownDirty_ += changed;
    client_->update(changed);
}

void frmMain::PaintClient(QPaintEvent* event) {
    const QRegion asked = event->region();
    // A paint the platform asked for on its own (the window was exposed) is
    // answered by Form_Paint, as the window keeps no picture of its own.
    if (!(asked - ownDirty_).isEmpty()) {
        painting_ = true;
        Form_Paint();
        painting_ = false;
    }
    ownDirty_ -= asked;

    QPainter painter(client_);
    // No SmoothPixmapTransform: on a scaled desktop the picture is enlarged
    // nearest-neighbour and stays crisp.
    for (const QRect& r : asked) painter.drawImage(r, frame_, r);
    painter.end();

    const QRegion rest = changedWhilePainting_ - asked;
    changedWhilePainting_ = QRegion();
    if (!rest.isEmpty()) {
        ownDirty_ += rest;
        client_->update(rest);
    }
}

// --- Placement -------------------------------------------------------------

void frmMain::CentreOnScreen() {
    const QScreen* s = screen();
    if (!s) return;
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
}

void frmMain::RecentreOnceFramed() {
    // Before the window manager has framed the window its frame is unknown,
    // and the first centring is off by the frame's size.
    if (framed_ || frameGeometry().size() == geometry().size()) return;
    framed_ = true;
    CentreOnScreen();
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    client_->setFocus();
    QTimer::singleShot(0, this, &frmMain::RecentreOnceFramed);
}

void frmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    RecentreOnceFramed();
}

// --- Pointer and keys ------------------------------------------------------

void frmMain::Form_MouseMove(std::int16_t Button, std::int16_t Shift, float MX, float MY) {
    static_cast<void>(Button);
    static_cast<void>(Shift);
    Game& g = game_;
    if (g.phase == NoBoard || g.inPlaceCount == kCells) return;
    if (!std::isfinite(MX) || !std::isfinite(MY)) return;

    const std::int16_t row = FloorTo16((static_cast<double>(MY) + 9.0 * g.lastRow - 74.0) / 18.0);
    std::int16_t slot = FloorTo16((static_cast<double>(MX) + 12.0 * row - 98.0) / 12.0);
    if (!g.IsValid(slot, row)) slot = -1;
    if (slot == g.selSlot && row == g.selRow) return;

    if (g.selSlot >= 0) host_.LiftGroup(kTrue);
    g.selSlot = slot;
    g.selRow = row;
    g.turnAngle = 0.0f;
    if (slot >= 0) {
        const Point origin = GroupViewOrigin(slot, row, g.lastRow);
        g.groupViewX = static_cast<std::int16_t>(origin.x);
        g.groupViewY = static_cast<std::int16_t>(origin.y);
        host_.LiftGroup(kFalse);
        platform_.SetCrosshairPointer();
    } else {
        platform_.SetDefaultPointer();
    }
}

void frmMain::Form_MouseDown(std::int16_t Button, std::int16_t Shift, float MX, float MY) {
    static_cast<void>(Shift);
    static_cast<void>(MX);
    static_cast<void>(MY);
    if (game_.phase == NoBoard) {
        game_.NewBoard();
        return;
    }
    if (game_.selSlot < 0) return;
    game_.turnClockwise = Button == 2 ? kTrue : kFalse;
    game_.TurnGroup();
}

void frmMain::Form_DblClick() {
    if (game_.phase == NoBoard || game_.selSlot < 0) return;
    game_.TurnGroup();
}

void frmMain::Form_KeyDown(std::int16_t& KeyCode, std::int16_t Shift) {
    static_cast<void>(Shift);
    const std::int16_t code = KeyCode;
    if (code >= key::kMain4 && code <= key::kMain4 + 3) {
        Mn_lvl_Click(static_cast<std::int16_t>(code - key::kMain4));
        return;
    }
    if (code >= key::kPad4 && code <= key::kPad4 + 3) {
        Mn_lvl_Click(static_cast<std::int16_t>(code - key::kPad4));
        return;
    }
    if (code == key::kBackspace) {
        game_.Shuffle();
        return;
    }
    if (game_.phase == NoBoard) game_.NewBoard();
    if (code == key::kDelete && game_.selSlot >= 0) {
        game_.turnClockwise = kFalse;
        game_.TurnGroup();
        return;
    }
    if (code == key::kPageDown && game_.selSlot >= 0) {
        game_.turnClockwise = kTrue;
        game_.TurnGroup();
        return;
    }
    StepPointer(code);
}

void frmMain::StepPointer(std::int16_t keyCode) {
    const PointerStep step = StepFor(keyCode);
    if (pointerPlaceable_) {
        // The placed pointer comes back as an ordinary movement, and the
        // selection follows from Form_MouseMove like any other.
        QCursor::setPos(QCursor::pos() + QPoint(step.dx, step.dy));
        return;
    }
    // Wayland lets no client place the pointer: hand the stepped position to
    // the selection directly, and step on from there next time.
    const QPointF from = steppedPointer_.value_or(QPointF(client_->mapFromGlobal(QCursor::pos())));
    const QPointF to = from + QPointF(step.dx, step.dy);
    steppedPointer_ = to;
    Form_MouseMove(0, 0, static_cast<float>(to.x()), static_cast<float>(to.y()));
}

}  // namespace vuvoza
