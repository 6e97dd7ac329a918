// The page's side of the module: the play layer behind the page's canvas,
// menus and dialogs. Input comes in through the vz_ functions, the pictures
// and everything else the page shows go out through the js_ hooks, which
// page.js fills in. Nothing here waits: the frame clock, the store and the
// hint worker all live on the page.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "play/session.h"
#include "render/arrow_steps.h"
#include "render/layout.h"
#include "render/pictures.h"
#include "store/records.h"
#include "tools/artwork.h"
#include "web/web_page.h"

// clang-format off
EM_JS(void, js_present, (int x, int y, int w, int h), { Module.page.present(x, y, w, h); });
EM_JS(void, js_pointer, (int crosshair), { Module.page.pointerShape(crosshair); });
EM_JS(void, js_completion, (), { Module.page.completion(); });
EM_JS(void, js_timer, (int running), { Module.page.frameTimer(running); });
EM_JS(void, js_store_set, (const char* key, const char* value),
      { Module.page.storeSet(UTF8ToString(key), UTF8ToString(value)); });
EM_JS(void, js_store_remove, (const char* key), { Module.page.storeRemove(UTF8ToString(key)); });
EM_JS(void, js_hint_prepare, (int rows), { Module.page.hintPrepare(rows); });
EM_JS(void, js_hint_request, (const std::int32_t* words, int count),
      { Module.page.hintRequest(HEAP32.slice(words >> 2, (words >> 2) + count)); });
EM_JS(void, js_changed, (int board, int rows, int commands, int solved),
      { Module.page.changed(board, rows, commands, solved); });
