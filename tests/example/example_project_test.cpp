/*
 * Checks the bundled example project from end to end. SetUp copies the project file and its
 * picture and macro databases into a fresh scratch folder, then opens the copy into a PageStore.
 * The tests walk that store page by page and slot by slot, run the compile check and the image
 * build into the same folder, and load the macro table and picture library from the copied path.
 * They then compare the decompressed store and the built image with recorded sizes and hashes.
 * Each test gets its own fixture and folder, so an image built by one never meets another.
 */
#include "compiler/build_nx_data.h"
#include "compiler/compile_check.h"
#include "compiler/device_image.h"
#include "macro/label_check.h"
#include "macro/macro_table.h"
#include "model/project_file.h"
#include "organs/picture_library.h"
#include "params/device_lists.h"
#include "platform/compression.h"
#include "platform/data_dir.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <set>

namespace atelion {
namespace {

// The bundled example, copied so that the test never touches the build tree's files.
class ExampleProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path examples = dataDir() / "Examples";
        // All three files are needed because the macro table and picture library are read from
        // files beside the project path; a failed ASSERT here ends SetUp and gtest then skips the
        // test body.
        for (const char *ext : {".QV3", ".PIC", ".M"}) {
            const std::string name = std::string("茶叶整形机") + ext;
            ASSERT_TRUE(std::filesystem::exists(examples / name)) << examples / name;
            // copy_file without options reports an error if the target exists, so this relies on
            // m_dir being empty for every new fixture.
            std::filesystem::copy_file(examples / name, m_dir / name);
        }
        const OpenResult opened = openProject(m_store, project());
        ASSERT_TRUE(opened.outcome.ok) << opened.outcome.detail;
    }
    std::filesystem::path project() const { return m_dir / "茶叶整形机.QV3"; }

    test::ScratchDir m_dir;
    PageStore m_store;
};

TEST_F(ExampleProjectTest, EveryOrganTypeAppears)
{
    std::set<int> types;
    // Page and slot bounds are inclusive; pages the store reports as unused are skipped, and organ
    // type 0 marks an empty slot.
    for (int page = 1; page <= kMaxPage; ++page) {
        if (!m_store.IsPageUsed(page)) {
            continue;
        }
        for (int slot = 0; slot <= kMaxOrganSlot; ++slot) {
            if (const int t = m_store.organType(page, slot); t != 0) {
                types.insert(t);
            }
        }
    }
    // Exactly these sixteen type numbers, so adding or dropping any organ type in the example
    // changes the result.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 25, 26, 27, 34}));
    EXPECT_EQ(get(m_store, settings::InitialPage), 1u);
    // Page attributes are stored in GBK and are converted to UTF-8 before being compared with a
    // source literal.
    EXPECT_EQ(gbkToUtf8(m_store.pageAttr(2, attr::Name)), "运行画面");
}

TEST_F(ExampleProjectTest, PassesTheCompileCheck)
{
    // The device lists built from the store are what StartCheck checks the organs against.
    const DeviceLists lists = ProInitialize(m_store);
    const CheckResult check = StartCheck(m_store, lists);
    // Each reported row becomes its own failure naming page, slot and English text, so one run
    // lists every problem rather than only a count.
    for (const CheckRow &row : check.rows) {
        ADD_FAILURE() << "page " << row.page << " slot " << row.slot << ": " << row.text().en;
    }
    EXPECT_FALSE(check.registersClamped);
}

TEST_F(ExampleProjectTest, CompilesUnder150KB)
{
    const std::filesystem::path image = m_dir / "QV.bin";
    // The image goes into the scratch folder, and BuildNxData's reported size must match the bytes
    // that land on disk.
    const BuildResult built = BuildNxData(m_store, project(), image);
    ASSERT_TRUE(built.ok) << built.message.en << " " << built.detail;
    EXPECT_TRUE(built.warnings.empty());
    EXPECT_LT(built.size, kMaxImageSize);
    EXPECT_EQ(std::filesystem::file_size(image), built.size);
}

