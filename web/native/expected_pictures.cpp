// vuvoza_web_pictures: the pictures the page's tests expect, drawn natively
// by the desktop's own core, play layer and drawing code.
//
//   vuvoza_web_pictures DIR            writes DIR/<name>.ppm.gz
//   vuvoza_web_pictures --check DIR    exits 1 unless DIR holds them as drawn now
//
// The page is driven through the same verbs (page_test.mjs): seeded chance,
// the title, Backspace's shuffle, the pointer on one group, a left click and
// its swing to the end. Each picture is the client area, 192 x 152, as RGB.
#include <zlib.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/session.h"
#include "render/layout.h"
#include "render/pictures.h"
#include "store/memory_store.h"
#include "tools/artwork.h"
#include "web/web_page.h"

namespace {

using namespace vuvoza;

// The page's tests use the same seed and group (page_test.mjs).
constexpr std::uint64_t kSeed = 7;
constexpr GroupAddress kGroup{4, 3};

class SeededPlatform final : public Platform {
public:
    void SetDefaultPointer() override {}
    void SetCrosshairPointer() override {}
    void ShowCompletionMessage() override {}
    void StartFrameTimer() override {}
    void StopFrameTimer() override {}
    double RandomValue() override { return chance_.Next(); }

private:
    web::Chance chance_{kSeed};
};

class NoHints final : public HintService {
public:
    void Prepare(int) override {}
    void Request(const Position&, Answer) override {}
};

std::string Ppm(const Surface& s) {
    std::string out =
        "P6\n" + std::to_string(s.width()) + " " + std::to_string(s.height()) + "\n255\n";
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const Pixel p = s.at(x, y);
            out += static_cast<char>(p >> 16 & 0xFF);
            out += static_cast<char>(p >> 8 & 0xFF);
            out += static_cast<char>(p & 0xFF);
        }
    return out;
}

std::map<std::string, std::string> Draw() {
    Pictures pictures(artwork::DrawSheetSurface(), web::kBackground);
    SeededPlatform platform;
    vuvoza::MemoryStore store;
    NoHints hints;
    Session session(
        {pictures, platform, store, hints, [] { return std::string("2027-01-01"); }, {}});
    const auto paint = [&] {
        pictures.PaintWindow(session.game().selection(), session.game().lastRow());
        return Ppm(pictures.window);
    };
    std::map<std::string, std::string> out;
    out["title"] = paint();
    session.Shuffle();
    out["dealt"] = paint();
    session.Select(kGroup);
    out["lifted"] = paint();
    session.Press(false);
    while (session.game().isAnimating()) session.NextFrame();
    out["turned"] = paint();
    return out;
}

bool Write(const std::string& path, const std::string& bytes) {
    gzFile f = gzopen(path.c_str(), "wb9");
    if (!f) return false;
    const bool ok = gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size())) ==
                    static_cast<int>(bytes.size());
    return gzclose(f) == Z_OK && ok;
}

std::optional<std::string> Read(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    int n = 0;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(n));
    gzclose(f);
    if (n < 0) return std::nullopt;
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: %s [--check] DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[argc - 1];
    int status = 0;
    for (const auto& [name, bytes] : Draw()) {
        const std::string path = dir + "/" + name + ".ppm.gz";
        if (check) {
            if (Read(path) != bytes) {
                std::fprintf(stderr, "%s is not the picture drawn now\n", path.c_str());
                status = 1;
            }
        } else if (!Write(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
