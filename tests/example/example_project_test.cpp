#include "compiler/compile_check.h"
#include "macro/label_check.h"
#include "macro/macro_table.h"
#include "model/project_file.h"
#include "organs/picture_library.h"
#include "params/device_lists.h"
#include "platform/data_dir.h"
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
        for (const char *ext : {".QV3", ".PIC", ".M"}) {
            const std::string name = std::string("茶叶整形机") + ext;
            ASSERT_TRUE(std::filesystem::exists(examples / name)) << examples / name;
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
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 25, 26, 27, 34}));
    EXPECT_EQ(get(m_store, settings::InitialPage), 1u);
    EXPECT_EQ(gbkToUtf8(m_store.pageAttr(2, attr::Name)), "运行画面");
}

TEST_F(ExampleProjectTest, PassesTheCompileCheck)
{
    const DeviceLists lists = ProInitialize(m_store);
    const CheckResult check = StartCheck(m_store, lists);
    for (const CheckRow &row : check.rows) {
        ADD_FAILURE() << "page " << row.page << " slot " << row.slot << ": " << row.text().en;
    }
    EXPECT_FALSE(check.registersClamped);
}

TEST_F(ExampleProjectTest, AlarmsInBothLanguages)
{
    const int count = get(m_store, settings::AlarmCount);
    EXPECT_GE(count, 8);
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
    library.ADOConnected(project());
    ASSERT_TRUE(library.row(1));
    ASSERT_TRUE(library.row(2));
    EXPECT_EQ(library.row(1)->ext, ".bmp");
    EXPECT_EQ(library.row(2)->ext, ".jpg");
    for (int page = 1; page <= kMaxPage; ++page) {
        for (int slot = 0; m_store.IsPageUsed(page) && slot <= kMaxOrganSlot; ++slot) {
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

} // namespace
} // namespace atelion
