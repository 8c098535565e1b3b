/*
 * Round-trips gradient pictures through the bitmap and JPEG codecs, then feeds the decoders empty,
 * truncated, mislabelled and header-patched buffers, each of which must raise PictureError. Bitmap
 * round trips must be byte-exact, while JPEG round trips need only keep the size and stay within a
 * per-channel error bound. Header fields are patched in place with putLe32 at their fixed bitmap
 * offsets.
 */
#include "platform/picture_codec.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace atelion {
namespace {

RgbImage gradient(int width, int height)
{
    RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division keeps red below 255: for width 7, x = 6 gives 6*255/7 = 218.
            image.rgb.push_back(static_cast<std::uint8_t>(x * 255 / width));
            image.rgb.push_back(static_cast<std::uint8_t>(y * 255 / height));
            image.rgb.push_back(128);
        }
    }
    return image;
}

// Writes v little-endian into four bytes that already exist, so at + 4 must not exceed the
// vector's size.
void putLe32(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

TEST(PictureCodec, BitmapRoundTripIsExact)
{
    // Seven pixels take 21 bytes, so each bitmap row gets 3 padding bytes to reach 24, and the
    // decoder must skip them.
    const RgbImage image = gradient(7, 5); // odd width: rows carry padding
    const auto bytes = encodeBmp(image);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[28], 24); // bits per pixel
    EXPECT_EQ(decodeBmp(bytes), image);
}

TEST(PictureCodec, JpegRoundTripKeepsSizeAndColoursClose)
{
    const RgbImage image = gradient(40, 24);
    const auto bytes = encodeJpeg(image, 95);
    const RgbImage back = decodeJpeg(bytes);
    ASSERT_EQ(back.width, 40);
    ASSERT_EQ(back.height, 24);
    ASSERT_EQ(back.rgb.size(), image.rgb.size());
    int worst = 0;
    for (std::size_t i = 0; i < image.rgb.size(); ++i) {
        worst = std::max(worst, std::abs(int(back.rgb[i]) - int(image.rgb[i])));
    }
    // JPEG is lossy, so even at quality 95 channels drift; only the largest difference is bounded.
    EXPECT_LT(worst, 24);
}

TEST(PictureCodec, BrokenInputIsRefusedWithAMessage)
{
    auto bmp = encodeBmp(gradient(4, 4));
    auto hugeBmp = bmp;
    // Width and height sit at offsets 18 and 22, inside the 40-byte info header that follows the
    // 14-byte file header.
    putLe32(hugeBmp, 18, 60000); // width
    putLe32(hugeBmp, 22, 60000); // height
    auto shortBmp = bmp;
    // At 30 bytes the buffer ends partway through the info header.
    shortBmp.resize(30);
    auto jpeg = encodeJpeg(gradient(16, 16));
    auto headOnlyJpeg = jpeg;
    headOnlyJpeg.resize(20);
    auto cutJpeg = encodeJpeg(gradient(64, 64));
    // Keeping two thirds of the file leaves the headers intact but loses the tail of the scan
    // data.
    cutJpeg.resize(cutJpeg.size() * 2 / 3);
    // Found by fuzzing: a few hundred bytes announcing 15076 x 521 pixels.
    auto bigClaimBmp = bmp;
    putLe32(bigClaimBmp, 18, 15076);
    putLe32(bigClaimBmp, 22, 521);
    // Found by fuzzing too: a compression field of 2^31 and above is taken as uncompressed.
    auto oddCompressionBmp = bmp;
    putLe32(oddCompressionBmp, 30, 0xC5000000);
    auto rleBmp = bmp;
    // Offset 30 is the compression field, and the value 1 asks for run-length data, which must be
    // refused.
    putLe32(rleBmp, 30, 1);
    // Found by fuzzing: a top-down bitmap whose height is -2^31, which has no positive int.
    auto lowestHeightBmp = bmp;
    putLe32(lowestHeightBmp, 22, 0x80000000);

    struct Case
    {
        const char *name;
        std::vector<std::uint8_t> bytes;
        bool jpeg;
    };
    const Case cases[] = {
        {"empty bitmap", {}, false},
        {"not a bitmap",
         {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0},
         false},
        {"bitmap header claims 60000 x 60000", hugeBmp, false},
        {"bitmap cut inside its header", shortBmp, false},
        {"empty JPEG", {}, true},
        {"JPEG given to the bitmap decoder", jpeg, false},
        {"bitmap given to the JPEG decoder", bmp, true},
        {"JPEG without its frame", headOnlyJpeg, true},
        {"JPEG cut inside its scan data", cutJpeg, true},
        {"bitmap announcing more pixels than it holds", bigClaimBmp, false},
        {"bitmap with compression 0xC5000000", oddCompressionBmp, false},
        {"run-length compressed bitmap", rleBmp, false},
        {"top-down bitmap of height -2^31", lowestHeightBmp, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag picks the decoder, so each format is also fed to the other format's decoder.
        if (c.jpeg) {
            EXPECT_THROW(decodeJpeg(c.bytes), PictureError);
        } else {
            EXPECT_THROW(decodeBmp(c.bytes), PictureError);
        }
    }
}

TEST(PictureCodec, EncodersRefuseABufferThatDoesNotMatchItsSize)
{
    RgbImage bad{3, 3, std::vector<std::uint8_t>(10)};
    EXPECT_THROW(encodeBmp(bad), PictureError);
    EXPECT_THROW(encodeJpeg(bad), PictureError);
    // Quality 0 is refused even with a well-formed picture.
    EXPECT_THROW(encodeJpeg(gradient(2, 2), 0), PictureError);
}

} // namespace
} // namespace atelion
