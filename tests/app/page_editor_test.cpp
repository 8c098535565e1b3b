/*
 * Tests the page editor and its drawing helpers: the dotted grid and border painted behind a page,
 * the page colour read from page text, the dotted frame widget, and the editors the main window
 * opens for each page. The free tests call the painting functions directly and inspect pixels. The
 * fixture tests drive a UiFixture window: they create a project, change the page store through
 * changePage, then call PageCountRefresh. After that they read back editor geometry, the shared
 * window state (CurrentPage, DisplayWidth, OrganTool) and child widgets found by object name.
 * Several tests rely on openTwoEditors leaving both pages open and page 2 current.
 */
#include "tests/app/ui_fixture.h"

#include "editor/page_background.h"
#include "editor/page_canvas.h"
#include "editor/page_shapes.h"
#include "editor/structure_page.h"
#include "organs/organ_geometry.h"
#include "organs/organ_types.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace atelion::test {
namespace {

// Opaque white in ARGB, the page colour the helpers paint on; any other pixel counts as drawn.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Paints the page on white, so every pixel that is not kWhite belongs to the grid or the border.
QImage paint(QSize size, GridAttributes grid)
{
    return paintPageBackground(size, QColor(Qt::white), grid);
}

// Collects non-white pixels row by row, left to right, skipping the one-pixel outer ring where the
// border is drawn, so only grid dots remain; the order matters because the tests compare whole
// vectors.
std::vector<QPoint> dotsInside(const QImage &image)
{
    std::vector<QPoint> dots;
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < image.width() - 1; ++x) {
            if (image.pixel(x, y) != kWhite) {
                dots.emplace_back(x, y);
            }
        }
    }
    return dots;
}

// GriX is the distance between dot rows, GriY the distance between dots in a row.
TEST(PageBackground, gridXIsTheVerticalSpacing)
{
    // Grid {32, 16, colour 0, shown} on 64x70: rows fall at y = 32 and 64, since a height of 70
    // keeps 64 inside. Dots fall every 16 pixels at x = 16, 32 and 48. The expected list follows
    // dotsInside's row-major order.
    const QImage image = paint({64, 70}, {32, 16, 0x000000, true});
    const std::vector<QPoint> expected = {{16, 32}, {32, 32}, {48, 32},
                                          {16, 64}, {32, 64}, {48, 64}};
    EXPECT_EQ(dotsInside(image), expected);
}

TEST(PageBackground, dotsOnTheEdgeAreClippedAndTheBorderIsDrawn)
{
    // 64 / 16 = 4 columns: the fourth would sit at x = 64, outside the canvas.
    const QImage image = paint({64, 64}, {32, 16, 0x0000FF, true});
    // The border is dotted in the grid colour; its gaps show the page colour.
    const QRgb red = QColor(Qt::red).rgb();
    // Each pass checks a row and a column together: edge 0 gives the top row and the left column,
    // edge 63 the bottom row and the right column.
    for (const int edge : {0, 63}) {
        int dots = 0;
        for (int i = 0; i < 64; ++i) {
            for (const QRgb p : {image.pixel(i, edge), image.pixel(edge, i)}) {
                EXPECT_TRUE(p == red || p == kWhite);
                dots += p == red ? 1 : 0;
            }
        }
        // Each pass samples 128 pixels; at least 42 (integer 2 * 64 / 3) must be red, which a
        // dotted line with short gaps passes.
        EXPECT_GE(dots, 2 * 64 / 3);
    }
    EXPECT_EQ(dotsInside(image).size(), 3u); // row 32 only; row 64 is off the canvas
}

