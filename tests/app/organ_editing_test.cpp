// The page editor driven as a user drives it: mouse and keys on a real editor window, checked
// against the page record and the undo history.
#include "tests/app/ui_fixture.h"

#include "app/multiple_copy_dialog.h"
#include "editor/organ_render.h"
#include "editor/page_canvas.h"
#include "editor/page_shapes.h"
#include "editor/structure_page.h"
#include "model/settings_record.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_clipboard.h"
#include "organs/organ_geometry.h"
#include "organs/organ_types.h"
#include "organs/ui/organ_dialog_host.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QToolBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace atelion::test {
namespace {

// The page every case edits; SetUp gives it its own size of 240 x 320.
constexpr int kPage = 2;

// Records the dialogs the editor opens; "OK" changes the front colour in one scope.
class FakeDialogs : public OrganDialogHost
{
public:
    explicit FakeDialogs(ProjectEditor &project) : m_project(project) {}
    // Records each slot whose dialog opens. When accept is set, it writes front colour 0x123456
    // through one PageEdit committed as an organ change, as an OK would. Otherwise it changes
    // nothing and returns false, as a Cancel would.
    bool editOrgan(QWidget *, int page, int slot) override
    {
        opened.push_back(slot);
        if (!accept) {
            return false;
        }
        PageEdit edit = m_project.editPage(page);
        edit.store().set(page, col::OrganFrontCol, slot, std::uint32_t{0x123456});
        edit.commit(page_change::Organs);
        return true;
    }
    std::vector<int> opened;
    // False by default, so a placed organ keeps its defaults unless a case opts in.
    bool accept = false;

private:
    ProjectEditor &m_project;
};

class OrganEditingTest : public UiFixture
{
protected:
    // A new project whose page 2 (240 x 320) is open in the active editor.
    void SetUp() override
    {
        UiFixture::SetUp();
        window->files().FileNew();
        // Page 2 is initialised and given its own size before the editor opens, so the editor is
        // built at 240 x 320.
        changePage(kPage, [](PageStore &s) {
            s.InitPage(kPage, "Edit");
            s.setText(kPage, col::PageAttr, attr::OwnSize, "Y");
            s.setText(kPage, col::PageAttr, attr::OwnWidth, "240");
            s.setText(kPage, col::PageAttr, attr::OwnHeight, "320");
        });
        openPage();
        // The fake dialog host is installed after the page opens and before any placement.
        dialogs = std::make_unique<FakeDialogs>(window->project());
        window->state().dialogs = dialogs.get();
    }
    void TearDown() override
    {
        // Cleared before the fixture tears down, because the fake is destroyed with the test
        // object and the window state must not keep pointing at it.
        window->state().dialogs = nullptr;
        UiFixture::TearDown();
    }

    void openPage()
    {
        // Setting the current page alone opens nothing; PageCountRefresh builds the editor for it,
        // and that editor must then be active on page 2.
        window->state().CurrentPage = kPage;
        window->pages().PageCountRefresh();
        ASSERT_NE(editor(), nullptr);
        ASSERT_EQ(editor()->pageNumber(), kPage);
    }

    TStructureP *editor() const { return window->activeEditor(); }
    const PageStore &store() const { return window->store(); }
    OrganRect rect(int slot) const { return organRect(store(), kPage, slot); }
    // Copies the page's bytes, so a record taken before a change can be compared with one taken
    // after it.
    std::vector<std::uint8_t> record() const
    {
        const auto r = store().record(kPage);
        return {r.begin(), r.end()};
    }

    // Chooses the tool and clicks the page at page pixel (x, y); returns the selected slot.
    int place(int type, int x, int y)
    {
        // Placement reads the tool from the state at click time. The returned slot is the one the
        // editor selects after placing.
        window->state().OrganTool = type;
        QTest::mouseClick(editor()->canvas(), Qt::LeftButton, {}, QPoint(x, y));
        return window->state().SelectedSlot;
    }

    QWidget *control(const QString &name) const { return editor()->findChild<QWidget *>(name); }
    QWidget *handle(Handle h) const
    {
        // Shape1 is the selection frame. The handle whose enum value is n is named Shape(n + 2),
        // so value 0 maps to Shape2.
        return control(QStringLiteral("Shape%1").arg(static_cast<int>(h) + 2));
    }

    // Presses the widget at `from` (its own coordinates), moves by `by` and releases.
    static void drag(QWidget *w, QPoint from, QPoint by)
    {
        // There is a single move between press and release, all in the widget's own coordinates.
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, from + by);
        QTest::mouseRelease(w, Qt::LeftButton, {}, from + by);
    }

    // Undoes the last step on page 2 only.
    bool undo() { return window->project().undo(kPage); }

    std::unique_ptr<FakeDialogs> dialogs;
};