EM_JS(char*, js_today, (), {
    const d = new Date();
    const text = d.getFullYear().toString().padStart(4, "0") + "-" +
                 (d.getMonth() + 1).toString().padStart(2, "0") + "-" +
                 d.getDate().toString().padStart(2, "0");
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
EM_JS(void, js_say, (const char* line), { console.warn("vuvoza: " + UTF8ToString(line)); });
// clang-format on

namespace vuvoza::web {
namespace {

class PagePlatform final : public Platform {
public:
    explicit PagePlatform(std::uint64_t seed) : chance_(seed) {}
    void SetDefaultPointer() override { js_pointer(0); }
    void SetCrosshairPointer() override { js_pointer(1); }
    void ShowCompletionMessage() override { js_completion(); }
    void StartFrameTimer() override { js_timer(1); }
    void StopFrameTimer() override { js_timer(0); }
    double RandomValue() override { return chance_.Next(); }

private:
    Chance chance_;
};

// The values of the page's one localStorage entry, which the page reads
// before the session starts and writes whole after every change.
class PageStore final : public Store {
public:
    std::optional<std::string> Value(std::string_view key) const override {
        const auto it = values_.find(std::string(key));
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    bool Set(std::string_view key, std::string_view value) override {
        const std::string k(key), v(value);
        values_[k] = v;
        js_store_set(k.c_str(), v.c_str());
        return true;
    }
    bool Remove(std::string_view key) override {
        const std::string k(key);
        values_.erase(k);
        js_store_remove(k.c_str());
        return true;
    }
    bool Update(std::string_view key, Rule rule) override {
        // One page at a time has the entry: what it holds is what it wrote.
        if (const std::optional<std::string> next = rule(Value(key))) return Set(key, *next);
        return true;
    }
    // A value read back from the page's entry, without writing it again.
    void Put(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

private:
    std::map<std::string, std::string> values_;
};

// Hints are worked out in the page's worker; one request is outstanding at a
// time, and a newer one takes the place of an older one's answer.
class WorkerHints final : public HintService {
public:
    void Prepare(int rows) override { js_hint_prepare(rows); }
    void Request(const Position& p, Answer answer) override {
        answer_ = std::move(answer);
        std::vector<std::int32_t> words;
        words.reserve(2 + kRows * kRows + 3 * p.turns.size());
        words.push_back(p.lastRow);
        for (const auto& row : p.cells)
            for (const TileNumber v : row) words.push_back(v);
        words.push_back(static_cast<std::int32_t>(p.turns.size()));
        for (const GroupTurn t : p.turns) {
            words.push_back(t.group.slot);
            words.push_back(t.group.row);
            words.push_back(t.clockwise ? 1 : 0);
        }
        js_hint_request(words.data(), static_cast<int>(words.size()));
    }
    void Answered(std::optional<GroupTurn> turn) {
        if (!answer_) return;
        Answer a = std::move(answer_);
        answer_ = nullptr;
        a(turn);
    }

private:
    Answer answer_;
};

struct Page {
    explicit Page(std::uint64_t seed)
        : pictures(artwork::DrawSheetSurface(), kBackground),
          platform(seed),
          rgba(static_cast<std::size_t>(kClientWidth) * kClientHeight * 4, 255) {}

    void Start(std::function<std::string()> today) {
        pictures.window.onChange = [this](const Rect& r) { Present(r); };
        session = std::make_unique<Session>(
            Session::Services{pictures, platform, store, hints, std::move(today),
                              [](const std::string& line) { js_say(line.c_str()); }});
        session->SetListener(
            [](const PlayChanges& c) { js_changed(c.board, c.rows, c.commands, c.solved); });
        Repaint();
    }

    void Present(const Rect& r) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            const Pixel* from = pictures.window.row(y);
            std::uint8_t* to = rgba.data() + (static_cast<std::size_t>(y) * kClientWidth + r.x) * 4;
            for (int x = r.x; x < r.x + r.w; ++x, to += 4) {
                const Pixel p = from[x];
                to[0] = static_cast<std::uint8_t>(p >> 16);
                to[1] = static_cast<std::uint8_t>(p >> 8);
                to[2] = static_cast<std::uint8_t>(p);
            }
        }
        js_present(r.x, r.y, r.w, r.h);
    }

    void Repaint() {
        const Game& g = session->game();
        pictures.PaintWindow(g.selection(), g.lastRow());
    }

    void PointerAt(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        pointer = Point{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
        pointerX = x;
        pointerY = y;
        session->Select(PointerCell(x, y, session->game().lastRow()));
    }

    // A deal selects nothing: the group under a resting pointer is taken at
    // once, as the desktop does, so a key right after a deal turns it.
    void SelectUnderPointer() {
        if (pointer) session->Select(PointerCell(pointerX, pointerY, session->game().lastRow()));
    }

    // The page cannot move the system pointer: a step keeps the game's own
    // pointer on the group it selects.
    void Step(Arrow arrow) {
        const int lastRow = session->game().lastRow();
        std::optional<GroupAddress> from = session->game().selection();
        if (!from && pointer) {
            const GroupAddress cell = PointerCell(pointerX, pointerY, lastRow);
            if (IsValidGroup(cell, lastRow)) from = cell;
        }
        std::optional<GroupAddress> to;
        if (from)
            to = ArrowStep(*from, arrow, lastRow);
        else
            to = pointer ? NearestGroup(pointerX, pointerY, lastRow) : ShuffleEntry(1);
        if (!to) return;
        PlaceOn(*to);
        session->Select(*to);
    }

    void PlaceOn(GroupAddress g) {
        const Point c = PointerCellCentre(g, session->game().lastRow());
        pointer = c;
        pointerX = c.x + 0.5;
        pointerY = c.y + 0.5;
    }

    Pictures pictures;
    PagePlatform platform;
    PageStore store;
    WorkerHints hints;
    std::unique_ptr<Session> session;
    std::vector<std::uint8_t> rgba;
    std::optional<Point> pointer;
    double pointerX = 0, pointerY = 0;
    std::string text;
};

std::unique_ptr<Page> page;

// The commands the page's menus and keys run, by number.
enum class Command {
    Shuffle,
    Undo,
    Redo,
    Hint,
    Size4,
    Size5,
    Size6,
    Size7,
    TurnCounterClockwise,
    TurnClockwise,
    LeaveTitle,
    StepLeft,
    StepUp,
    StepRight,
    StepDown,
    SelectUnderPointer,
};

}  // namespace
}  // namespace vuvoza::web

using vuvoza::web::page;

extern "C" {

// Creates the page's game; the stored values are put in afterwards and the
// session started by vz_start.
EMSCRIPTEN_KEEPALIVE void vz_create(double seedHigh, double seedLow) {
    const auto seed =
        static_cast<std::uint64_t>(seedHigh) << 32 | static_cast<std::uint64_t>(seedLow);
    page = std::make_unique<vuvoza::web::Page>(seed);
}

EMSCRIPTEN_KEEPALIVE void vz_store_put(const char* key, const char* value) {
    page->store.Put(key, value);
}

// Starts the session on the stored values; `today` is the local day a new
// record is dated with, fetched from the page when one is set.
EMSCRIPTEN_KEEPALIVE void vz_start() {
    page->Start([] {
        char* day = js_today();
        std::string text(day);
        free(day);
        return text;
    });
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* vz_pixels() {
    return page->rgba.data();
}

EMSCRIPTEN_KEEPALIVE void vz_repaint() {
    page->Repaint();
}

EMSCRIPTEN_KEEPALIVE void vz_pointer(double x, double y) {
    page->PointerAt(x, y);
}

// The pointer left the board: the selection stays, as the desktop's does.
EMSCRIPTEN_KEEPALIVE void vz_pointer_gone() {
    page->pointer.reset();
}

EMSCRIPTEN_KEEPALIVE void vz_press(int clockwise) {
    page->session->Press(clockwise != 0);
}

// A double click turns by its own button, as a single press does.
EMSCRIPTEN_KEEPALIVE void vz_double(int clockwise) {
    page->session->Turn(clockwise != 0);
}

EMSCRIPTEN_KEEPALIVE void vz_command(int command) {
    using vuvoza::Arrow;
    using vuvoza::web::Command;
    vuvoza::Session& s = *page->session;
    switch (static_cast<Command>(command)) {
        case Command::Shuffle:
            s.Shuffle();
            page->SelectUnderPointer();
            break;
        case Command::Undo:
        case Command::Redo:
            static_cast<Command>(command) == Command::Undo ? s.Undo() : s.Redo();
            if (!s.game().selection()) page->SelectUnderPointer();
            break;
        case Command::Hint: s.AskHint(); break;
        case Command::Size4:
        case Command::Size5:
        case Command::Size6:
        case Command::Size7:
            s.ChooseRows(command - static_cast<int>(Command::Size4) + 4);
            if (!s.game().selection()) page->SelectUnderPointer();
            break;
        case Command::TurnCounterClockwise: s.Turn(false); break;
        case Command::TurnClockwise: s.Turn(true); break;
        case Command::LeaveTitle: s.LeaveTitle(); break;
        case Command::StepLeft: page->Step(Arrow::Left); break;
        case Command::StepUp: page->Step(Arrow::Up); break;
        case Command::StepRight: page->Step(Arrow::Right); break;
        case Command::StepDown: page->Step(Arrow::Down); break;
        case Command::SelectUnderPointer: page->SelectUnderPointer(); break;
    }
}

EMSCRIPTEN_KEEPALIVE void vz_next_frame() {
    page->session->NextFrame();
}

EMSCRIPTEN_KEEPALIVE void vz_dismiss() {
    page->session->DismissCompletion();
}

EMSCRIPTEN_KEEPALIVE void vz_colour_safe(int on) {
    page->pictures.SetTileColours(on ? vuvoza::sheet::TileColours::ColourSafe
                                     : vuvoza::sheet::TileColours::Standard);
    page->session->Redraw();
    page->Repaint();
}

// The worker's answer: -1 for none, else slot | row << 8 | clockwise << 16.
EMSCRIPTEN_KEEPALIVE void vz_hint_answer(int packed) {
    std::optional<vuvoza::GroupTurn> turn;
    if (packed >= 0)
        turn = vuvoza::GroupTurn{{static_cast<std::int16_t>(packed & 0xFF),
                                  static_cast<std::int16_t>(packed >> 8 & 0xFF)},
                                 (packed >> 16 & 1) != 0};
    page->hints.Answered(turn);
}

// What the page's menus and dialogs show, as numbers: rows, can undo, can
// redo, can hint, the message open, phase, a group selected, its slot and
// row, the move count, then the last solve's kind (-1 none), turns, the
// record's turns (0 none) and the earlier record's turns (0 none).
EMSCRIPTEN_KEEPALIVE const std::int32_t* vz_state() {
    static std::int32_t words[15];
    const vuvoza::Session& s = *page->session;
    const vuvoza::Game& g = s.game();
    const auto sel = g.selection();
    const auto& solve = s.solve();
    const std::int32_t values[15] = {
        g.rows(),
        g.canUndo(),
        g.canRedo(),
        s.canHint(),
        g.isCompletionOpen(),
        static_cast<std::int32_t>(g.phase()),
        sel.has_value(),
        sel ? sel->slot : 0,
        sel ? sel->row : 0,
        g.position().moveCount,
        solve ? static_cast<std::int32_t>(solve->kind) : -1,
        solve ? solve->turns : 0,
        solve && solve->record ? solve->record->turns : 0,
        solve && solve->earlier ? solve->earlier->turns : 0,
        g.isAnimating(),
    };
    for (int i = 0; i < 15; ++i) words[i] = values[i];
    return words;
}

// The record of a board of `rows` rows as the store holds it, as
// "<turns>:<date>", or "" with none (or one that does not hold up).
EMSCRIPTEN_KEEPALIVE const char* vz_record(int rows) {
    const std::optional<vuvoza::Record> r = vuvoza::ReadRecord(page->store, rows - 1);
    page->text = r ? vuvoza::FormatRecord(*r) : std::string();
    return page->text.c_str();
}

// The last solve's record date, or "" with none.
EMSCRIPTEN_KEEPALIVE const char* vz_record_date() {
    const auto& solve = page->session->solve();
    page->text = solve && solve->record ? solve->record->date : std::string();
    return page->text.c_str();
}

}  // extern "C"