TEST(PageBackground, hiddenOrDegenerateGridsDrawNoDots)
{
    struct Case
    {
        const char *name;
        GridAttributes grid;
    };
    // Each case must leave the interior white: a hidden grid, a zero row or column spacing, or
    // negative spacings.
    const Case cases[] = {{"hidden", {32, 16, 0, false}},
                          {"zero rows", {0, 16, 0, true}},
                          {"zero columns", {32, 0, 0, true}},
                          {"negative", {-4, -4, 0, true}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(dotsInside(paint({100, 100}, c.grid)).empty());
    }
}

TEST(PageBackground, backgroundTextFallsBackToTheWindowColour)
{
    const QColor window(Qt::lightGray);
    struct Case
    {
        const char *text;
        QColor expected;
    };
    // The text is a decimal colour with red in the lowest byte: 255 is red and 16711680 (0xFF0000)
    // is blue. Empty text, non-numeric text, negative values and values above 0xFFFFFF, such as
    // 16777216, fall back to the window colour.
    const Case cases[] = {{"255", QColor(255, 0, 0)},
                          {"16711680", QColor(0, 0, 255)},
                          {"", window},
                          {"blue", window},
                          {"-1", window},
                          {"16777216", window}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pageBackgroundColour(c.text, window), c.expected);
    }
}

// The rubber band and group frame were grey dots, lost on a grey page: they show on any page.
TEST(PageShapes, theDottedFrameShowsOnAnyPageColour)
{
    // These colours run from white to black through light and dark greys, where an outline in one
    // fixed grey would match the page.
    const QColor pages[] = {Qt::white, QColor(0xC0, 0xC0, 0xC0), Qt::gray, Qt::darkGray, Qt::black};
    for (const QColor &page : pages) {
        SCOPED_TRACE(page.name().toStdString());
        QWidget holder;
        holder.resize(40, 30);
        QPalette palette = holder.palette();
        palette.setColor(QPalette::Window, page);
        holder.setPalette(palette);
        // autoFillBackground makes grab paint the palette's Window colour behind the frame, so the
        // grabbed pixels compare against the page colour.
        holder.setAutoFillBackground(true);
        auto *band = new DottedFrame(&holder);
        band->setGeometry(5, 5, 30, 20);
        band->setOutlineVisible(true);
        const QImage image = holder.grab().toImage();
        int standingOut = 0;
        for (int x = 5; x < 35; ++x) {
            // A pixel stands out when its grey level differs from the page's by at least 96 of
            // 255. Only 10 of the 30 pixels along the top edge (y = 5, x = 5 to 34) must do so,
            // leaving room for the gaps between dots.
            standingOut += std::abs(qGray(image.pixel(x, 5)) - qGray(page.rgb())) >= 96 ? 1 : 0;
        }
        EXPECT_GE(standingOut, 10);
    }
}

// Adds openTwoEditors to UiFixture, whose window, message log and page helpers the tests use.
class PageEditorTest : public UiFixture
{
protected:
    // A new project with pages 1 and 2, both open in editors, page 2 the current one.
    void openTwoEditors()
    {
        window->files().FileNew();
        initPage(2, "Second");
        window->state().CurrentPage = 2;
        window->pages().PageCountRefresh();
        // Callers wrap this in ASSERT_NO_FATAL_FAILURE, so a failed count here stops the test
        // before it reaches for a missing editor.
        ASSERT_EQ(window->editors().size(), 2);
    }
};

TEST_F(PageEditorTest, pageSizeCaptionAndBoundsOfAnEditor)
{
    window->files().FileNew();
    struct Case
    {
        const char *name;
        const char *own;
        const char *width;
        const char *height;
        Size expected;
    };
    // OwnSize "Y" with numeric width and height uses them. A non-numeric width falls back to
    // 200x100. An empty flag ignores the own size and takes the model size, 320x240 for model 1.
    const Case cases[] = {{"own size", "Y", "300", "120", {300, 120}},
                          {"own size not a number", "Y", "30x", "120", {200, 100}},
                          {"model size (model 1)", "", "300", "120", {320, 240}}};
    // Each case uses its own page number from 10 upward, so each refresh opens a new editor, which
    // becomes the active one.
    int page = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->state().CurrentPage = page;
        changePage(page, [&](PageStore &store) {
            store.InitPage(page, "P");
            store.setText(page, col::PageAttr, attr::OwnSize, c.own);
            store.setText(page, col::PageAttr, attr::OwnWidth, c.width);
            store.setText(page, col::PageAttr, attr::OwnHeight, c.height);
            // Background 65280 is 0x00FF00, green in either byte order; it is checked against the
            // editor below.
            store.setText(page, col::PageAttr, attr::Background, "65280");
        });
        window->pages().PageCountRefresh();
        TStructureP *editor = window->activeEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->caption(), QString::number(page) + QStringLiteral(":P"));
        EXPECT_EQ(editor->pageSize(), c.expected);
        EXPECT_EQ(editor->canvasImage().size(), QSize(c.expected.width, c.expected.height));
        // The minimum size is the page plus 10 each way, and the move bounds run from (6, 6) to
        // the page plus 4. For 300x120 that gives 310x130 and a rectangle from (6, 6) to (304,
        // 124).
        EXPECT_EQ(editor->minimumSize(), QSize(c.expected.width + 10, c.expected.height + 10));
        EXPECT_EQ(editor->moveBounds(),
                  QRect(QPoint(6, 6), QPoint(c.expected.width + 4, c.expected.height + 4)));
        EXPECT_EQ(editor->backgroundColour(), QColor(0, 255, 0));
        // Opening the editor also copies its page size into the shared DisplayWidth and
        // DisplayHeight.
        EXPECT_EQ(window->state().DisplayWidth, c.expected.width);
        EXPECT_EQ(window->state().DisplayHeight, c.expected.height);
        EXPECT_EQ(window->state().CurrentPage, page);
        ++page;
    }
}

