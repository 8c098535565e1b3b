/*
 * Checks the in-place pixel operations and resizeImage on tiny RgbImage values whose red channel
 * numbers each pixel, so a result reads as the order of those numbers; a buffer whose length does
 * not match width x height x 3 must raise PictureError.
 */
#include "platform/image_ops.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

// A 3 x 2 picture whose pixels are numbered 1..6 in their red channel, row by row.
RgbImage numbered()
{
    RgbImage image{3, 2, {}};
    for (std::uint8_t n = 1; n <= 6; ++n) {
        // Each pixel takes three bytes in R, G, B order, and only red varies, so the rows read 1 2
        // 3 and 4 5 6.
        image.rgb.insert(image.rgb.end(), {n, 0, 0});
    }
    return image;
}

std::vector<int> reds(const RgbImage &image)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
        out.push_back(image.rgb[i]);
    }
    return out;
}

TEST(ImageOps, MirrorsAndRotation)
{
    struct Case
    {
        const char *name;
        void (*op)(RgbImage &);
        int width, height;
        std::vector<int> reds;
    };
    // For rows 1 2 3 / 4 5 6 a horizontal mirror gives 3 2 1 / 6 5 4, and the rotation turns 3 x 2
    // into 2 x 3 whose first row is the old first column read bottom-up: 4 1.
    const Case cases[] = {
        {"horizontal", pHorizontalExchange, 3, 2, {3, 2, 1, 6, 5, 4}},
        {"vertical", pVerticalExchange, 3, 2, {4, 5, 6, 1, 2, 3}},
        {"rotate 90 clockwise", pCircumgyrate90, 2, 3, {4, 1, 5, 2, 6, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RgbImage image = numbered();
        c.op(image);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(reds(image), c.reds);
    }
    RgbImage image = numbered();
    // Four quarter turns must give back the identical picture, with the same width, height and
    // bytes.
    for (int i = 0; i < 4; ++i) {
        pCircumgyrate90(image);
    }
    EXPECT_EQ(image, numbered());
}

TEST(ImageOps, ReverseColorAndThinColor)
{
    RgbImage image{2, 1, {0, 10, 255, 200, 190, 40}};
    pReverseColor(image);
    EXPECT_EQ(image.rgb, (std::vector<std::uint8_t>{255, 245, 0, 55, 65, 215}));

    // Front white, back blue (0x00BBGGRR): the light pixel goes white, the dark one blue.
    RgbImage thin{2, 1, {220, 230, 210, 10, 20, 90}};
    pThinColor(thin, 0x00FFFFFF, 0x00FF0000);
    EXPECT_EQ(thin.rgb, (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 255}));
}

TEST(ImageOps, StretchAndBrokenBuffers)
{
    const RgbImage big = resizeImage(numbered(), 6, 4);
    // Doubling both sides is expected to copy each source pixel into a 2 x 2 block.
    EXPECT_EQ(reds(big), (std::vector<int>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3,
                                           4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6}));
    EXPECT_THROW(resizeImage(numbered(), 0, 4), PictureError);
    // A 4 x 4 picture needs 48 bytes, but this one holds 5.
    RgbImage bad{4, 4, std::vector<std::uint8_t>(5)};
    EXPECT_THROW(pCircumgyrate90(bad), PictureError);
    EXPECT_THROW(pReverseColor(bad), PictureError);
}

} // namespace
} // namespace atelion
