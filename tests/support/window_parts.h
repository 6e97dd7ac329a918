// The game window's parts and input handlers, for the tests, the monkey and
// the benchmarks that drive the real window the way the platform does. The
// window keeps them to itself; this is its one friend, so that the product's
// header carries nothing for tests alone.
//
//   Parts(w).ButtonPressed(Qt::LeftButton);
//   EXPECT_EQ(Parts(w).game().position().moveCount, 1);
#pragma once

#include <QAction>
#include <QMenu>
#include <QPointF>
#include <memory>

#include "ui/main_window.h"

namespace vuvoza::testing {

class WindowParts {
public:
    explicit WindowParts(MainWindow& w) : w_(w) {}

    // Input, as the board widget reports it.
    void PointerMovedTo(QPointF client) { w_.PointerMovedTo(client); }
    void ButtonPressed(Qt::MouseButton button) { w_.ButtonPressed(button); }
    void DoubleClicked(Qt::MouseButton button) { w_.DoubleClicked(button); }
    void KeyPressed(const KeyPress& press) { w_.KeyPressed(press); }

    // The commands' verbs, without going through a menu.
    void PlayCodeText(const QString& text) { w_.dealCommands_.PlayCodeText(text); }
    void Zoom(zoom::Step step) { w_.Zoom(step); }
    void SetFullScreen(bool on) { w_.SetFullScreen(on); }
    // Where the system pointer cannot be placed (Wayland), a pointer step goes
    // to the selection directly. The window decides it from the platform's
    // name; set here, both ways can be tested on any platform.
    void SetPointerPlaceable(bool placeable) {
        w_.stepper_.SetPlaceable(placeable);
        w_.board_->SetEntryIsMovement(!placeable);
    }

    // The parts.
    const Game& game() const { return w_.session_.game(); }
    Session& session() { return w_.session_; }
    Pictures& pictures() { return w_.pictures_; }
    QtPlatform& platform() { return w_.platform_; }
    BoardWidget* board() const { return w_.board_; }
    CommandTable& commands() { return w_.commands_; }
    QAction* action(Command c) const { return w_.commands_.action(c); }
    QMenu* gameMenu() const { return w_.gameMenu_; }
    QMenu* layersMenu() const { return w_.layersMenu_; }
    // Game -> Deal: classic, any, then the distances 1 to 13.
    QMenu* dealMenu() const { return w_.dealCommands_.menu(); }
    SettingsStore& settings() { return w_.settings_; }
    const History& history() const { return w_.history_; }
    int zoom() const { return w_.windowZoom_.zoom(); }
    bool fullScreen() const { return w_.windowZoom_.fullScreen(); }
    bool paused() const { return w_.session_.paused(); }
    bool clockShown() const { return w_.clock_.shown(); }

private:
    MainWindow& w_;
};

}  // namespace vuvoza::testing

namespace vuvoza {

// The window's parts, whatever holds the window; found by argument-dependent
// lookup wherever a MainWindow is at hand. A test that only looks gets them
// of a const window too: looking changes nothing.
inline testing::WindowParts Parts(MainWindow& w) {
    return testing::WindowParts(w);
}
inline testing::WindowParts Parts(const MainWindow& w) {
    return testing::WindowParts(const_cast<MainWindow&>(w));
}
inline testing::WindowParts Parts(const std::unique_ptr<MainWindow>& w) {
    return testing::WindowParts(*w);
}

}  // namespace vuvoza
