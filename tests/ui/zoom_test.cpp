// The zoom's arithmetic, without a window: how far it may go on a screen and
// the steps of the zoom keys.
#include <gtest/gtest.h>

#include "render/zoom.h"

namespace vuvoza::zoom {
namespace {

TEST(Zoom, LargestThatFits) {
    struct Case {
        int w, h, chromeW, chromeH, want;
    };
    // 192 x 152 a step, plus what the window needs around the client area.
    const Case cases[] = {
        {1920, 1050, 4, 50, 4},                 // a full-HD desktop with a panel
        {192 * 3 + 4, 152 * 3 + 50, 4, 50, 3},  // exactly three steps
        {192 * 3 + 3, 2000, 4, 50, 2},          // one pixel too narrow for three
        {2000, 152 * 3 + 49, 4, 50, 2},         // one pixel too low for three
        {800, 600, 0, 0, 3},                    // 4 x 152 = 608
        {100, 80, 0, 0, 1},                     // smaller than 1x: still 1x
        {8000, 8000, 0, 0, 4},                  // never past 4x
    };
    for (const Case& c : cases)
        EXPECT_EQ(Largest(c.w, c.h, c.chromeW, c.chromeH), c.want)
            << c.w << " x " << c.h << " with " << c.chromeW << " x " << c.chromeH;
}

TEST(Zoom, OpeningPerScreenHeight) {
    struct Case {
        int h, chromeH, want;
    };
    const Case cases[] = {
        {1080, 25, 3},
        {1050, 25, 3},  // full HD, with and without a panel
        {768, 25, 2},
        {720, 25, 2},
        {600, 25, 1},                     // laptops; below 768 the window halves
        {2 * (152 * 3 + 25), 25, 3},      // exactly half at 3x
        {2 * (152 * 3 + 25) - 1, 25, 2},  // a line short
        {2160, 25, 4},
        {4000, 25, 4},  // never past 4x
        {100, 25, 1},   // smaller than 1x: still 1x
    };
    for (const Case& c : cases)
        EXPECT_EQ(Opening(c.h, c.chromeH), c.want)
            << c.h << " lines, " << c.chromeH << " of chrome";
}

TEST(Zoom, Steps) {
    struct Case {
        Step step;
        int current, largest, want;
    };
    const Case cases[] = {
        {Step::In, 1, 4, 2},    {Step::In, 3, 4, 4},
        {Step::In, 4, 4, 4},    {Step::In, 2, 2, 2},  // the screen holds no more
        {Step::In, 3, 2, 3},  // larger than fits already: stays, never shrinks
        {Step::Out, 3, 4, 2},   {Step::Out, 1, 4, 1},
        {Step::Reset, 4, 4, 1}, {Step::Reset, 1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(After(c.step, c.current, c.largest), c.want)
            << int(c.step) << " from " << c.current << " with " << c.largest << " fitting";
}

}  // namespace
}  // namespace vuvoza::zoom
