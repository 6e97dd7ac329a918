// What the play layer asks of whoever works out hints: the solver, run off the
// interface thread by the window's adapter (ui/hint_worker.h), or in a Web
// Worker in the browser. The play layer decides when to ask and whether an
// answer still applies; a service only computes.
#pragma once

#include <functional>
#include <optional>

#include "game/board.h"
#include "game/position.h"

namespace vuvoza {

class HintService {
public:
    virtual ~HintService() = default;

    // The size's tables are wanted soon (rows 4..7): read from the player's
    // cache, or built there in the background at the lowest priority, unless
    // ready or on their way. The caller decides when: the first time a
    // scrambled deal of the size is shown, or at the first hint. Returns at
    // once.
    virtual void Prepare(int rows) = 0;
    // The next turn of a way home from p, worked out in the background with
    // whatever tables are built by then; `answer` is called later on the
    // interface thread with the turn, or nothing where none was found. A
    // request not yet started may be dropped for a newer one, whose answer
    // alone comes; after the service is destroyed none comes. Returns at once.
    using Answer = std::function<void(std::optional<GroupTurn>)>;
    virtual void Request(const Position& p, Answer answer) = 0;
};

}  // namespace vuvoza
