// The download image read back: the sections of a compiled project, and damaged images refused
// with the field and offset that are wrong.
#include "compiler/build_nx_data.h"
#include "compiler/device_image.h"
#include "image/image_decoder.h"
#include "macro/macro_table.h"
#include "model/record_db.h"
#include "model/settings_record.h"
#include "organs/picture_library.h"
#include "platform/file_io.h"
#include "platform/picture_codec.h"
#include "tests/compiler/image_test_support.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace atelion {
namespace {

using test::Bytes;

// Colours whose RGB565 form widens back to the same bytes.
const RgbImage kPicture{
    3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 255, 0}};

// Each test adds organs, macro lines, alarms and pictures to this store and project, then compiles
// them with image().
class DecodeImage : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The project path places the macro table and the picture database that the compiled image
        // reads.
        project = m_dir / "p.QV3";
        applyNewProjectSettings(store, "1234");
    }

    Bytes image()
    {
        // Compiles the store for this project and copies the bytes into the Bytes type that
        // decodeImage() takes.
        const ImageBytes b = buildDeviceImage(store, project).bytes;
        return Bytes(b.begin(), b.end());
    }
    void addPicture(long long id, const RgbImage &picture)
    {
        // The picture database is created on first use only, so several pictures can be added in
        // turn.
        if (!std::filesystem::exists(pictureDbPathFor(project))) {
            RecordDb::create(pictureDbPathFor(project), kPictureDbSchema);
        }
        // The picture is stored in the database as BMP.
        const Bytes bmp = encodeBmp(picture);
        RecordDb db(pictureDbPathFor(project), kPictureDbPassword);
        db.append(kPictureTable, {{"ID", id},
                                  {"PID", 1LL},
                                  {"FName", std::string("f")},
                                  {"Ext", std::string(".bmp")},
                                  {"Pic", Blob(bmp.begin(), bmp.end())},
                                  {"Folder", 0LL}});
    }
    // A page with a text, a line and a dynamic text, two macro lines, two alarms and a picture.
    Bytes fullImage()
    {
        test::freshPage(store, 1, "One");
        // A text organ of type 1 in slot 0.
        test::place(store, 1,
                    {.type = 1,
                     .slot = 0,
                     .left = 15,
                     .top = 25,
                     .width = 40,
                     .height = 20,
                     .text1 = "ab"});
        // A line (type 27) with optionB set to 1; the test below reads its box back as 100, 50,
        // 30, 10 from left 105 and top 55.
        test::place(store, 1,
                    {.type = 27,
                     .slot = 1,
                     .left = 105,
                     .top = 55,
                     .width = 30,
                     .height = 10,
                     .optionB = 1});
        // A dynamic text (type 7) in slot 150, which decodes with slotId 151.
        test::place(
            store, 1,
            {.type = 7, .slot = 150, .left = 5, .top = 5, .width = 60, .height = 20, .operand = 2});
        // The test below expects the first state of this text to read back as value 0x10 with the
        // text "Run".
        store.setText(1, col::OrganTextPool, *PoolIndex(150, 1, 1), "Run0010");
        set(store, settings::AlarmCount, std::uint16_t{2});
        store.setText(0, col::OrganText1, settings::FirstAlarmText, "hot");
        MacroTable macro;
        macro[0] = {.code = 1,
                    .bits = 1,
                    .a1t = 1,
                    .a1v = 10,
                    .a2t = 0,
                    .a2v = 20,
                    .a3t = 1,
                    .a3v = 30,
                    .comment = {}};
        macro[2] = {.code = 25, .a1v = 0xFFFF, .comment = {}};
        saveMacroTable(project, macro);
        addPicture(1, kPicture);
        return image();
    }

    test::ScratchDir m_dir;
    std::filesystem::path project;
    PageStore store;
};

