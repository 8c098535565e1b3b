/*
 * Runs the program's pictures command through runCli on a project made by new and checks each
 * action's exit code and a piece of its output: 0 for success, 1 for a refused or failed action, 2
 * for an argument that is not a number. The first test runs its cases in order on one project, so
 * each case sees the changes made before it. The second checks that failing actions print no
 * success line and write no file.
 */
#include "organs/picture_library.h"
#include "platform/file_io.h"
#include "tests/support/run_cli.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

using test::quoted;
using test::runCli;

TEST(PicturesCli, EveryAction)
{
    test::ScratchDir dir;
    const std::string project = quoted((dir / "p.QV3").string());
    ASSERT_EQ(runCli("new " + project).exitCode, 0);
    // Four by two pixels at three bytes each is 24 bytes, all 200.
    RgbImage image{4, 2, std::vector<std::uint8_t>(24, 200)};
    writeFileAtomic(dir / "leaf.bmp", encodeBmp(image));
    writeFileAtomic(dir / "tea.jpg", encodeJpeg(image));

    struct Case
    {
        const char *name;
        std::string arguments;
        int exitCode;
        const char *output;
    };
    // Order matters: pictures 1 and 2 are added, 1 becomes leaf.jpg so the export writes out.jpg,
    // 2 is deleted, and the final list shows only 0 and 1.
    const Case cases[] = {
        {"list the template", "list " + project, 0, "0\tSystem.bmp\t32(W)*32(H)   3.54 KB\n"},
        {"add a bitmap", "add " + quoted((dir / "leaf.bmp").string()) + " " + project, 0,
         "Added picture 1\n"},
        {"add a JPEG", "add " + quoted((dir / "tea.jpg").string()) + " " + project, 0,
         "Added picture 2\n"},
        {"convert", "convert 1 " + project, 0, "Picture 1 is now leaf.jpg\n"},
        {"export", "export 1 " + quoted((dir / "out").string()) + " " + project, 0, "Wrote "},
        {"replace", "replace 2 " + quoted((dir / "leaf.bmp").string()) + " " + project, 0,
         "Replaced picture 2\n"},
        {"delete 0 refused", "delete 0 " + project, 1, "0 is reserved for the system library!\n"},
        {"replace 0 refused", "replace 0 " + quoted((dir / "leaf.bmp").string()) + " " + project, 1,
         "0 Is reserved for the system library!\n"},
        {"delete", "delete 2 " + project, 0, "Deleted picture 2\n"},
        {"compact", "compact " + project, 0, "Compacted "},
        {"list at the end", "list " + project, 0,
         "0\tSystem.bmp\t32(W)*32(H)   3.54 KB\n1\tleaf.jpg\t4(W)*2(H)   0."},
        {"missing picture", "export 9 x " + project, 1, "The picture does not already exist!"},
        {"bad number", "delete x " + project, 2, ""},
        {"missing project", "list " + quoted((dir / "none.QV3").string()), 1, "not found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = runCli("pictures " + c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        // Output is matched as a substring, so partial texts such as "Wrote " or "not found"
        // suffice, and the empty text of the bad-number case leaves only its exit code to check.
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "out.jpg"));
    // The missing-project case must not create a picture database for that project.
    EXPECT_FALSE(std::filesystem::exists(dir / "none.PIC"));
}

// A failed command printed its success line first ("Added picture " + the error), and an empty or
// folder-only name wrote a hidden file.
TEST(PicturesCli, successIsPrintedOnlyAfterSuccessAndOutputsNeedAName)
{
    test::ScratchDir dir;
    const std::string project = quoted((dir / "p.QV3").string());
    ASSERT_EQ(runCli("new " + project).exitCode, 0);
    // Forty 'B' bytes make a .bmp file that exists but cannot be decoded.
    writeFileAtomic(dir / "broken.bmp", std::vector<std::uint8_t>(40, 'B'));
    std::filesystem::create_directory(dir / "folder");
    struct Case
    {
        const char *name;
        std::string arguments;
        const char *success; // must not appear
    };
    const Case cases[] = {
        {"add a missing file", "add " + quoted((dir / "none.bmp").string()), "Added picture"},
        {"add a broken bitmap", "add " + quoted((dir / "broken.bmp").string()), "Added picture"},
        {"export a missing picture", "export 9 " + quoted((dir / "x").string()), "Wrote"},
        {"export to an empty name", "export 0 ''", "Wrote"},
        {"export to a folder-only name", "export 0 " + quoted((dir / "folder/").string()), "Wrote"},
        {"export to a folder", "export 0 " + quoted((dir / "folder").string()), "Wrote"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each command runs from inside the scratch directory, so an empty or folder-only output
        // name would resolve there; the project comes last, after the action's own arguments.
        const auto r =
            runCli("pictures " + c.arguments + " " + project, "cd " + quoted(dir.path()));
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(r.output.find(c.success), std::string::npos) << r.output;
    }
    // Picture 0 is a bitmap, so a misread export name would show up as a file in folder, as ".bmp"
    // or as "folder.bmp".
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
    EXPECT_FALSE(std::filesystem::exists(dir / ".bmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "folder.bmp"));
}

} // namespace
} // namespace atelion