TEST_F(OrganEditingTest, placementWritesTheTypeAtTheClickAndOpensTheDialog)
{
    // A click at page pixel (40, 50) stores and shows the register at (45, 55), 5 more on each
    // axis, with its default 60 x 26. The tool drops back to 0 and the dialog opens once, for slot
    // 0.
    const int slot = place(organ::Register, 40, 50);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(store().organType(kPage, slot), organ::Register);
    EXPECT_EQ(rect(slot), (OrganRect{45, 55, 60, 26}));
    EXPECT_EQ(window->state().OrganTool, 0);
    EXPECT_EQ(dialogs->opened, std::vector<int>{0});
    // Controls under their runtime names, the selection frame on the organ.
    ASSERT_NE(control(QStringLiteral("NImage0")), nullptr);
    EXPECT_EQ(control(QStringLiteral("NImage0"))->geometry(), QRect(45, 55, 60, 26));
    EXPECT_TRUE(control(QStringLiteral("Shape1"))->isVisible());
    EXPECT_EQ(control(QStringLiteral("Shape1"))->geometry(), QRect(45, 55, 60, 26));
    EXPECT_TRUE(handle(Handle::BottomRight)->isVisible());
    // The read-out gives the click point in page pixels, (40, 50), not the stored position.
    EXPECT_EQ(window->statusText(0),
              QStringLiteral(" ") + QString::fromUtf8(organTypeName(organ::Register,
                                                                    Language::Chinese).data()) +
                  QStringLiteral(" at[40,50] W:60  H:26"));
    EXPECT_TRUE(window->action("EditCutItem")->isEnabled());
    EXPECT_TRUE(window->action("LockItem")->isEnabled());
    // A fresh organ is unlocked, so Lock is live and Unlock is not.
    EXPECT_FALSE(window->action("UnlockItem")->isEnabled());
}

