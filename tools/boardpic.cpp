// vuvoza_boardpic: writes a picture of a shuffled board as the game window
// shows it, drawn by the game's own core and drawing code without a window.
//
//   vuvoza_boardpic OUT.png [--colour-safe] [--rows 4..7] [--seed N]
//                   [--select SLOT,ROW] [--scale 1..8]
//
// For the documentation: the board in either colour table, one group lifted
// in its frame if asked, each game pixel a scale x scale block. The workspace
// colour is the one Qt gives by default, as the game takes it at run time.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "game/game.h"
#include "game/seam.h"
#include "render/pictures.h"
#include "render/sheet.h"
#include "tools/artwork.h"

namespace {

using namespace vuvoza;

// Chance from a seeded generator; nothing is turned, so no frame is asked for.
class StillPlatform final : public Platform {
public:
    explicit StillPlatform(std::uint64_t seed) : rng_(seed) {}
    void SetDefaultPointer() override {}
    void SetCrosshairPointer() override {}
    void ShowCompletionMessage() override {}
    void StartFrameTimer() override {}
    void StopFrameTimer() override {}
    double RandomValue() override { return UnitInterval(rng_()); }

private:
    std::mt19937_64 rng_;
};

int Usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s OUT.png [--colour-safe] [--rows 4..7] [--seed N] "
                 "[--select SLOT,ROW] [--scale 1..8]\n",
                 self);
    return 2;
}

bool ReadInt(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QString out;
    sheet::TileColours colours = sheet::TileColours::Standard;
    int rows = 7, scale = 3, seed = 1, slot = -1, row = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--colour-safe") {
            colours = sheet::TileColours::ColourSafe;
        } else if (arg == "--rows" && hasValue) {
            if (!ReadInt(argv[++i], 4, 7, rows)) return Usage(argv[0]);
        } else if (arg == "--seed" && hasValue) {
            if (!ReadInt(argv[++i], 0, 1 << 30, seed)) return Usage(argv[0]);
        } else if (arg == "--scale" && hasValue) {
            if (!ReadInt(argv[++i], 1, 8, scale)) return Usage(argv[0]);
        } else if (arg == "--select" && hasValue) {
            const std::string value = argv[++i];
            const auto comma = value.find(',');
            if (comma == std::string::npos ||
                !ReadInt(value.substr(0, comma).c_str(), 0, 99, slot) ||
                !ReadInt(value.substr(comma + 1).c_str(), 0, 99, row))
                return Usage(argv[0]);
        } else if (!arg.empty() && arg[0] != '-' && out.isEmpty()) {
            out = QString::fromLocal8Bit(argv[i]);
        } else {
            return Usage(argv[0]);
        }
    }
    if (out.isEmpty()) return Usage(argv[0]);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Pixel workspace = QGuiApplication::palette().color(QPalette::Dark).rgb() & 0xFFFFFFu;

    Pictures pictures(artwork::DrawSheetSurface(), workspace);
    StillPlatform platform(static_cast<std::uint64_t>(seed));
    Game game(pictures, platform, rows - 1);
    game.Shuffle();
    if (slot >= 0) {
        const GroupAddress g{static_cast<std::int16_t>(slot), static_cast<std::int16_t>(row)};
        if (!IsValidGroup(g, rows - 1)) {
            std::fprintf(stderr, "%d,%d is no group of a %d-row board\n", slot, row, rows);
            return 2;
        }
        game.Select(g);
    }
    pictures.SetTileColours(colours);
    game.Redraw();
    pictures.PaintWindow(game.selection(), game.lastRow());

    const Surface& shown = pictures.window;
    QImage image(shown.width() * scale, shown.height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xFF000000u | shown.at(x / scale, y / scale);
    }
    if (!image.save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