TEST_F(PageEditorTest, oversizedPageIsRefusedWithTheTooManyWindowsMessage)
{
    window->files().FileNew();
    changePage(2, [](PageStore &store) {
        store.InitPage(2, "Huge");
        store.setText(2, col::PageAttr, attr::OwnSize, "Y");
        // A page of 100000x100000 is refused, not opened; the checks below expect one
        // informational message and only page 1's editor left.
        store.setText(2, col::PageAttr, attr::OwnWidth, "100000");
        store.setText(2, col::PageAttr, attr::OwnHeight, "100000");
    });
    window->state().CurrentPage = 2;
    window->pages().PageCountRefresh();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("同时打开画面数不得太多 ！"));
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(window->editors().size(), 1);
}

TEST_F(PageEditorTest, activatingAnEditorMakesItsPageCurrent)
{
    ASSERT_NO_FATAL_FAILURE(openTwoEditors());
    TStructureP *first = window->editors().front();
    // Activating an editor sets CurrentPage and moves the page tree's current item to the page
    // caption, page number and name joined by a colon.
    first->activate();
    EXPECT_EQ(window->state().CurrentPage, 1);
    EXPECT_EQ(window->pageTree()->currentItem()->text(0), QStringLiteral("1:Window1"));
}

// A linear search of the open editors by page number; nullptr when no editor shows the page.
TStructureP *editorOf(TMainFrm &window, int page)
{
    for (TStructureP *editor : window.editors()) {
        if (editor->pageNumber() == page) {
            return editor;
        }
    }
    return nullptr;
}

