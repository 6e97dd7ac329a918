// What the play layer asks of whoever prepares deals of the kinds that need
// the solver (every kind but the classic shuffle, and the deal of a code): run
// off the interface thread by the window's adapter (ui/deal_worker.h). The
// play layer decides when to ask and what an answer is for; a service only
// computes.
#pragma once

#include <functional>
#include <optional>

#include "game/deal_code.h"
#include "game/deal_kind.h"
#include "game/position.h"

namespace vuvoza {

// The shortest way home of a deal as far as it is known.
struct KnownShortest {
    int turns = 0;
    // Proved the shortest by an exact search (4 and 5 rows); else the best
    // way found.
    bool exact = false;
    friend bool operator==(const KnownShortest&, const KnownShortest&) = default;
};

class DealService {
public:
    virtual ~DealService() = default;

    // A whole deal, never half made: its board at counter 0 with turns that
    // lead to it from the solved board, and its shortest way if known.
    struct Ready {
        Position position;
        std::optional<KnownShortest> shortest;
    };
    using Answer = std::function<void(Ready)>;
    // A deal of DealtKind(kind, lastRow) on lastRow + 1 rows, drawn from
    // `seed`, prepared in the background; `answer` is called later on the
    // interface thread. A newer Prepare or PrepareCoded replaces one not
    // answered yet, whose answer never comes; nor does any after Cancel or
    // once the service is destroyed. Returns at once.
    virtual void Prepare(DealKind kind, int lastRow, double seed, Answer answer) = 0;
    // The deal of a decoded code, likewise.
    virtual void PrepareCoded(const CodedDeal& coded, Answer answer) = 0;
    // Drops the deal on its way, if any.
    virtual void Cancel() = 0;

    // The shortest way home from `dealt` (a board at counter 0 whose turns
    // lead to it), worked out in the background; `answer` comes later on the
    // interface thread, with nothing where none is known. Requests run one
    // after another and are all answered. Returns at once.
    using ShortestAnswer = std::function<void(std::optional<KnownShortest>)>;
    virtual void FindShortest(const Position& dealt, ShortestAnswer answer) = 0;
};

}  // namespace vuvoza