TEST_F(ExampleProjectTest, AlarmsInBothLanguages)
{
    const int count = get(m_store, settings::AlarmCount);
    EXPECT_GE(count, 8);
    // Alarm k lives on page 0 at row FirstAlarmText + k; OrganText1 and OrganText2 hold its two
    // languages, and both must be filled.
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(m_store.text(0, col::OrganText1, settings::FirstAlarmText + k).empty());
        EXPECT_FALSE(m_store.text(0, col::OrganText2, settings::FirstAlarmText + k).empty());
    }
}

TEST_F(ExampleProjectTest, ClockMacroCountsAndCompares)
{
    const MacroLoadResult loaded = loadMacroTable(project());
    EXPECT_FALSE(loaded.truncated);
    EXPECT_FALSE(checkLabels(loaded.table));
    std::set<int> codes;
    // lastUsedLine is inclusive, so the loop collects the code of every line up to and including
    // the last one in use.
    for (int i = 0; i <= lastUsedLine(loaded.table); ++i) {
        codes.insert(loaded.table[static_cast<std::size_t>(i)].code);
    }
    EXPECT_TRUE(codes.count(1));  // counter
    EXPECT_TRUE(codes.count(19)); // comparison
    EXPECT_TRUE(codes.count(26)); // its label
    EXPECT_EQ(get(m_store, settings::ClockMacroOn), 1);
}

TEST_F(ExampleProjectTest, PicturesOrgansReferToExist)
{
    PictureLibrary library;
    // The library is opened from the project path, so it reads the copied picture database beside
    // it.
    library.ADOConnected(project());
    ASSERT_TRUE(library.row(1));
    ASSERT_TRUE(library.row(2));
    EXPECT_EQ(library.row(1)->ext, ".bmp");
    EXPECT_EQ(library.row(2)->ext, ".jpg");
    for (int page = 1; page <= kMaxPage; ++page) {
        // The page check sits in the loop condition, so for an unused page the inner loop ends
        // before its first slot.
        for (int slot = 0; m_store.IsPageUsed(page) && slot <= kMaxOrganSlot; ++slot) {
            // Type 6 organs keep their picture number in OrganParamB, and that picture's stored
            // size must equal the organ's width and height.
            if (m_store.organType(page, slot) != 6) {
                continue;
            }
            const int number = m_store.get(page, col::OrganParamB, slot);
            SCOPED_TRACE(number);
            const GainedImage gained = library.GainImage(number);
            ASSERT_TRUE(gained.picture);
            EXPECT_EQ(gained.picture->width, m_store.get(page, col::OrganWidth, slot));
            EXPECT_EQ(gained.picture->height, m_store.get(page, col::OrganHeight, slot));
        }
    }
}

// 64-bit FNV-1a over the bytes: each byte is xored into the running hash and the result multiplied
// by the prime, wrapping modulo 2^64 as unsigned arithmetic.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint8_t b : bytes) {
        h = (h ^ b) * 0x100000001b3ull;
    }
    return h;
}

// The generator places its organs through the organ catalogue (organs/organ_placement.h). The
// example's bytes were recorded when the generator still had its own copy of the placement
// values; the catalogue must give the same project byte for byte, and the compiler the same
// image.
TEST_F(ExampleProjectTest, StoreAndImageAreTheRecordedBytes)
{
    const std::vector<std::uint8_t> file = readFile(project());
    std::vector<std::uint8_t> store(kStoreSize);
    // The project file is compressed; it is inflated into a buffer the size of a whole store.
    const DecompressResult raw = ZipDecompression(file, store);
    EXPECT_EQ(raw.bytesWritten, 5 * kRecordSize); // the settings, pages 1..3 and one record more
    // Only the written prefix is hashed, so the untouched zero tail of the buffer has no effect on
    // the result.
    EXPECT_EQ(fnv1a(std::span(store).first(raw.bytesWritten)), 0xac9d3200a9a875d8ull);

    const std::filesystem::path image = m_dir / "QV.bin";
    const BuildResult built = BuildNxData(m_store, project(), image);
    ASSERT_TRUE(built.ok) << built.message.en << " " << built.detail;
    const std::vector<std::uint8_t> bytes = readFile(image);
    // Size and hash together pin the compiled image byte for byte.
    EXPECT_EQ(bytes.size(), 11012u);
    EXPECT_EQ(fnv1a(bytes), 0x8f06a9768945e603ull);
}

} // namespace
} // namespace atelion