// Builds a mouse move with no button at a widget-local point, maps that point to global
// coordinates, and delivers it straight to the widget.
void hover(QWidget *widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The placement frame follows the pointer only over the active editor: Esc there used to leave
// the frame of another window on its page.
TEST_F(PageEditorTest, thePlacementFrameShowsOnlyInTheActiveEditor)
{
    ASSERT_NO_FATAL_FAILURE(openTwoEditors());
    TStructureP *first = editorOf(*window, 1);
    TStructureP *second = editorOf(*window, 2);
    ASSERT_TRUE(first && second);
    // Shape1 is the frame child each editor owns, found by object name.
    const auto frameOf = [](TStructureP *e) { return e->findChild<QWidget *>("Shape1"); };
    // With a lamp chosen as the tool, a hover over the active editor's canvas shows its frame.
    window->state().OrganTool = organ::Lamp;
    hover(first->canvas(), {30, 30});
    EXPECT_FALSE(frameOf(first)->isVisible()) << "page 1 is not the active editor";
    first->activate();
    hover(first->canvas(), {30, 30});
    EXPECT_TRUE(frameOf(first)->isVisible());
    second->activate();
    EXPECT_FALSE(frameOf(first)->isVisible()) << "left behind when page 2 became active";
    hover(second->canvas(), {40, 40});
    // Esc in the active editor clears OrganTool to 0; neither editor may keep a visible frame.
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_EQ(window->state().OrganTool, 0);
    EXPECT_FALSE(frameOf(first)->isVisible());
    EXPECT_FALSE(frameOf(second)->isVisible());
}

// Delete and the arrows act on the active editor only: another editor's selection stays, but
// its handles are muted.
TEST_F(PageEditorTest, onlyTheActiveEditorShowsItsSelectionInTheHandleColour)
{
    ASSERT_NO_FATAL_FAILURE(openTwoEditors());
    for (const int page : {1, 2}) {
        changePage(page, [&](PageStore &s) {
            // Each page gets a lamp in slot 0 with rectangle {20, 20, 20, 20}, so selectOrgan(0)
            // has an organ to select on both pages.
            s.set(page, col::OrganType, 0, std::uint8_t(organ::Lamp));
            setOrganRect(s, page, 0, {20, 20, 20, 20});
        });
    }
    TStructureP *first = editorOf(*window, 1);
    TStructureP *second = editorOf(*window, 2);
    const auto handleFill = [](TStructureP *e) {
        // Shape9 is a SquareShape of the selection; fill gives the colour it is painted in.
        return static_cast<SquareShape *>(e->findChild<QWidget *>("Shape9"))->fill();
    };
    first->activate();
    first->selectOrgan(0);
    const QColor active = handleFill(first);
    second->activate();
    second->selectOrgan(0);
    EXPECT_TRUE(first->findChild<QWidget *>("Shape9")->isVisible());
    // Once page 2 is active, page 1's handle stays visible but loses the active colour, which must
    // be dark blue.
    EXPECT_NE(handleFill(first), active);
    EXPECT_EQ(handleFill(second), active);
    EXPECT_EQ(active, QColor(Qt::darkBlue));
}

// Tiled editors smaller than their page scroll to every part of the canvas.
TEST_F(PageEditorTest, tiledEditorsScrollToTheWholeCanvas)
{
    ASSERT_NO_FATAL_FAILURE(openTwoEditors());
    // The window is kept small, so tiled editors cannot show their whole page and must scroll in
    // at least one direction.
    window->resize(520, 420);
    QApplication::processEvents();
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        SCOPED_TRACE(orientation == Qt::Vertical ? "side by side" : "one above the other");
        window->view().tileEditors(orientation);
        QApplication::processEvents();
        // Each subwindow wraps a QScrollArea whose widget is the editor. Each scroll range must
        // equal how far the editor's minimum size exceeds the viewport, or 0 when it fits.
        for (QMdiSubWindow *sub : window->mdiArea()->subWindowList()) {
            auto *scroll = qobject_cast<QScrollArea *>(sub->widget());
            ASSERT_NE(scroll, nullptr);
            auto *editor = qobject_cast<TStructureP *>(scroll->widget());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(sub->windowTitle(), editor->caption());
            const QSize page = editor->minimumSize();
            const QSize view = scroll->viewport()->size();
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(),
                      std::max(0, page.width() - view.width()));
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(),
                      std::max(0, page.height() - view.height()));
        }
        // Side by side cuts the width and one above the other cuts the height, so the first window
        // must scroll in that direction.
        const bool cut = orientation == Qt::Vertical;
        const QScrollArea *first =
            qobject_cast<QScrollArea *>(window->mdiArea()->subWindowList().front()->widget());
        EXPECT_GT((cut ? first->horizontalScrollBar() : first->verticalScrollBar())->maximum(), 0);
    }
    // The frame still finds its editors inside the scroll areas.
    EXPECT_EQ(window->editors().size(), 2);
    ASSERT_NE(window->activeEditor(), nullptr);
    // Activation through the MDI area, not through the editor, must still update CurrentPage.
    window->mdiArea()->activateNextSubWindow();
    ASSERT_NE(window->activeEditor(), nullptr);
    EXPECT_EQ(window->state().CurrentPage, window->activeEditor()->pageNumber());
    // Looking up page 1's caption must bring that editor forward again, found inside its scroll
    // area.
    window->pages().LookupFrmShow(QStringLiteral("1:Window1"), -1);
    EXPECT_EQ(window->activeEditor()->caption(), QStringLiteral("1:Window1"));
}

} // namespace
} // namespace atelion::test
