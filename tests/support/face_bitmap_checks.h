// What the host must find in the face's three bitmaps, whoever loaded them (the files in
// resources/ or the module's own bitmap resources).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include "face/face.h"
#include "tests/support/dib.h"

inline void ExpectBitmapFormat(const Dib& dib, int width, int height, const char* name) {
    EXPECT_EQ(dib.HeaderSize(), 40) << name;
    EXPECT_EQ(dib.Width(), width) << name;
    EXPECT_EQ(dib.Height(), height) << name;
    EXPECT_EQ(dib.BitCount(), 8) << name;
    EXPECT_EQ(dib.Compression(), 0) << name << ": uncompressed";
    EXPECT_EQ(dib.ColoursUsed(), 256) << name;
}

inline void ExpectFaceBitmaps(const Dib& background, const Dib& needle, const Dib& dial) {
    ExpectBitmapFormat(background, 125, 109, "background");
    ExpectBitmapFormat(needle, 256, 256, "needle");
    ExpectBitmapFormat(dial, 43, 43, "dial");

    const Rgb black{0, 0, 0}, frame{89, 89, 89}, buttonFace{162, 162, 162}, needleGrey{203, 203, 203};
    // The screen is black from 4,4 to 120,89 and framed on every side.
    for (int y = 4; y <= 89; ++y)
        for (int x = 4; x <= 120; ++x) ASSERT_EQ(background.Pixel(x, y), black) << "screen at " << x << "," << y;
    EXPECT_EQ(background.Pixel(3, 50), frame);
    EXPECT_EQ(background.Pixel(121, 50), frame);
    EXPECT_EQ(background.Pixel(60, 3), frame);
    EXPECT_EQ(background.Pixel(60, 90), frame);

    // Every hot spot lies over its button's picture: some of its pixels are button face and
    // some are label ink, and none is screen; and it cuts no label in two: the columns just
    // outside its left and right edges hold no label ink between the button's top edge and its
    // bottom shadow (the ink of a button's right shadow has the frame to its right).
    const Rgb ink{8, 8, 8};
    for (const MouseRect& spot : MouseRectTable) {
        if (spot.kind != MouseHotSpot) continue;
        for (const int x : {spot.x - 1, spot.x + spot.width})
            for (int y = std::max(spot.y, 93); y < std::min(spot.y + spot.height, 105); ++y)
                EXPECT_FALSE(background.Pixel(x, y) == ink && !(background.Pixel(x + 1, y) == frame))
                    << "hot spot at " << spot.x << "," << spot.y << " cuts a label at " << x << "," << y;
    }
    for (const MouseRect& spot : MouseRectTable) {
        if (spot.kind != MouseHotSpot) continue;
        int faceCount = 0, inkCount = 0;
        for (int y = std::max(spot.y, 92); y < std::min(spot.y + spot.height, 106); ++y)
            for (int x = spot.x; x < spot.x + spot.width; ++x) {
                const Rgb pixel = background.Pixel(x, y);
                faceCount += pixel == buttonFace;
                inkCount += pixel == ink;
                EXPECT_NE(pixel, black) << "hot spot at " << spot.x << "," << spot.y << " covers the screen";
            }
        EXPECT_GT(faceCount, 0) << "hot spot at " << spot.x << "," << spot.y;
        EXPECT_GT(inkCount, 0) << "hot spot at " << spot.x << "," << spot.y << " has no label under it";
    }

    // The needle: a 10-pixel bar at x 121 to 130 from the centre line up to y 64, a tip of two
    // pixels at y 56, black everywhere else.
    for (int x = 121; x <= 130; ++x) {
        EXPECT_EQ(needle.Pixel(x, 127), needleGrey) << "bar foot, x " << x;
        EXPECT_EQ(needle.Pixel(x, 64), needleGrey) << "bar top, x " << x;
        EXPECT_EQ(needle.Pixel(x, 128), black) << "below the centre line, x " << x;
    }
    EXPECT_EQ(needle.Pixel(120, 100), black);
    EXPECT_EQ(needle.Pixel(131, 100), black);
    int tipPixels = 0;
    for (int x = 0; x < 256; ++x) tipPixels += needle.Pixel(x, 56) == needleGrey;
    EXPECT_EQ(tipPixels, 2) << "the tip row";
    for (int x = 0; x < 256; ++x) EXPECT_EQ(needle.Pixel(x, 55), black) << "above the tip, x " << x;

    // The dial: an opaque (1, 1, 1) inside, a grey rim, transparent black corners; its palette
    // differs from the background's in one entry.
    EXPECT_EQ(dial.Pixel(21, 21), (Rgb{1, 1, 1})) << "dial centre";
    EXPECT_EQ(dial.Pixel(21, 30), (Rgb{1, 1, 1}));
    EXPECT_EQ(dial.Pixel(21, 42), needleGrey) << "rim at the bottom";
    EXPECT_EQ(dial.Pixel(0, 21), needleGrey) << "rim at the left";
    for (auto [x, y] : {std::pair{0, 0}, {42, 0}, {0, 42}, {42, 42}})
        EXPECT_EQ(dial.Pixel(x, y), black) << "corner " << x << "," << y;
    int differing = 0;
    for (int i = 0; i < 256; ++i) differing += !(dial.Palette(i) == background.Palette(i));
    EXPECT_EQ(differing, 1) << "palette entries in which the dial differs from the background";
}
