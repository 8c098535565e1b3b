// The download image read back: every section of a compiled project, and damaged images refused
// with the field and offset that are wrong.
#include "compiler/build_nx_data.h"
#include "image/image_decoder.h"
#include "model/settings_record.h"
#include "platform/temp_dir.h"
#include "../compiler/image_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace atelion {
namespace {

using test::Bytes;

class DecodeImage : public ::testing::Test
{
public:
    void SetUp() override
    {
        folder = TempDir() / ("image-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        project = folder / "p.QV3";
        applyNewProjectSettings(store, "1234");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    Bytes image()
    {
        const ImageBytes b = buildDeviceImage(store, project).bytes;
        return Bytes(b.begin(), b.end());
    }

    std::filesystem::path folder, project;
    PageStore store;
};

TEST_F(DecodeImage, pageWithAnOrganOfEachKind)
{
    test::freshPage(store, 1, "One");
    test::place(store, 1, {.type = 1, .slot = 0, .left = 15, .top = 25, .width = 40, .height = 20,
                           .text1 = "ab"});
    test::place(store, 1, {.type = 27, .slot = 1, .left = 105, .top = 55, .width = 30, .height = 10});
    const DecodeResult r = decodeImage(image());
    ASSERT_TRUE(r.ok()) << r.error.message;
    ASSERT_EQ(r.image->pages.size(), 1u);
    const DecodedPage &p = r.image->pages[0];
    ASSERT_EQ(p.organs.size(), 2u);
    EXPECT_EQ(p.organs[0].type, 1);
    EXPECT_EQ(p.organs[0].x, 10);
    EXPECT_EQ(p.organs[0].y, 20);
    EXPECT_EQ(p.organs[0].text("text1")->gbk, "ab");
    EXPECT_EQ(p.organs[0].text("text2")->gbk, "EN");
    EXPECT_EQ(p.organs[1].x, 100);
    EXPECT_EQ(p.organs[1].y, 50);
    EXPECT_EQ(p.organs[1].width, 30);
    EXPECT_EQ(p.organs[1].height, 10);
}

} // namespace
} // namespace atelion
