// The whole image: layout of the sections, alarm table, macro block, picture table, the size
// limit and the file written only on success.
#include "compiler/build_nx_data.h"
#include "compiler/device_image.h"
#include "compiler/image_size.h"
#include "organs/organ_types.h"
#include "compiler/macro_block.h"
#include "image_test_support.h"
#include "macro/macro_table.h"
#include "model/record_db.h"
#include "organs/picture_library.h"
#include "platform/file_io.h"
#include "platform/picture_codec.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unistd.h>

namespace atelion {
namespace {

using test::Bytes;

// Reads a little-endian 32-bit value; at() throws on a short image, so a bad offset fails the test
// instead of reading past the end. The top byte is widened before the 24-bit shift, so a set high
// bit does not pass through a signed int.
std::uint32_t le32(const Bytes &b, std::size_t at)
{
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

// A 24-bit bitmap file; rows are given as stored (bottom row first when height > 0).
Bytes bitmap(int width, int height, const std::vector<Bytes> &storedRowsBgr)
{
    // Rows are padded to a multiple of four bytes: width 2 gives 6 bytes of BGR and a stride of 8.
    const int stride = (width * 3 + 3) / 4 * 4;
    // A negative height marks top-down row order; the number of rows is its magnitude.
    const int rows = height < 0 ? -height : height;
    const auto u32 = [](Bytes &b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Pixel data starts after a 14-byte file header and a 40-byte info header, hence 54. Width
    // sits at offset 18 and height at 22, which the bad-picture cases overwrite.
    Bytes b = {'B', 'M'};
    u32(b, static_cast<std::uint32_t>(54 + stride * rows));
    u32(b, 0);
    u32(b, 54);
    u32(b, 40);
    u32(b, static_cast<std::uint32_t>(width));
    u32(b, static_cast<std::uint32_t>(height));
    // One plane and 24 bits per pixel, each as a 16-bit little-endian value.
    b.insert(b.end(), {1, 0, 24, 0});
    u32(b, 0);
    u32(b, static_cast<std::uint32_t>(stride * rows));
    u32(b, 2835);
    u32(b, 2835);
    u32(b, 0);
    u32(b, 0);
    // Each row is taken by value so it can be zero-padded to the stride without changing the
    // caller's rows.
    for (Bytes row : storedRowsBgr) {
        row.resize(static_cast<std::size_t>(stride), 0);
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Builds a macro line from its code, its bits and three type/value argument pairs, all zero by
// default.
MacroLine macroLine(std::uint8_t code, std::uint8_t bits = 0, std::uint8_t a1t = 0, std::uint16_t a1v = 0,
                    std::uint8_t a2t = 0, std::uint16_t a2v = 0, std::uint8_t a3t = 0, std::uint16_t a3v = 0)
{
    MacroLine line;
    line.code = code;
    line.bits = bits;
    line.a1t = a1t;
    line.a1v = a1v;
    line.a2t = a2t;
    line.a2v = a2v;
    line.a3t = a3t;
    line.a3v = a3v;
    return line;
}

// BGR of red, green, blue, white.
const Bytes kRedGreen = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00};
const Bytes kBlueWhite = {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF};
// The picture table entry of that 2 x 2 picture, top row red green, bottom row blue white.
const Bytes kTwoByTwo = {0x02, 0x00, 0x02, 0x00, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};

class BuildImage : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes that run at the same time apart.
        folder = TempDir() / ("compiler-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        project = folder / "p.QV3";
        target = folder / "QV.bin";
        applyNewProjectSettings(store, "1234");
        // Each test starts with an empty picture library, so only the pictures the test adds are
        // sent.
        RecordDb::create(pictureDbPathFor(project), kPictureDbSchema);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // ID and PID are varied by the tests, because the picture table keeps only some IDs and PIDs.
    void addPicture(long long id, long long pid, const char *ext, const Bytes &pic)
    {
        RecordDb db(pictureDbPathFor(project), kPictureDbPassword);
        db.append(kPictureTable, {{"ID", id}, {"PID", pid}, {"FName", std::string("f")}, {"Ext", std::string(ext)},
                                  {"Pic", Blob(pic.begin(), pic.end())}, {"Folder", 0LL}});
    }
    Bytes image()
    {
        // Builds in memory only, so the target file is neither written nor needed.
        const ImageBytes b = buildDeviceImage(store, project).bytes;
        return Bytes(b.begin(), b.end());
    }
    Bytes pictureTable()
    {
        const Bytes b = image();
        // The word at offset 0 is where the picture table starts (801 when there are no pages), so
        // everything from there to the end is the table.
        return Bytes(b.begin() + le32(b, 0), b.end());
    }

    std::filesystem::path folder, project, target;
    PageStore store;
};

// With no pages the image is the 800-byte fixed area, a page count at 800 and a picture count at
// 801, which makes 802 bytes; both offset 0 and offset 122 point at 801.
TEST_F(BuildImage, projectWithoutPages)
{
    store.RemovePage(1);
    const Bytes b = image();
    ASSERT_EQ(b.size(), 802u);
    EXPECT_EQ(le32(b, 0), 801u);
    EXPECT_EQ(le32(b, 122), 801u);
    EXPECT_EQ(b[126], 0x16);
    EXPECT_EQ(b[127], 0xE9);
    EXPECT_EQ(b[800], 0);
    EXPECT_EQ(b[801], 0); // picture count
    EXPECT_EQ(Bytes(b.begin() + 118, b.begin() + 122), Bytes(4, 0));
    // An empty macro table leaves the whole macro area from 128 to 800 zero.
    EXPECT_EQ(Bytes(b.begin() + 128, b.begin() + 800), Bytes(672, 0)); // no macro
    EXPECT_TRUE(std::filesystem::exists(macroDbPathFor(project))); // made from the template
}

TEST_F(BuildImage, pagesInRecordOrderWithoutGaps)
{
    store.RemovePage(1);
    test::freshPage(store, 5, "Five");
    test::freshPage(store, 2, "Two");
    test::place(store, 2, {.type = 27, .slot = 0});
    const Bytes b = image();
    EXPECT_EQ(b[800], 2);
    // A page block begins with a six-byte marker followed by its page number; page 2 comes first
    // although page 5 was added first.
    EXPECT_EQ(Bytes(b.begin() + 801, b.begin() + 808), (Bytes{0xEE, 0xEE, 0x11, 0x11, 0xEE, 0xEE, 2}));
    // With one 12-byte line record the block is 81 + 12 bytes, so page 5 starts at 894, and offset
    // 122 points past it at 975.
    const std::size_t second = 801 + 81 + 12; // page 2's block holds one 12-byte line record
    EXPECT_EQ(Bytes(b.begin() + second, b.begin() + second + 7), (Bytes{0xEE, 0xEE, 0x11, 0x11, 0xEE, 0xEE, 5}));
    EXPECT_EQ(le32(b, 122), second + 81);
}

TEST_F(BuildImage, alarmTextsWithTheDotRuleAndAtMostEighty)
{
    store.RemovePage(1);
    set(store, settings::AlarmCount, std::uint16_t{3});
    store.setText(0, col::OrganText1, 100, "A");
    store.setText(0, col::OrganText1, 102, "BC");
    store.setText(0, col::OrganText2, 101, "language two is not sent");
    Bytes b = image();
    // Three alarms read texts 100 to 102 of the first language: each is a length byte followed by
    // its text, and the empty text 101 is sent as "."; those 7 bytes move the picture table to
    // 808. The end() - 1 leaves out the picture count.
    EXPECT_EQ(Bytes(b.begin() + 801, b.end() - 1), (Bytes{1, 'A', 1, '.', 2, 'B', 'C'}));
    EXPECT_EQ(le32(b, 0), 808u);

    set(store, settings::AlarmCount, std::uint16_t{200});
    b = image();
    // A count of 200 is stored as 80, and only 80 entries are sent: 2 + 2 + 3 bytes for the three
    // texts plus 77 dots of 2 bytes, 161 in all.
    EXPECT_EQ(b[82], 80);
    // 80 entries: "A", ".", "BC", then 77 dots.
    EXPECT_EQ(le32(b, 0) - 801, 2u + 2 + 3 + 77 * 2);
}

TEST_F(BuildImage, macroLinesFromTheSavedMacroDatabase)
{
    MacroTable table;
    // Comment lines and BMOV lines are left out, and the empty table row 2 sends nothing, so four
    // of the six lines reach the image.
    table[0] = macroLine(34);                           // comment: not sent
    table[0].comment = "note";
    table[1] = macroLine(1, 3, 1, 10, 1, 11, 0, 5);     // D10 = D11 + 5 ( Signed DW )
    table[3] = macroLine(15, 0, 1, 7, 0, 9, 0, 3);      // IF D7 == 9 THEN GOTO LABEL 3
    table[4] = macroLine(12, 0, 1, 1, 1, 2, 0, 3);      // BMOV: not sent
    table[5] = macroLine(26, 0, 0, 3);
    table[6] = macroLine(29);
    saveMacroTable(project, table);
    const Bytes b = image();
    EXPECT_EQ(Bytes(b.begin() + 150, b.begin() + 156), (Bytes{0x16, 0xE9, 4, 4, 0xE9, 0x16}));
    EXPECT_EQ(Bytes(b.begin() + 156, b.begin() + 188),
              (Bytes{0x01, 0x0F, 0x0A, 0x00, 0x0B, 0x00, 0x05, 0x00,
                     0x0F, 0x04, 0x07, 0x00, 0x09, 0x00, 0x03, 0x00,
                     0x1A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x1D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    // 4 lines of 8 bytes end at 188; the rest of the area up to 800 stays zero.
    EXPECT_EQ(Bytes(b.begin() + 188, b.begin() + 800), Bytes(612, 0));
}

TEST(MacroBlock, commentsOnlyAndEightyOneLines)
{
    ImageWriter out;
    out.padTo(801);
    MacroTable table;
    table[0] = macroLine(34);
    table[0].comment = "only a comment";
    // A table that holds only comments gives no warning and writes nothing from 150 on.
    EXPECT_FALSE(encodeMacroBlock(out, table));
    EXPECT_EQ(Bytes(out.data().begin() + 150, out.data().end()), Bytes(651, 0));

    for (int i = 0; i < 81; ++i) {
        table[static_cast<std::size_t>(i)] = macroLine(1, 0, 1, static_cast<std::uint16_t>(i));
    }
    const auto warning = encodeMacroBlock(out, table);
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->zh, "宏程序代码行数超过 80 ！\r已放弃生成宏指令 ！");
    const Bytes b(out.data().begin(), out.data().end());
    EXPECT_EQ(Bytes(b.begin() + 150, b.begin() + 156), Bytes(6, 0));
    EXPECT_EQ(Bytes(b.begin() + 788, b.begin() + 796), (Bytes{0x01, 0x04, 79, 0, 0, 0, 0, 0})); // line 80
    EXPECT_EQ(b[796], 0);
}

TEST_F(BuildImage, unreadableMacroDatabaseEndsTheCompile)
{
    // 100 bytes of 'x' cannot be opened as a macro database; the build must stop before it touches
    // the old target.
    writeFileAtomic(macroDbPathFor(project), Bytes(100, 'x'));
    writeFileAtomic(target, Bytes{1, 2, 3});
    const BuildResult r = BuildNxData(store, project, target);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.en, "Compiler failed!");
    EXPECT_FALSE(r.detail.empty());
    EXPECT_EQ(readFile(target), (Bytes{1, 2, 3}));
}

TEST_F(BuildImage, pictureTableRowsAndDecoders)
{
    store.RemovePage(1);
    // Of these rows only IDs 0, 3 and 4 are sent: PID 2 and IDs of 50 and above are left out. The
    // bottom-up and top-down bitmaps give the same entry, and the extension is matched in any
    // case.
    addPicture(0, 1, ".bmp", bitmap(2, 2, {kBlueWhite, kRedGreen}));  // bottom-up
    addPicture(1, 2, ".bmp", bitmap(2, 2, {kBlueWhite, kRedGreen}));  // PID 2: not listed
    addPicture(50, 1, ".bmp", bitmap(2, 2, {kBlueWhite, kRedGreen})); // 50 and above: not sent
    addPicture(3, 1, ".BMP", bitmap(2, -2, {kRedGreen, kBlueWhite})); // top-down
    const RgbImage grey{8, 8, Bytes(8 * 8 * 3, 128)};
    addPicture(4, 1, ".jpg", encodeJpeg(grey, 95));
    Bytes expected = test::cat({{3}, kTwoByTwo, kTwoByTwo, {8, 0, 8, 0}});
    for (int i = 0; i < 64; ++i) {
        // Grey 128 in RGB565: 128 >> 3 = 16 red, 128 >> 2 = 32 green and 16 blue give 0x8410,
        // stored low byte first.
        expected.insert(expected.end(), {0x10, 0x84}); // RGB565 of grey 128
    }
    EXPECT_EQ(pictureTable(), expected);
}

TEST_F(BuildImage, missingLibraryUsesTheTemplatesPictures)
{
    // Without a library the template's pictures are sent and no library file is created.
    std::filesystem::remove(pictureDbPathFor(project));
    const Bytes t = pictureTable();
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(t[0], 1); // the system picture 0
    EXPECT_FALSE(std::filesystem::exists(pictureDbPathFor(project)));
}

struct BadPictureCase
{
    const char *name;
    const char *ext;
    std::function<Bytes()> blob;
};

TEST_F(BuildImage, picturesThatAreNotPicturesFailCleanly)
{
    const BadPictureCase cases[] = {
        {"not a bitmap", ".bmp", [] { return Bytes(200, 0x41); }},
        {"bitmap announcing more rows than it holds", ".bmp",
         [] {
             Bytes b = bitmap(2, 2, {kBlueWhite, kRedGreen});
             // 0x1388 is 5000 rows, while the data holds only two.
             b[22] = 0x88; // height 5000
             b[23] = 0x13;
             return b;
         }},
        {"bitmap wider than a picture may be", ".bmp",
         [] {
             Bytes b = bitmap(2, 1, {kRedGreen});
             // 0x011170 is 70000 pixels across.
             b[18] = 0x70; // width 70000
             b[19] = 0x11;
             b[20] = 0x01;
             return b;
         }},
        {"truncated JPEG", ".jpg",
         [] {
             Bytes j = encodeJpeg(RgbImage{16, 16, Bytes(16 * 16 * 3, 200)});
             j.resize(j.size() / 2);
             return j;
         }},
        {"not a JPEG", ".jpg", [] { return Bytes{0xFF, 0xD8, 0xFF}; }},
    };
    for (const BadPictureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt for each case, so the target and picture of the previous case are
        // gone.
        TearDown();
        SetUp();
        addPicture(7, 1, c.ext, c.blob());
        const BuildResult r = BuildNxData(store, project, target);
        EXPECT_FALSE(r.ok);
        // The error names the picture by its ID, and no target is written.
        EXPECT_NE(r.message.en.find("Picture 7"), std::string::npos) << r.message.en << r.detail;
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

// Fills the image to exactly `size` bytes: pages of text organs with 50-byte texts, then alarm
// texts for the last bytes.
void fillTo(PageStore &store, const std::filesystem::path &project, std::size_t size)
{
    const std::string fifty(50, 'x');
    int page = 1;
    int slot = 0;
    test::freshPage(store, 1);
    const auto measure = [&] { return buildDeviceImage(store, project).bytes.size(); };
    // Stop early enough that at most 80 alarm texts of up to 51 bytes close the gap.
    while (measure() + 117 + 81 + 3000 < size) {
        // 200 slots fill a page, and filling goes on with a new page.
        if (slot == 200) {
            test::freshPage(store, ++page);
            slot = 0;
        }
        test::place(store, page, {.type = 1, .slot = slot++, .text1 = fifty, .text2 = fifty});
    }
    std::size_t missing = size - measure();
    int alarm = 0;
    while (missing > 0 && alarm < 80) {
        // An entry costs its length byte plus its text, so a text of take - 1 bytes adds exactly
        // take bytes: a gap of 120 is closed by 51, 51 and then 18.
        const std::size_t take = std::min<std::size_t>(missing, 51); // length byte + up to 50
        const std::size_t length = take == 1 ? 1 : take - 1;         // "." fills an empty text
        store.setText(0, col::OrganText1, 100 + alarm, std::string(length, 'a'));
        ++alarm;
        set(store, settings::AlarmCount, static_cast<std::uint16_t>(alarm));
        // Measuring again after each alarm picks up the real growth before the next text is
        // chosen.
        missing = size - measure();
    }
}

TEST_F(BuildImage, sizeLimitOf153600Bytes)
{
    // An image of exactly kMaxImageSize (153600, that is 150 × 1024) passes and is written at that
    // size.
    fillTo(store, project, kMaxImageSize);
    BuildResult r = BuildNxData(store, project, target);
    ASSERT_TRUE(r.ok) << r.message.en << r.detail;
    EXPECT_EQ(r.size, kMaxImageSize);
    EXPECT_EQ(std::filesystem::file_size(target), kMaxImageSize);

    const int alarms = get(store, settings::AlarmCount);
    // One more alarm puts the image over the limit.
    store.setText(0, col::OrganText1, 100 + alarms, ".."); // one byte more than the "." it replaces
    set(store, settings::AlarmCount, static_cast<std::uint16_t>(alarms + 1));
    const Bytes before = readFile(target);
    r = BuildNxData(store, project, target);
    EXPECT_FALSE(r.ok);
    EXPECT_GT(r.size, kMaxImageSize);
    EXPECT_EQ(r.message.zh, "目标文件超过 150 KB ！\r已放弃生成目标文件 ！");
    // When the size check fails, the earlier target stays as it was.
    EXPECT_EQ(readFile(target), before); // the previous image stays
}

} // namespace
} // namespace atelion

namespace atelion {
namespace {

// The size meter's measurement: the length the compiler produces, lamp defaults included, with
// each page block and picture named.
TEST_F(BuildImage, measuredSizeIsTheCompiledSizeWithItsParts)
{
    test::freshPage(store, 1, "One");
    test::freshPage(store, 3, "Three");
    for (int slot = 0; slot < 6; ++slot) {
        test::place(store, 3, {.type = organ::Lamp, .slot = slot}); // empty texts get defaults
    }
    test::place(store, 1, {.type = 27, .slot = 0});
    addPicture(0, 1, ".bmp", bitmap(2, 2, {kBlueWhite, kRedGreen}));
    addPicture(4, 1, ".jpg", encodeJpeg(RgbImage{8, 8, Bytes(8 * 8 * 3, 128)}, 95));
    // The store is copied byte for byte into a second store, and only the copy is measured.
    auto copy = std::make_unique<PageStore>();
    std::ranges::copy(store.bytes(), copy->bytes().begin());

    const PictureTableSize pictures = measurePictureTable(project);
    // The measured total equals the compiled image, including the default texts of the six lamps.
    const ImageSize measured = measureDeviceImage(*copy, pictures);
    EXPECT_EQ(measured.total, image().size());
    ASSERT_EQ(measured.pictures.size(), 2u);
    EXPECT_EQ(measured.pictures[1].number, 4);
    // An 8 × 8 picture costs 4 bytes of size plus 64 pixels of 2 bytes, 132 in all.
    EXPECT_EQ(measured.pictures[1].bytes, 4u + 8 * 8 * 2);
    // The table is a count byte, the 12-byte bitmap entry and the 132-byte JPEG entry, 145 bytes.
    EXPECT_EQ(pictures.bytes, 1u + 12 + 4 + 8 * 8 * 2);
    ASSERT_EQ(measured.pages.size(), 2u);
    // Asking for the single largest page returns page 3, whose six lamps outweigh page 1's one
    // line.
    const std::vector<ImagePart> largest = largestParts(measured.pages, 1);
    ASSERT_EQ(largest.size(), 1u);
    EXPECT_EQ(largest[0].number, 3);
    EXPECT_GT(largest[0].bytes, measured.pages[0].bytes);
}

} // namespace
} // namespace atelion