TEST_F(DecodeImage, everySectionOfACompiledProject)
{
    const Bytes bytes = fullImage();
    const DecodeResult r = decodeImage(bytes);
    ASSERT_TRUE(r.ok()) << r.error.message;
    const DecodedImage &d = *r.image;
    // The decoded size must cover every byte of the image.
    EXPECT_EQ(d.size, bytes.size());
    EXPECT_EQ(d.headerValue("AlarmCount"), 2u);
    EXPECT_EQ(d.headerValue("HeaderConstant"), 0x0Fu);
    // An unknown header field gives no value instead of failing.
    EXPECT_EQ(d.headerValue("NoSuchField"), std::nullopt);

    ASSERT_EQ(d.pages.size(), 1u);
    const DecodedPage &p = d.pages[0];
    EXPECT_EQ(p.offset, image::FirstPageBlock);
    // Counts are indexed by organ type minus one: type 1 at 0, type 7 at 6, type 27 at 26.
    EXPECT_EQ(p.counts[0], 1);  // text
    EXPECT_EQ(p.counts[6], 1);  // dynamic text
    EXPECT_EQ(p.counts[26], 1); // line
    ASSERT_EQ(p.organs.size(), 3u);
    EXPECT_EQ(p.organs[0].offset, image::FirstPageBlock + image::BlockOrgans);
    // Organ records lie back to back, each starting where the previous one ends.
    EXPECT_EQ(p.organs[1].offset, p.organs[0].offset + p.organs[0].size);
    // A rising line keeps its box.
    const DecodedOrgan &line = p.organs[1];
    EXPECT_EQ((std::vector<int>{line.x, line.y, line.width, line.height}),
              (std::vector<int>{100, 50, 30, 10}));
    const DecodedOrgan &dynamic = p.organs[2];
    EXPECT_EQ(dynamic.slotId, 151);
    ASSERT_EQ(dynamic.statesOne.size(), 2u);
    EXPECT_EQ(dynamic.statesOne[0].value, 0x10);
    EXPECT_EQ(dynamic.statesOne[0].gbk, "Run");
    EXPECT_EQ(dynamic.statesOne[1].gbk, "\xBF\xD5"
                                        "1"); // 空1
    EXPECT_EQ(dynamic.statesTwo[1].gbk, "N1");
    // "Run" is three bytes, and so is the GBK "空1" (two bytes plus one), so 3 is the longest.
    EXPECT_EQ(dynamic.longestStateText, 3);

    EXPECT_EQ(d.alarms, (std::vector<std::string>{"hot", "."}));

    ASSERT_EQ(d.macro.size(), 2u);
    EXPECT_EQ(d.macro[0].code, 1);
    EXPECT_EQ(d.macro[0].kind, 1 + 4 + 16);
    EXPECT_EQ((std::vector<int>{d.macro[0].a1, d.macro[0].a2, d.macro[0].a3}),
              (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(d.macro[1].code, 25);
    EXPECT_EQ(d.macro[1].a1, 0xFFFF);

    ASSERT_EQ(d.pictures.size(), 1u);
    EXPECT_EQ(d.pictures[0].width, 3);
    EXPECT_EQ(d.pictures[0].height, 2);
    // kPicture's colours survive RGB565 both ways, so the RGB comes back exact; its first pixel,
    // pure red, is 0xF800.
    EXPECT_EQ(d.pictures[0].rgb, kPicture.rgb);
    EXPECT_EQ(d.pictures[0].rgb565[0], 0xF800);
}

TEST_F(DecodeImage, projectWithoutPagesMacroOrPictures)
{
    // Removing the page and creating an empty picture database leaves a project with nothing to
    // put in those sections.
    store.RemovePage(1);
    RecordDb::create(pictureDbPathFor(project), kPictureDbSchema);
    const DecodeResult r = decodeImage(image());
    ASSERT_TRUE(r.ok()) << r.error.message;
    EXPECT_TRUE(r.image->pages.empty());
    EXPECT_TRUE(r.image->macro.empty());
    EXPECT_TRUE(r.image->alarms.empty());
    EXPECT_TRUE(r.image->pictures.empty());
    // No alarm has a text, so the alarm table is empty and the picture table starts where it
    // starts.
    EXPECT_EQ(r.image->alarmTableOffset, r.image->pictureTableOffset);
}

TEST_F(DecodeImage, truncatedAtEveryOffsetIsRefusedWithinTheImage)
{
    const Bytes bytes = fullImage();
    // Every cut from zero bytes up to one short of the whole image must be refused, naming an
    // offset no later than the cut.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const DecodeResult r = decodeImage({bytes.data(), n});
        ASSERT_FALSE(r.ok()) << "cut at " << n;
        EXPECT_LE(r.error.offset, n) << r.error.message;
        EXPECT_NE(r.error.message.find("offset"), std::string::npos) << r.error.message;
    }
}

void putU32(Bytes &b, std::size_t at, std::uint32_t v)
{
    // Little-endian; at() throws rather than writing past the end.
    for (int i = 0; i < 4; ++i) {
        b.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::uint32_t u32At(const Bytes &b, std::size_t at)
{
    // The top byte is widened to 32 bits before the shift of 24, so a byte from 0x80 up does not
    // shift into the sign bit of int.
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) |
           (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

TEST_F(DecodeImage, damagedImagesNameTheFieldAndOffset)
{
    const Bytes good = fullImage();
    const std::size_t organs = image::FirstPageBlock + image::BlockOrgans;
    const std::size_t pictures = u32At(good, image::PictureTableOffset);
    struct Case
    {
        const char *name;
        std::function<void(Bytes &)> damage;
        const char *message;
        std::size_t offset;
    };
    // Each case names the damage, the text the error must contain, and the offset it must name;
    // offset 0 means the offset is not checked.
    const Case cases[] = {
        {"shorter than the fixed part", [](Bytes &b) { b.resize(500); },
         "shorter than its fixed part", 500},
        {"larger than the panel takes", [](Bytes &b) { b.resize(kMaxImageSize + 1); },
         "more than the panel", kMaxImageSize},
        {"picture table offset past the end", [](Bytes &b) { putU32(b, 0, 0xFFFFFFF0); },
         "picture table offset", 0},
        {"alarm table offset past the end", [](Bytes &b) { putU32(b, 122, 0x7FFFFFFF); },
         "alarm table offset", 122},
        {"alarm table after the pictures",
         [&](Bytes &b) { putU32(b, 122, static_cast<std::uint32_t>(pictures + 1)); },
         "after the picture table", 122},
        {"signature missing", [](Bytes &b) { b[127] = 0; }, "signature", 126},
        {"macro marker with 81 lines", [](Bytes &b) { b[152] = b[153] = 81; }, "macro marker", 150},
        {"macro marker halves differ", [](Bytes &b) { b[153] = 1; }, "macro marker", 150},
        {"page count past the end", [](Bytes &b) { b[800] = 200; }, "page block 2", 0},
        {"page mark damaged", [](Bytes &b) { b[image::FirstPageBlock + 2] = 0x12; }, "block mark",
         image::FirstPageBlock + 2},
        {"organ count past the end",
         [](Bytes &b) { b[image::FirstPageBlock + image::BlockCounts] = 255; }, "", 0},
        {"record of an uncounted type",
         [](Bytes &b) {
             // The first record is the text organ of type 1; moving its count from index 0 to
             // index 1 leaves it a type the count table does not count.
             b[image::FirstPageBlock + image::BlockCounts + 1] = 1;
             b[image::FirstPageBlock + image::BlockCounts] = 0;
         },
         "count table", organs},
        {"unknown record type", [&](Bytes &b) { b[organs] = 12; }, "unknown organ record type 12",
         organs},
        {"text past its page block", [&](Bytes &b) { b[organs + 15] = 255; },
         "runs past the end of the page blocks", organs + 15},
        {"alarm text past its table", [&](Bytes &b) { b[u32At(b, 122)] = 200; },
         "runs past the end of the alarm table", u32At(good, 122)},
        {"picture size past the end", [&](Bytes &b) { b[pictures + 1] = b[pictures + 2] = 0xFF; },
         "picture 1 of 65535 x 2 pixels", pictures + 1},
        {"picture count past the end", [&](Bytes &b) { b[pictures] = 5; }, "runs past the end", 0},
        {"bytes after the picture table", [](Bytes &b) { b.push_back(0); },
         "bytes follow the picture table", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy of the good image, so the damage does not accumulate.
        Bytes bad = good;
        c.damage(bad);
        const DecodeResult r = decodeImage(bad);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.message.find(c.message), std::string::npos) << r.error.message;
        EXPECT_NE(r.error.message.find("offset"), std::string::npos) << r.error.message;
        if (c.offset != 0) {
            EXPECT_EQ(r.error.offset, c.offset) << r.error.message;
        }
        // Any offset reported must lie within the damaged bytes.
        EXPECT_LE(r.error.offset, bad.size());
    }
}

TEST_F(DecodeImage, randomBytesAndMutationsNeverCrash)
{
    const Bytes good = fullImage();
    // A fixed seed makes every run test the same inputs.
    std::mt19937 rng(7);
    for (int n = 0; n < 2000; ++n) {
        Bytes b;
        // Even rounds are random bytes of up to 4000, odd rounds the good image with 1 + n % 8
        // bytes changed.
        if (n % 2 == 0) {
            b.resize(std::uniform_int_distribution<std::size_t>(0, 4000)(rng));
            for (std::uint8_t &x : b) {
                x = static_cast<std::uint8_t>(rng());
            }
        } else {
            b = good;
            for (int k = 0; k < 1 + n % 8; ++k) {
                b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
            }
        }
        const DecodeResult r = decodeImage(b);
        // Only a refusal is checked: it needs a message and an offset within the input.
        if (!r.ok()) {
            EXPECT_FALSE(r.error.message.empty());
            EXPECT_LE(r.error.offset, b.size());
        }
    }
}

TEST_F(DecodeImage, filesThatCannotBeRead)
{
    const DecodeResult missing = decodeImageFile(m_dir / "none.bin");
    ASSERT_FALSE(missing.ok());
    // The error for a missing file names the file.
    EXPECT_NE(missing.error.message.find("none.bin"), std::string::npos);
    // A file one byte over kMaxImageSize is refused.
    writeFileAtomic(m_dir / "big.bin", Bytes(kMaxImageSize + 1, 0));
    EXPECT_FALSE(decodeImageFile(m_dir / "big.bin").ok());
    writeFileAtomic(m_dir / "good.bin", fullImage());
    EXPECT_TRUE(decodeImageFile(m_dir / "good.bin").ok());
}

// A line keeps only its end points: they always come back, its box whenever the points tell it.
TEST_F(DecodeImage, lineEndPointsAndBox)
{
    struct Case
    {
        const char *name;
        std::uint16_t height;
        bool rising;
        std::vector<int> ends; // x1, y1, x2, y2
        std::vector<int> box;  // x, y, width, height
    };
    // Rising flips the y of the end points: falling height 10 gives (101, 52) to (130, 60), rising
    // gives y 60 then 51; at heights 1 and 0 the points tell another box.
    const Case cases[] = {
        {"falling", 10, false, {101, 52, 130, 60}, {100, 50, 30, 10}},
        {"rising", 10, true, {101, 60, 130, 51}, {100, 50, 30, 10}},
        {"rising, height 2", 2, true, {101, 52, 130, 51}, {100, 50, 30, 2}},
        {"falling, height 2", 2, false, {101, 52, 130, 52}, {100, 50, 30, 2}},
        {"falling, height 1: the points look rising",
         1,
         false,
         {101, 52, 130, 51},
         {100, 50, 30, 2}},
        {"rising, height 0: the points look falling",
         0,
         true,
         {101, 50, 130, 51},
         {100, 48, 30, 3}},
    };
    test::freshPage(store, 1, "One");
    // Each case places its line in slot 0 and reads the page's first organ.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::place(store, 1,
                    {.type = 27,
                     .slot = 0,
                     .left = 105,
                     .top = 55,
                     .width = 30,
                     .height = c.height,
                     .optionB = static_cast<std::uint8_t>(c.rising)});
        const DecodeResult r = decodeImage(image());
        ASSERT_TRUE(r.ok()) << r.error.message;
        const DecodedOrgan &line = r.image->pages.at(0).organs.at(0);
        std::vector<int> ends;
        for (const char *name : {"x1", "y1", "x2", "y2"}) {
            // Each end point is read by name; value() is dereferenced without a check, so all four
            // names must be present.
            ends.push_back(static_cast<int>(line.value(name)->value));
        }
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ((std::vector<int>{line.x, line.y, line.width, line.height}), c.box);
    }
}

} // namespace
} // namespace atelion
