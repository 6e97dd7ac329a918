// One game on a Desktop, driven and checked the way the X11 end-to-end test
// does it: the client area found by the title logo, every picture compared
// exactly with one composed by the drawing layer from the sprite sheet and
// this test's own model of the board (tests/e2e/solver.h).
//
// Its checks report through GoogleTest; the void ones may end the calling
// test's step with a fatal failure (wrap them in ASSERT_NO_FATAL_FAILURE).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "render/surface.h"
#include "tests/e2e/desktop.h"
#include "tests/e2e/solver.h"
#include "tests/e2e/x_session.h"

namespace vuvoza::e2e {

// Generous: the game may be the sanitizer build on a loaded machine.
inline constexpr std::chrono::seconds kPatience{20};

// A point inside the pointer cell of (slot, row) on a board whose last row is
// lastRow, away from the cell's edges.
Point PointerCell(int slot, int row, int lastRow);

class Play {
public:
    // sheet: the game's sprite sheet. home: an empty directory for the
    // game's home and settings; failure pictures are saved there too.
    Play(Desktop& desktop, const Surface& sheet, std::filesystem::path home);

    // Starts the game and waits for its title screen (exactly one title logo
    // on the screen), which fixes where the client area is.
    void Start();
    // Starts the game without looking for it: for a window that opens
    // zoomed, whose title logo is no longer the 1x one.
    void Launch();
    // Finds the client area again by the title logo, for a window that has
    // moved since (a window manager re-centring it once framed).
    void Locate();
    Process& process() { return game_; }
    std::filesystem::path SettingsFile() const;
    std::string Settings() const;  // the settings file's text, empty if absent
    // Waits until the settings file holds `text`: the game writes it on a
    // worker thread, a moment after the change that asks for it.
    bool SettingsHold(const std::string& text) const;

    Point origin() const { return origin_; }
    Point OnScreen(Point client) const { return {origin_.x + client.x, origin_.y + client.y}; }
    Surface Client();

    Surface ExpectedTitle() const;
    // The client area with `board` dealt, the counter at `moves`, and `sel`
    // lifted at rest.
    Surface Expected(const BoardCells& board, int lastRow, int moves,
                     std::optional<GroupAddress> sel = std::nullopt) const;
    // Waits until the client area shows `want`; on failure saves both
    // pictures and says where they first differ.
    void ExpectClient(const Surface& want, const std::string& what);
    // Waits for a freshly dealt board (counter 0, nothing lifted) and reads it.
    BoardCells ReadDealtBoard(int lastRow);

    // Waits until a window titled `title` is shown (or, with shown false, is
    // gone); false if that did not happen in time.
    bool WaitWindow(const std::string& title, bool shown = true);

    // The scenarios' opening, from the title screen: the 4 key shows the
    // solved 4-row board and Backspace deals it: *board is the dealt board,
    // read. The pointer stays where it is, which must not be over the board.
    void DealFourRows(BoardCells& board);
    // Backspace on a shown 4-row board, again while two turns or fewer solve
    // the deal: the classic shuffle lands that near home every few hundred
    // deals, and a scenario's own few turns would then meet the completion
    // message. *board is the last deal, read; the pointer as above.
    void ShuffleFourRows(BoardCells& board);

    // Turns `group` by the pointer (button 1 or 3) after pointing at it, and
    // checks the lifted group in its new arrangement. Keeps board and moves.
    void TurnByButton(BoardCells& board, int lastRow, int& moves, GroupAddress group,
                      bool clockwise);
    // Solves a 4-row `board` with the pointer, checking every turn but the
    // last, whose end the completion message interrupts.
    void SolveByPointer(BoardCells& board, int& moves);
    // The About dialog opened by its access key and closed with Escape
    // (whileOpen runs in between, with the dialog shown), then the size key
    // of lastRow + 1 rows: the solved board of that size is shown and stored.
    void AboutThenSize(int lastRow, const std::function<void()>& whileOpen = {});

private:
    Desktop& desktop_;
    const Surface& sheet_;
    std::filesystem::path home_;
    Process game_;
    Point origin_{};
    Pixel background_ = 0;
    int failures_ = 0;
};

}  // namespace vuvoza::e2e
