#include "platform/ui/render/PictureComparison.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

// A white 100 x 100 picture with a black square whose left edge is anti-aliased: the column at
// x = 20 is grey by `edge`, as a renderer leaves it for an edge between pixels.
PixelImage square(std::uint8_t edge = 128) {
    PixelImage image = PixelImage::blank(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            std::uint8_t* p = image.at(x, y);
            const bool inside = x > 20 && x < 60 && y >= 20 && y < 60;
            const bool onEdge = x == 20 && y >= 20 && y < 60;
            p[0] = p[1] = p[2] = inside ? 0 : onEdge ? edge : 255;
            p[3] = 255;
        }
    return image;
}

TEST(PictureComparison, FindsOneChangedPixel) {
    PixelImage old = square(), now = square();
    EXPECT_FALSE(comparePictures(old, now).counts);
    EXPECT_EQ(comparePictures(old, now).faint, 0u);

    now.at(80, 80)[0] = 200; // one pixel of the white ground, a little less red
    PictureDifference difference = comparePictures(old, now);
    EXPECT_TRUE(difference.counts);
    EXPECT_EQ(difference.changed, 1u);
    EXPECT_EQ(difference.largestChannel, 55);
    EXPECT_EQ(
        std::vector<std::uint8_t>(difference.marked.at(80, 80), difference.marked.at(80, 80) + 4),
        (std::vector<std::uint8_t>{0xff, 0x00, 0xff, 0xff}));
    EXPECT_NE(difference.marked.at(10, 10)[1], 0) << "unchanged pixels are not marked";
}

TEST(PictureComparison, IgnoresAnEdgeDrawnALittleDifferently) {
    // The edge column 20 grey levels lighter: within the channel tolerance, 40 pixels of 10000.
    PictureDifference difference = comparePictures(square(128), square(148));
    EXPECT_FALSE(difference.counts);
    EXPECT_EQ(difference.changed, 0u);
    EXPECT_EQ(difference.faint, 40u);
    // Beyond the tolerance the same edge counts.
    EXPECT_TRUE(comparePictures(square(128), square(160)).counts);
}

TEST(PictureComparison, CountsAFaintChangeOverMoreThanTheNoiseShare) {
    PixelImage old = square(), now = square();
    for (int y = 0; y < 100; ++y)
        for (int x = 60; x < 100; ++x)
            now.at(x, y)[2] = 245; // the ground's right part turns faintly yellow
    PictureDifference difference = comparePictures(old, now);
    EXPECT_EQ(difference.changed, 0u);
    EXPECT_TRUE(difference.counts);
    // With a tolerance that accepts that share, it is noise.
    EXPECT_FALSE(comparePictures(old, now, {24, 0.5}).counts);
}

TEST(PictureComparison, ASizeChangeCountsEveryPixelOutsideTheSmallerPicture) {
    PixelImage old = square(), now = PixelImage::blank(100, 110);
    std::copy(old.rgba.begin(), old.rgba.end(), now.rgba.begin());
    PictureDifference difference = comparePictures(old, now);
    EXPECT_TRUE(difference.sizeChanged);
    EXPECT_EQ(difference.changed, 1000u);
    EXPECT_EQ(difference.marked.width, 100);
    EXPECT_EQ(difference.marked.height, 110);
}

TEST(PixelImage, SurvivesAPngRoundTripWithItsAlpha) {
    PixelImage image = square();
    image.at(0, 0)[3] = 0;
    std::uint8_t* translucent = image.at(1, 0);
    translucent[0] = 255, translucent[1] = 0, translucent[2] = 0, translucent[3] = 128;
    std::optional<std::string> png = writePng(image);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->substr(1, 3), "PNG");
    std::optional<PixelImage> back = readPng(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 100);
    EXPECT_EQ(back->height, 100);
    EXPECT_EQ(back->at(0, 0)[3], 0);
    EXPECT_NEAR(back->at(1, 0)[0], 255, 2);
    EXPECT_EQ(back->at(1, 0)[3], 128);
    EXPECT_FALSE(comparePictures(image, *back).counts);
    EXPECT_EQ(readPng("not a picture"), std::nullopt);
    EXPECT_EQ(readPng(png->substr(0, png->size() / 2)), std::nullopt);
}

} // namespace
} // namespace platform::ui
