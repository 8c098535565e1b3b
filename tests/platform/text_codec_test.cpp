/*
 * Checks the conversions between UTF-8 and GBK, how they replace unconvertible or invalid input,
 * and gbkCutLength, which must return the longest prefix of at most max bytes that ends on a
 * character boundary.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

TEST(TextCodec, ConvertsBothWays)
{
    const std::string utf8 = "茶叶整形机 Window1";
    const std::string gbk = utf8ToGbk(utf8);
    EXPECT_EQ(gbk, "\xB2\xE8\xD2\xB6\xD5\xFB\xD0\xCE\xBB\xFA Window1");
    EXPECT_EQ(gbkToUtf8(gbk), utf8);
}

TEST(TextCodec, UnconvertibleAndInvalidInputIsReplacedNotDropped)
{
    EXPECT_EQ(utf8ToGbk("a\xF0\x9F\x98\x80" "b"), "a?b"); // emoji has no GBK form
    EXPECT_EQ(gbkToUtf8("a\x81"), "a\xEF\xBF\xBD");        // lone lead byte at the end
}

TEST(TextCodec, CutNeverSplitsADoubleByteCharacter)
{
    struct Case
    {
        const char *name;
        std::string gbk;
        std::size_t max;
        std::size_t expected;
    };
    const std::string tea = utf8ToGbk("茶叶"); // 4 bytes
    // After 'a' come two-byte characters, so max 2 would end after a lead byte and the result
    // falls back to 1, while max 3 ends exactly after the first character.
    const Case cases[] = {
        {"ascii fits", "abc", 5, 3},
        {"ascii cut", "abcdef", 4, 4},
        {"cut would split", "a" + tea, 2, 1},
        {"cut at character end", "a" + tea, 3, 3},
        {"whole", tea, 4, 4},
        {"zero", tea, 0, 0},
        {"lone lead byte at end is dropped", "ab\x81", 10, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gbkCutLength(c.gbk, c.max), c.expected);
    }
}

} // namespace
} // namespace atelion
