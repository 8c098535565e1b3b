// Whole pages: canvas, background, organs in slot order at their repaired geometry; and the
// editor's --render verb on the example project.
#include "tests/editor/preview_checks.h"

#include "editor/page_render.h"
#include "organs/organ_types.h"
#include "tests/support/scratch_dir.h"

// run_cli.h runs the program that ATELION_CLI names: here the editor itself.
#define ATELION_CLI ATELION_EDITOR
#include "tests/support/run_cli.h"

#include <filesystem>

namespace atelion::test {
namespace {

// Renders whole pages with renderPage and drives the editor's --render verb from the command line.
// ownSizePage builds a 64 x 48 page with a red background, and the renders turn the grid off so
// that only the background and organs colour the pixels. One test checks the repaired organ
// geometry through establishedGeometry; the render test's pixels also show organs painted in slot
// order over the background. The verb tests run the editor through runCli, aliased at the top,
// with display variables cleared. They check the written PNG's size, the exit code 1 with a reason
// and no output file on each refusal, and the verb's place in the help text.
constexpr Size kOwnSize{64, 48};

// A page of its own size 64 x 48 with a red background.
void ownSizePage(PageStore &store)
{
    freshPage(store, kPage);
    // The own-size flag and both dimensions are stored as page attribute texts, with the
    // background as a decimal colour.
    store.setText(kPage, col::PageAttr, attr::OwnSize, "Y");
    store.setText(kPage, col::PageAttr, attr::OwnWidth, "64");
    store.setText(kPage, col::PageAttr, attr::OwnHeight, "48");
    store.setText(kPage, col::PageAttr, attr::Background, std::to_string(kRed));
}

PageRenderOptions plainOptions()
{
    PageRenderOptions options;
    // With the grid hidden, only the background and the organs colour the pixels the checks read.
    options.grid.shown = false;
    return options;
}

TEST(PageRender, organsInSlotOrderOverTheBackground)
{
    PageStore store;
    ownSizePage(store);
    // Slot 0: an opaque green block at the page's corner; slot 1: an unfilled blue rectangle
    // overlapping it; slot 2: a yellow block whose left lies beyond the page (moved to 6).
    place(store, kPage,
          {.type = organ::Text,
           .slot = 0,
           .left = 5,
           .top = 5,
           .width = 20,
           .height = 10,
           .back = kGreen,
           .front = kGreen});
    place(store, kPage,
          {.type = organ::Rectangle,
           .slot = 1,
           .left = 15,
           .top = 5,
           .width = 20,
           .height = 10,
           .front = kBlue});
    place(store, kPage,
          {.type = organ::Text,
           .slot = 2,
           .left = 200,
           .top = 30,
           .width = 4,
           .height = 4,
           .back = kYellow,
           .front = kYellow});
    // The expected pixels put each organ 5 pixels left of and above its stored position: slot 0 at
    // (5,5) covers (0,0), and slot 2, moved from 200 to 6 at top 30, covers (1,25)..(4,28). Slot 1
    // is drawn after slot 0, so its outline at (10,0) is blue over green, while its unfilled
    // inside shows slot 0's green at (12,5) and the red background at (25,5).
    const QImage page = renderPage(store, kPage, plainOptions(), nullptr);
    ASSERT_EQ(page.size(), QSize(kOwnSize.width, kOwnSize.height));
    for (const Check &check :
         {pixel(0, 0, kGreen), pixel(10, 0, kBlue), pixel(12, 5, kGreen), pixel(25, 5, kRed),
          pixel(30, 30, kRed), pixel(1, 25, kYellow), pixel(4, 28, kYellow), pixel(5, 25, kRed)}) {
        check(page);
    }
}

TEST(PageRender, pagesThatCannotBeDrawn)
{
    PageStore store;
    ownSizePage(store);
    // Page 2 was never set up, page 0 lies outside the page numbers and an own width of 5000 is
    // refused; all three throw PageRenderError.
    EXPECT_THROW(renderPage(store, 2, plainOptions(), nullptr), PageRenderError);
    EXPECT_THROW(renderPage(store, 0, plainOptions(), nullptr), PageRenderError);
    store.setText(kPage, col::PageAttr, attr::OwnWidth, "5000");
    EXPECT_THROW(renderPage(store, kPage, plainOptions(), nullptr), PageRenderError);
}

TEST(PageRender, geometryIsRepairedAsTheEditorDoes)
{
    struct Case
    {
        const char *name;
        std::uint16_t left, top, width, height;
        QRect expected;
    };
    // Only values beyond the page are repaired: a left equal to the width, 64, stays, while 65
    // goes to 6. Oversized widths and heights are clamped to 64 and 48, and a size of 0 becomes
    // 16.
    const Case cases[] = {
        {"inside the page", 10, 20, 30, 20, {10, 20, 30, 20}},
        {"left on the page width stays", 64, 48, 8, 8, {64, 48, 8, 8}},
        {"left and top beyond the page go to 6", 65, 49, 8, 8, {6, 6, 8, 8}},
        {"sizes beyond the page become the page size", 5, 5, 65, 49, {5, 5, 64, 48}},
        {"a size of 0 becomes 16", 5, 5, 0, 0, {5, 5, 16, 16}},
    };
    PageStore store;
    ownSizePage(store);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row places again into slot 0, since .slot defaults to 0, so it overwrites the
        // previous row's organ.
        place(store, kPage,
              {.type = organ::Text,
               .left = c.left,
               .top = c.top,
               .width = c.width,
               .height = c.height});
        EXPECT_EQ(establishedGeometry(store, kPage, 0, kOwnSize), c.expected);
    }
}

// The verb runs where there is no display at all (kNoDisplay clears what names one).
std::string renderVerb(const std::string &arguments)
{
    return "--render " + arguments;
}

const std::string kNoDisplay = "unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY";

TEST(RenderVerb, writesThePageOfTheExampleWithoutADisplay)
{
    ScratchDir dir;
    const std::filesystem::path out = dir / "page2.png";
    for (const char *lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        // Both languages write the same output file; the size check reads it right after each run.
        const CliResult r = runCli(renderVerb(quoted(ATELION_EXAMPLE_PROJECT) + " --page 2 -o " +
                                              quoted(out.string()) + " --on --lang " + lang),
                                   kNoDisplay);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const QImage png(QString::fromStdString(out.string()), "PNG");
        EXPECT_EQ(png.size(), QSize(320, 240)); // the example's panel model 1
    }
}

TEST(RenderVerb, refusesWithAReason)
{
    ScratchDir dir;
    const std::string out = quoted((dir / "p.png").string());
    const std::string example = quoted(ATELION_EXAMPLE_PROJECT);
    struct Case
    {
        const char *name;
        std::string arguments;
        const char *reason;
    };
    const Case cases[] = {
        {"missing project", quoted((dir / "none.QV3").string()) + " --page 1 -o " + out,
         "no such project file"},
        {"page not in use", example + " --page 7 -o " + out, "Page 7 is not in use"},
        {"page out of range", example + " --page 241 -o " + out, "--page takes"},
        {"page not a number", example + " --page 2x -o " + out, "--page takes"},
        {"unknown language", example + " --page 1 --lang fr -o " + out, "--lang takes zh or en"},
        {"unknown option", example + " --page 1 --zoom 2 -o " + out, "unknown option"},
        {"no output", example + " --page 1", "-o PAGE.png is missing"},
        {"output is the project", example + " --page 1 -o " + example, "is the project file"},
    };
    // Every refusal must exit with 1, print its reason and leave no p.png behind. A page of 241
    // and the text "2x" are refused with the same --page message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = runCli(renderVerb(c.arguments), kNoDisplay);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "p.png"));
    }
}

TEST(RenderVerb, helpNamesTheVerb)
{
    // The verb's synopsis must appear both in the top-level help and in the help of --render
    // itself, each exiting with 0.
    for (const char *arguments : {"--help", "--render --help"}) {
        SCOPED_TRACE(arguments);
        const CliResult r = runCli(arguments, kNoDisplay);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.output.find("--render PROJECT.QV3 --page N -o PAGE.png"), std::string::npos);
    }
}

} // namespace
} // namespace atelion::test