// The markers exist once the organ is in a group and stay hidden when the group ends.
// A transparent organ (an unfilled rectangle) lets the page and the organs below it be painted
// through it; an opaque one need not.
TEST_F(OrganEditingTest, onlyOpaquePreviewsSkipWhatLiesBelow)
{
    const int rectangle = place(organ::Rectangle, 10, 10);
    // OrganFormat 0 leaves the rectangle unfilled.
    changePage(kPage, [&](PageStore &s) { s.set(kPage, col::OrganFormat, rectangle, std::uint16_t{0}); });
    const int reg = place(organ::Register, 100, 100);
    // The transparent preview has an alpha channel and no opaque-paint attribute, so Qt paints
    // what lies below it first. The register is the other way round on both.
    EXPECT_TRUE(editor()->preview(rectangle)->image().hasAlphaChannel());
    EXPECT_FALSE(editor()->preview(rectangle)->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(editor()->preview(reg)->image().hasAlphaChannel());
    EXPECT_TRUE(editor()->preview(reg)->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(OrganEditingTest, slotSeventeenHasItsPreviewAndFourMarkers)
{
    changePage(kPage, [](PageStore &s) {
        // Slot 17 is written straight into the page without any placement and still gets its
        // preview.
        writeInitialValues(s, kPage, 17, organ::Lamp, {20, 20}, {20, 20});
    });
    EXPECT_NE(control(QStringLiteral("NImage17")), nullptr);
    editor()->pickOrgan(17);
    const QPoint corners[] = {{20, 20}, {35, 20}, {20, 35}, {35, 35}};
    for (int corner = 0; corner < 4; ++corner) {
        // Marker names carry the slot in two hex digits (17 is 11) and then the corner, giving
        // OPd110 to OPd113 in the order of the expected points.
        QWidget *marker = control(QStringLiteral("OPd11%1").arg(corner));
        ASSERT_NE(marker, nullptr) << corner;
        EXPECT_TRUE(marker->isVisible());
        EXPECT_EQ(marker->pos(), corners[corner]);
    }
    editor()->deselectAll();
    // Deselecting hides the markers without destroying them.
    EXPECT_FALSE(control(QStringLiteral("OPd110"))->isVisible());
}

// OK used to add a second step of its own, so the first Ctrl+Z seemed to do nothing.
TEST_F(OrganEditingTest, placementIsOneUndoStepWhateverTheDialogAnswers)
{
    struct Case
    {
        const char *name;
        bool accept;
        std::uint32_t frontColour; // after placing
    };
    // The colour is 0x123456 when OK writes it and 0 after Cancel. Either way one undo restores
    // the record from before placing and removes the preview, and redo brings type and colour
    // back.
    const Case cases[] = {{"OK", true, 0x123456u}, {"Cancel", false, 0u}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->accept = c.accept;
        const auto before = record();
        const int slot = place(organ::Lamp, 10, 10);
        EXPECT_EQ(store().get(kPage, col::OrganFrontCol, slot), c.frontColour);
        ASSERT_TRUE(undo());
        EXPECT_EQ(record(), before);
        EXPECT_EQ(control(QStringLiteral("NImage%1").arg(slot)), nullptr);
        ASSERT_TRUE(window->project().redo(kPage));
        EXPECT_EQ(store().organType(kPage, slot), organ::Lamp);
        EXPECT_EQ(store().get(kPage, col::OrganFrontCol, slot), c.frontColour);
    }
}

TEST_F(OrganEditingTest, aRegisterClickedNearTheRightEdgeJumpsToTheLeft)
{
    struct Case
    {
        int pageX;
        int left;
    };
    // At page x 230 the register keeps the usual offset of 5, giving left 235. At 236 it goes to
    // left 6, the same smallest left a drag reaches.
    for (const Case c : {Case{230, 235}, Case{236, 6}}) {
        const int slot = place(organ::Register, c.pageX, 40);
        EXPECT_EQ(store().get(kPage, col::OrganLeft, slot), c.left) << c.pageX;
    }
}

TEST_F(OrganEditingTest, placementWithoutAFreeSlotIsRefused)
{
    struct Case
    {
        const char *what;
        int firstFull, lastFull, type;
    };
    // In the first case every slot from 0 to 199 holds a lamp. In the second only 135..199 are
    // full, which already leaves no slot for a dynamic text even though 0..134 are empty.
    const Case cases[] = {{"the 201st organ", 0, 199, organ::Text},
                          {"a dynamic text with 135..199 full", 135, 199, organ::DynamicText}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        changePage(kPage, [&](PageStore &s) {
            // Every slot up to kSlotCount is written in each case, so the second case's page does
            // not carry over the first case's lamps.
            for (int slot = 0; slot < kSlotCount; ++slot) {
                const bool full = slot >= c.firstFull && slot <= c.lastFull;
                s.set(kPage, col::OrganType, slot, std::uint8_t(full ? organ::Lamp : 0));
                s.set(kPage, col::OrganWidth, slot, std::uint16_t{10});
                s.set(kPage, col::OrganHeight, slot, std::uint16_t{10});
            }
        });
        // Messages from earlier cases are dropped, so exactly one new message is counted.
        messages.clear();
        const auto before = record();
        place(c.type, 100, 100);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("不再有这种类型的部件 ！"));
        EXPECT_EQ(record(), before);
        // A refusal changes nothing in the record, resets the tool and opens no dialog.
        EXPECT_EQ(window->state().OrganTool, 0);
        EXPECT_TRUE(dialogs->opened.empty());
    }
}

TEST_F(OrganEditingTest, dragStopsAtTheLeftEdgeAndTheArrowKeyReachesZero)
{
    const int slot = place(organ::Register, 50, 50);
    const auto placed = record();
    // From left 55 the drag asks for 200 px to the left and is stopped at 6. The 7 px down is
    // kept, so the top becomes 55 + 7 = 62, and the frame follows.
    drag(control(QStringLiteral("NImage%1").arg(slot)), {5, 5}, {-200, 7});
    EXPECT_EQ(rect(slot).left, 6);
    EXPECT_EQ(rect(slot).top, 62);
    EXPECT_EQ(control(QStringLiteral("Shape1"))->pos(), QPoint(6, 62));
    // Arrow keys move a selected organ 2 px (Down takes the top from 62 to 64). From left 6 only
    // one pixel is taken, and another Left at 5 changes nothing.
    QTest::keyClick(editor(), Qt::Key_Left);
    EXPECT_EQ(rect(slot).left, 5); // the second step of the press is refused
    QTest::keyClick(editor(), Qt::Key_Left);
    EXPECT_EQ(rect(slot).left, 5);
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(rect(slot).top, 64);
    // Three gestures, three steps back to the placed organ.
    ASSERT_TRUE(undo());
    EXPECT_EQ(rect(slot).left, 5);
    EXPECT_EQ(rect(slot).top, 62);
    ASSERT_TRUE(undo());
    EXPECT_EQ(rect(slot).left, 6);
    ASSERT_TRUE(undo());
    EXPECT_EQ(record(), placed);
    // The preview returns to the placed position as well as the record.
    EXPECT_EQ(control(QStringLiteral("NImage%1").arg(slot))->pos(), QPoint(55, 55));
}

TEST_F(OrganEditingTest, handlesResizeByTheirTable)
{
    struct Case
    {
        const char *what;
        int type;
        Handle handle;
        QPoint by;
        OrganRect expected; // from a 60 x 26 register at window (55, 55)
    };
    // From 60 x 26 at (55, 55), the right and bottom edges round a width or height down to even:
    // 17 to 16, 65 to 64 and 31 to 30. The left handle keeps an odd 57 and moves the left edge to
    // 58.
    const Case cases[] = {
        {"right handle to 17 pixels stores 16", organ::Register, Handle::Right, {-43, 0},
         {55, 55, 16, 26}},
        {"left handle gives an odd width", organ::Register, Handle::Left, {3, 0},
         {58, 55, 57, 26}},
        {"bottom-right rounds to even", organ::Register, Handle::BottomRight, {5, 5},
         {55, 55, 64, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int slot = place(c.type, 50, 50);
        const auto placed = record();
        drag(handle(c.handle), {2, 2}, c.by);
        EXPECT_EQ(rect(slot), c.expected);
        EXPECT_EQ(control(QStringLiteral("NImage%1").arg(slot))->size(),
                  QSize(c.expected.width, c.expected.height));
        ASSERT_TRUE(undo());
        EXPECT_EQ(record(), placed);
        // Each case deletes its own register once undo has removed the resize.
        editor()->OrganDelete();
    }
}

TEST_F(OrganEditingTest, aPictureAndALockedOrganAreNotResized)
{
    const int picture = place(organ::Picture, 20, 20);
    drag(handle(Handle::Right), {2, 2}, {30, 0});
    // The picture is still 16 wide after a 30 px handle drag.
    EXPECT_EQ(rect(picture).width, 16);

    const int lamp = place(organ::Lamp, 100, 100);
    // The locked lamp ignores both the handle drag and the body drag and stays at (105, 105, 20,
    // 20). The Right key still moves it 2 px, to 107.
    editor()->lockSelection();
    EXPECT_TRUE(window->action("UnlockItem")->isEnabled());
    // Locked handles take the window colour instead of navy.
    EXPECT_EQ(static_cast<SquareShape *>(handle(Handle::Right))->fill(),
              editor()->palette().color(QPalette::Window));
    drag(handle(Handle::Right), {2, 2}, {30, 0});
    drag(control(QStringLiteral("NImage%1").arg(lamp)), {2, 2}, {30, 30});
    EXPECT_EQ(rect(lamp), (OrganRect{105, 105, 20, 20}));
    // The keys still move it.
    QTest::keyClick(editor(), Qt::Key_Right);
    EXPECT_EQ(rect(lamp).left, 107);
}

TEST_F(OrganEditingTest, aLineTurnsOverAndShowsTheOtherTwoHandles)
{
    // The 50 x 50 line first shows its bottom-right handle. Dragging that handle 70 px up, past
    // the line's top, sets OrganOptionB to 1 and swaps to the top-right and bottom-left handles.
    const int slot = place(organ::Line, 50, 50); // 50 x 50 at window (55, 55)
    EXPECT_TRUE(handle(Handle::BottomRight)->isVisible());
    EXPECT_FALSE(handle(Handle::TopRight)->isVisible());
    drag(handle(Handle::BottomRight), {2, 2}, {0, -70});
    EXPECT_EQ(store().get(kPage, col::OrganOptionB, slot), 1);
    EXPECT_TRUE(handle(Handle::TopRight)->isVisible());
    EXPECT_TRUE(handle(Handle::BottomLeft)->isVisible());
    EXPECT_FALSE(handle(Handle::BottomRight)->isVisible());
}

// Through the window, as a real pointer: the end handle hides when the line turns over, and the
// gesture used to lose its release with it, so the flip was shown but never committed.
TEST_F(OrganEditingTest, aLineTurnedOverByItsHandleIsStoredAsOneUndoStep)
{
    const int slot = place(organ::Line, 50, 50);
    // Cleared so that modified() afterwards proves the gesture was committed, not only drawn.
    window->project().setModified(false);
    const auto before = record();
    // The toolbars' rows can leave the small offscreen screen too little room for the page; the
    // handle must lie where the pointer reaches it.
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        bar->hide();
    }
    QApplication::processEvents();
    // Events go to the QWindow at the handle's point mapped into window coordinates, so Qt routes
    // them as it would for a real pointer, including the release after the handle hides.
    QWindow *w = editor()->window()->windowHandle();
    ASSERT_NE(w, nullptr);
    const QPoint from = w->mapFromGlobal(handle(Handle::BottomRight)->mapToGlobal(QPoint(2, 2)));
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    // The first move, 40 px up, stays short of the 50 px line's top; the second, 70 px up, passes
    // it and turns the line over.
    QTest::mouseMove(w, from + QPoint(0, -40));
    QTest::mouseMove(w, from + QPoint(0, -70));
    QTest::mouseRelease(w, Qt::LeftButton, {}, from + QPoint(0, -70));
    EXPECT_EQ(store().get(kPage, col::OrganOptionB, slot), 1);
    EXPECT_TRUE(window->project().modified());
    EXPECT_TRUE(handle(Handle::TopRight)->isVisible());
    EXPECT_FALSE(handle(Handle::BottomRight)->isVisible());
    ASSERT_TRUE(undo());
    EXPECT_EQ(record(), before);
}

TEST_F(OrganEditingTest, deleteClearsOnlyTheTypeByte)
{
    const int slot = place(organ::Register, 30, 30);
    const auto placed = record();
    // Delete clears the type to 0 but keeps the stored rectangle (35, 35, 60, 26). The preview
    // goes and Cut is disabled, and one undo restores both the record and the preview.
    QTest::keyClick(editor(), Qt::Key_Delete);
    EXPECT_EQ(store().organType(kPage, slot), 0);
    EXPECT_EQ(rect(slot), (OrganRect{35, 35, 60, 26}));
    EXPECT_EQ(control(QStringLiteral("NImage%1").arg(slot)), nullptr);
    EXPECT_FALSE(window->action("EditCutItem")->isEnabled());
    ASSERT_TRUE(undo());
    EXPECT_EQ(record(), placed);
    EXPECT_NE(control(QStringLiteral("NImage%1").arg(slot)), nullptr);
}

TEST_F(OrganEditingTest, geometryOutsideThePageIsRepairedWhenThePageOpens)
{
    const int page = 3;
    // Page 3 gets a lamp at left 1000 with width 0 and height 5000, beyond any page.
    changePage(page, [&](PageStore &s) {
        s.InitPage(page, "Broken");
        s.set(page, col::OrganType, 4, std::uint8_t(organ::Lamp));
        setOrganRect(s, page, 4, {1000, 20, 0, 5000});
    });
    window->state().CurrentPage = page;
    window->pages().PageCountRefresh();
    // Opening the page repairs the lamp to left 6, width 16 and the page height, and the repair
    // counts as a modification of the project.
    const Size size = editor()->pageSize();
    EXPECT_EQ(organRect(store(), page, 4), (OrganRect{6, 20, 16, size.height}));
    EXPECT_TRUE(window->project().modified());
}

TEST_F(OrganEditingTest, escapeLeavesPlacementWithoutAChange)
{
    const auto before = record();
    // A button-less move is sent straight to the canvas so the trend outline follows the pointer:
    // a hover at (30, 30) shows it at (35, 35), sized 200 x 100.
    window->state().OrganTool = organ::Trend;
    QMouseEvent hover(QEvent::MouseMove, QPointF(30, 30), editor()->canvas()->mapToGlobal(QPointF(30, 30)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor()->canvas(), &hover);
    EXPECT_TRUE(control(QStringLiteral("Shape1"))->isVisible());
    EXPECT_EQ(control(QStringLiteral("Shape1"))->geometry(), QRect(35, 35, 200, 100));
    // Escape drops the tool and hides the outline, writing nothing.
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(window->state().OrganTool, 0);
    EXPECT_FALSE(control(QStringLiteral("Shape1"))->isVisible());
    EXPECT_EQ(record(), before);
}

// The previews show the organ texts the panel shows: an English interface on a project whose
// panel language is the first used to show the second-language texts.
TEST_F(OrganEditingTest, previewsShowThePanelLanguageNotTheInterfaceLanguage)
{
    struct Case
    {
        const char *name;
        Language ui;
        std::uint8_t panel;
        Language shown;
    };
    const Case cases[] = {
        {"English interface, panel language one", Language::English, 0, Language::Chinese},
        {"Chinese interface, panel language two", Language::Chinese, 1, Language::English},
    };
    const int slot = place(organ::Text, 20, 20);
    // The reference image is rendered directly with the given text language and interface
    // language.
    const auto image = [&](Language texts, Language ui) {
        return renderOrgan(store(), kPage, slot, OrganDisplay{texts, false, false, ui}, nullptr);
    };
    const auto setPanelLanguage = [&](std::uint8_t value) {
        SettingsEdit edit = window->project().editSettings();
        set(edit.store(), settings::PanelLanguage, value);
        edit.commit();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUiLanguage(c.ui);
        setPanelLanguage(c.panel);
        // Each case writes texts containing its own name, so the expected image differs per case
        // and the page has to be redrawn.
        changePage(kPage, [&](PageStore &s) {
            s.setText(kPage, col::OrganText1, slot, std::string("ONE ") + c.name);
            s.setText(kPage, col::OrganText2, slot, std::string("TWO ") + c.name);
        });
        // Panel language 0 shows text 1 and panel language 1 shows text 2, whatever the interface
        // language.
        EXPECT_EQ(editor()->preview(slot)->image(), image(c.shown, c.ui));
    }
    // A change of the panel language alone redraws the page.
    setPanelLanguage(0);
    // The last case left the interface in Chinese, so setting only the panel language back to 0
    // must redraw the preview.
    EXPECT_EQ(editor()->preview(slot)->image(), image(Language::Chinese, Language::Chinese));
}

// A redraw of the whole page for another display choice ends the selection.
TEST_F(OrganEditingTest, fontOptimisationAndBitDisplayDeselect)
{
    const int slot = place(organ::Lamp, 20, 20);
    for (const char *action : {"N23", "BitOnButton", "BitOffButton"}) {
        SCOPED_TRACE(action);
        // The organ is selected again before each action, so each action's own deselection is
        // checked.
        editor()->selectOrgan(slot);
        ASSERT_TRUE(control(QStringLiteral("Shape1"))->isVisible());
        window->action(action)->trigger();
        EXPECT_EQ(window->state().SelectedSlot, -1);
        EXPECT_FALSE(control(QStringLiteral("Shape1"))->isVisible());
        EXPECT_FALSE(window->action("EditCutItem")->isEnabled());
    }
}

// Keyboard only: the tool, the arrows to the place (Shift: one pixel), Enter; then Tab and
// Shift+Tab walk the organs in slot order and Enter opens the selected one's dialog.
TEST_F(OrganEditingTest, theKeyboardPlacesAndSelectsOrgans)
{
    window->state().OrganTool = organ::Lamp;
    // Right and Down each move the cursor 8 px and Shift+Down 1 px, so the cursor ends at start +
    // (8, 9) with the outline on it.
    const QPoint start = editor()->keyboardCursor();
    QTest::keyClick(editor(), Qt::Key_Right);
    QTest::keyClick(editor(), Qt::Key_Down);
    QTest::keyClick(editor(), Qt::Key_Down, Qt::ShiftModifier);
    const QPoint at = start + QPoint(8, 9);
    EXPECT_EQ(editor()->keyboardCursor(), at);
    EXPECT_TRUE(control(QStringLiteral("Shape1"))->isVisible());
    EXPECT_EQ(control(QStringLiteral("Shape1"))->pos(), at);
    // Return places the lamp with its stored left and top at the cursor itself, selects it and
    // opens its dialog.
    QTest::keyClick(editor(), Qt::Key_Return);
    const int lamp = window->state().SelectedSlot;
    ASSERT_GE(lamp, 0);
    EXPECT_EQ(store().organType(kPage, lamp), organ::Lamp);
    EXPECT_EQ((QPoint(rect(lamp).left, rect(lamp).top)), at);
    EXPECT_EQ(dialogs->opened, std::vector<int>{lamp});
    EXPECT_EQ(window->state().OrganTool, 0);

    // The cursor stays on the page.
    window->state().OrganTool = organ::Lamp;
    // Ten presses each of Left and Up clamp the cursor at the top-left of the move bounds.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(editor(), Qt::Key_Left);
        QTest::keyClick(editor(), Qt::Key_Up);
    }
    EXPECT_EQ(editor()->keyboardCursor(), editor()->moveBounds().topLeft());
    QTest::keyClick(editor(), Qt::Key_Escape);

    const int text = place(organ::Text, 100, 100);
    const int other = place(organ::Lamp, 60, 150);
    // Tab order follows slot numbers, not placement order, so the slots are sorted first.
    std::vector<int> order{lamp, text, other};
    std::sort(order.begin(), order.end());
    editor()->deselectAll();
    struct Step
    {
        Qt::Key key;
        int selected;
    };
    // The fourth Tab wraps from the last slot to the first. Backtab then wraps back to the last
    // and steps down from there.
    const Step steps[] = {{Qt::Key_Tab, order[0]},     {Qt::Key_Tab, order[1]},
                          {Qt::Key_Tab, order[2]},     {Qt::Key_Tab, order[0]},
                          {Qt::Key_Backtab, order[2]}, {Qt::Key_Backtab, order[1]}};
    for (const Step &step : steps) {
        QTest::keyClick(editor(), step.key);
        EXPECT_EQ(window->state().SelectedSlot, step.selected);
        EXPECT_TRUE(control(QStringLiteral("Shape1"))->isVisible());
    }
    dialogs->opened.clear();
    // Key_Enter opens the selected organ's dialog as well as Return.
    QTest::keyClick(editor(), Qt::Key_Enter);
    EXPECT_EQ(dialogs->opened, std::vector<int>{order[1]});
}

TEST_F(OrganEditingTest, organMenuInBothLanguages)
{
    const int slot = place(organ::Register, 30, 30);
    (void)slot;
    // The same menu object is read before and after the language change, so its captions must be
    // retranslated in place.
    auto *menu = editor()->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    const auto captions = [&] {
        QStringList list;
        for (QAction *a : menu->actions()) {
            list << a->text();
        }
        return list;
    };
    EXPECT_EQ(captions(), (QStringList{"属性(&A)", "锁定(&L)", "移至底层(&M)", "剪切(&U)",
                                       "复制(&C)", "删除(&D)", "多重复制(&I)..."}));
    window->view().setLanguage(Language::English);
    EXPECT_EQ(captions(), (QStringList{"Attribute(&A)", "Lock(&L)", "Move to the bottom(&M)",
                                       "Shear(&S)", "Copy(&C)", "Delete(&D)",
                                       "Multiple copy(&I)..."}));
}

class GroupEditingTest : public OrganEditingTest
{
protected:
    void SetUp() override
    {
        OrganEditingTest::SetUp();
        changePage(kPage, [](PageStore &s) {
            // Three lamps are written out of slot order: 9 at (20, 20, 10, 10), 2 at (40, 20, 30,
            // 10) and 5 at (80, 40, 10, 20).
            for (const auto &[slot, r] : {std::pair{9, OrganRect{20, 20, 10, 10}},
                                          std::pair{2, OrganRect{40, 20, 30, 10}},
                                          std::pair{5, OrganRect{80, 40, 10, 20}}}) {
                s.set(kPage, col::OrganType, slot, std::uint8_t(organ::Lamp));
                setOrganRect(s, kPage, slot, r);
            }
        });
    }
    QWidget *groupFrame() const { return control(QStringLiteral("AreaChecked")); }
    // Drags a rubber band on the canvas, in page pixels, with one move between press and release.
    void band(QPoint from, QPoint to) // page pixels
    {
        QTest::mousePress(editor()->canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(editor()->canvas(), to);
        QTest::mouseRelease(editor()->canvas(), Qt::LeftButton, {}, to);
    }
    QColor markerFill(int slot, int corner) const
    {
        // Marker names hold the slot as two uppercase hex digits followed by the corner: slot 2,
        // corner 3 is OPd023 and slot 9, corner 0 is OPd090.
        const QString name = QStringLiteral("OPd%1%2")
                                 .arg(QString::number(slot, 16).toUpper().rightJustified(2, u'0'))
                                 .arg(corner);
        return static_cast<SquareShape *>(control(name))->fill();
    }
};

TEST_F(GroupEditingTest, aBandTakesTheOrgansInsideWithTheLowestSlotAsReference)
{
    // Page (5, 5) to (100, 80) is window (10, 10) to (105, 85), which encloses all three lamps.
    // Members are kept in slot order, with the lowest, 2, as the reference.
    band({5, 5}, {100, 80});
    ASSERT_TRUE(groupFrame()->isVisible());
    EXPECT_EQ(window->state().GroupSelection, (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(window->state().GroupReference, 2);
    // The frame carries the member count and the slots as two-digit numbers, and spans their
    // bounding box: x from 20 to 90 and y from 20 to 60.
    EXPECT_EQ(groupFrame()->property("tag").toInt(), 3);
    EXPECT_EQ(groupFrame()->property("hint").toString(), QStringLiteral("020509"));
    EXPECT_EQ(groupFrame()->geometry(), QRect(20, 20, 70, 40));
    // The reference's marker is red and the other members' markers are white.
    EXPECT_EQ(markerFill(2, 3), QColor(Qt::red));
    EXPECT_EQ(markerFill(9, 0), QColor(Qt::white));
    EXPECT_TRUE(window->action("AlignLeftButton")->isEnabled());
    // A band that ends on an organ's right edge leaves it out.
    band({5, 5}, {65, 80}); // window x 70 is slot 2's right edge
    EXPECT_EQ(window->state().GroupSelection, (std::vector<int>{9}));
}

TEST_F(GroupEditingTest, shiftPicksKeepTheirOrder)
{
    for (int slot : {9, 2, 5}) {
        // Shift-clicks keep the click order and make the first one picked, 9, the reference.
        QTest::mouseClick(editor()->preview(slot), Qt::LeftButton, Qt::ShiftModifier, {2, 2});
    }
    EXPECT_EQ(window->state().GroupSelection, (std::vector<int>{9, 2, 5}));
    EXPECT_EQ(window->state().GroupReference, 9);
    // Picking one again takes it out.
    QTest::mouseClick(editor()->preview(2), Qt::LeftButton, Qt::ShiftModifier, {2, 2});
    EXPECT_EQ(window->state().GroupSelection, (std::vector<int>{9, 5}));
    // A plain click ends the group.
    QTest::mouseClick(editor()->preview(2), Qt::LeftButton, {}, {2, 2});
    EXPECT_FALSE(groupFrame()->isVisible());
    EXPECT_TRUE(window->state().GroupSelection.empty());
}

TEST_F(GroupEditingTest, theGroupMovesWholeWithALockedMemberAndEachGestureIsOneStep)
{
    // Slot 5 is locked before the band is drawn, yet the drag by (10, 4) still moves it with the
    // others.
    changePage(kPage, [](PageStore &s) { s.set(kPage, col::OrganLocked, 5, std::uint8_t{1}); });
    band({5, 5}, {100, 80});
    const auto before = record();
    drag(groupFrame(), {3, 3}, {10, 4});
    EXPECT_EQ(rect(9), (OrganRect{30, 24, 10, 10}));
    EXPECT_EQ(rect(5), (OrganRect{90, 44, 10, 20}));
    EXPECT_EQ(editor()->preview(5)->pos(), QPoint(90, 44));
    // Up moves the group 2 px, taking slot 2 from 24 to 22. The two undos then reverse the key and
    // the drag separately.
    QTest::keyClick(editor(), Qt::Key_Up);
    EXPECT_EQ(rect(2).top, 22);
    ASSERT_TRUE(undo());
    EXPECT_EQ(rect(2).top, 24);
    ASSERT_TRUE(undo());
    EXPECT_EQ(record(), before);
}

TEST_F(GroupEditingTest, alignmentFromTheToolbarIsOneStep)
{
    band({5, 5}, {100, 80});
    const auto before = record();
    // Top alignment brings slot 5 to the reference's top of 20, and same width gives slot 9 the
    // reference's width of 30; each action is one step.
    window->action("AlignTopButton")->trigger();
    EXPECT_EQ(rect(5).top, 20);
    EXPECT_EQ(editor()->preview(5)->y(), 20);
    window->action("SameWidthButton")->trigger();
    EXPECT_EQ(rect(9).width, 30);
    EXPECT_EQ(editor()->preview(9)->width(), 30);
    ASSERT_TRUE(undo());
    ASSERT_TRUE(undo());
    EXPECT_EQ(record(), before);
}

// The frame keeps the box it had before an alignment, and a copy names the box the user sees.
TEST_F(GroupEditingTest, alignmentKeepsTheFrameAndTheCopyNamesIt)
{
    band({5, 5}, {100, 80});
    const QRect box(20, 20, 70, 40);
    ASSERT_EQ(groupFrame()->geometry(), box);
    // Left alignment moves 9 and 5 to the reference's left of 40, yet the frame keeps the box
    // taken from the band.
    window->action("AlignLeftButton")->trigger();
    EXPECT_EQ(rect(9).left, 40);
    EXPECT_EQ(rect(5).left, 40);
    EXPECT_EQ(groupFrame()->geometry(), box);
    window->action("EditCopyItem")->trigger();
    const int members[] = {2, 5, 9};
    // The copied text is the groupTag of that box with the members in slot order.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              groupTag({box.x(), box.y(), box.width(), box.height()}, members));
}

TEST_F(GroupEditingTest, deleteAndLockActOnTheWholeGroup)
{
    band({5, 5}, {100, 80});
    // Lock sets the flag on every member. The band is drawn again before Delete, which then
    // removes all three types and previews.
    window->action("LockItem")->trigger();
    for (int slot : {2, 5, 9}) {
        EXPECT_EQ(store().get(kPage, col::OrganLocked, slot), 1) << slot;
    }
    band({5, 5}, {100, 80});
    QTest::keyClick(editor(), Qt::Key_Delete);
    for (int slot : {2, 5, 9}) {
        EXPECT_EQ(store().organType(kPage, slot), 0) << slot;
        EXPECT_EQ(editor()->preview(slot), nullptr);
    }
}

// The multiple copy dialog on a selected register: five copies in one undo step.
TEST_F(OrganEditingTest, multipleCopyMakesTheGridInOneUndoStep)
{
    const int slot = place(organ::Register, 15, 5); // window (20, 10)
    changePage(kPage, [&](PageStore &s) {
        s.set(kPage, col::OrganWidth, slot, std::uint16_t{40});
        s.set(kPage, col::OrganHeight, slot, std::uint16_t{20});
    });
    editor()->selectOrgan(slot);
    const auto before = record();
    // Only the multiple copy dialog is driven (3 across, useCheck cleared, run, then accepted);
    // any other dialog is rejected.
    uiHooks().runDialog = [](QDialog &d) {
        auto *copy = qobject_cast<TMulripleCopyFrm *>(&d);
        if (!copy) {
            return int(QDialog::Rejected);
        }
        copy->acrossEdit()->setValue(3);
        copy->useCheck()->setChecked(false);
        copy->run();
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(window->action("MultiCopyItem")->isEnabled());
    window->action("MultiCopyItem")->trigger();
    std::vector<std::pair<int, int>> made;
    // The copies are collected by scanning the slots after the original, in slot order.
    for (int s = slot + 1; s < kSlotCount; ++s) {
        if (store().organType(kPage, s) == organ::Register) {
            made.emplace_back(rect(s).left, rect(s).top);
        }
    }
    // The 40 x 20 original at (20, 10) is the first cell of a 3-across grid with steps of 45 (40 +
    // 5) and 25 (20 + 5), which gives five copies over two rows.
    const std::vector<std::pair<int, int>> expected = {
        {65, 10}, {110, 10}, {20, 35}, {65, 35}, {110, 35}};
    EXPECT_EQ(made, expected);
    ASSERT_TRUE(undo());
    EXPECT_EQ(record(), before);
}

} // namespace
} // namespace atelion::test
