// A display server the game runs on in an end-to-end test, seen as a player
// sees it: the whole screen, a keyboard, a pointer, and the titles of the
// windows it shows. One implementation per platform (X11 under a window
// manager, a Wayland compositor), so one scenario helper drives either.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "render/pictures.h"
#include "render/surface.h"

namespace vuvoza::e2e {

class Desktop {
public:
    virtual ~Desktop() = default;

    // Whether the server and its helpers started; why not, if they did not.
    virtual bool ok() const = 0;
    virtual std::string problem() const = 0;

    // The whole screen, 0x00RRGGBB.
    virtual Surface GrabAll() = 0;
    // Blank-separated key names as X spells them ("Delete", "Next", "4"),
    // "alt+g" for a key with a modifier, to the window that has the focus.
    virtual bool Keys(const std::string& keys) = 0;
    // The pointer to screen position p; a button click, 1 left, 3 right.
    virtual bool MoveTo(Point p) = 0;
    virtual bool Click(int button) = 0;
    // The titles of the top-level windows shown now, in any order.
    virtual std::vector<std::string> WindowTitles() = 0;
    // Whether the window titled `title` has the keyboard now: keys typed
    // before the focus came back after a dialog reach no one.
    virtual bool Focused(const std::string& title) = 0;
    // What the game's environment needs to open its window here.
    virtual std::map<std::string, std::string> GameEnvironment() const = 0;
};

}  // namespace vuvoza::e2e
