#pragma once

#include "editor/editor_state.h"
#include "model/message.h"
#include "model/page_store.h"
#include "model/project_editor.h"
#include "model/project_observer.h"
#include "organs/organ_geometry.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QMenu;
class QAction;

// One page opened for editing: the page canvas at (5, 5) inside a 5-pixel margin, one preview
// per occupied slot in slot order above it, the selection frame with its eight handles and the
// group frame. The page record stays in the store; every change goes through one page edit of
// the project editor per gesture, and the window redraws the slots that the record says changed.
namespace atelion {

class DottedFrame;
class OrganPreview;
class PageCanvas;
class SquareShape;

// What the main window's selection commands may do now.
struct SelectionCommands
{
    bool cut = false; // also Copy: something is selected
    bool multipleCopy = false;
    bool lock = false;
    bool unlock = false;
    bool sendToBack = false;
    bool align = false;
    friend bool operator==(const SelectionCommands &, const SelectionCommands &) = default;
};

class TStructureP : public QWidget, private ProjectObserver
{
    Q_OBJECT
public:
    static constexpr int kCanvasOffset = 5;
    // Larger pages than this are refused: no panel comes near it and the canvas would not fit.
    static constexpr int kMaxPageSide = 4096;
    static constexpr int kMarkerCorners = 4;

    // `FormCreate` for `CurrentPage`. Returns nullptr (after the "too many windows" box) when
    // the window cannot be made.
    static TStructureP *FormCreate(ProjectEditor &project, EditorState &state, QWidget *parent);
    ~TStructureP() override;

    int pageNumber() const { return m_page; }
    QString caption() const { return windowTitle(); }
    Size pageSize() const { return m_size; }
    QColor backgroundColour() const { return m_background; }
    QRect moveBounds() const { return m_moveBounds; }
    const QImage &canvasImage() const;
    PageCanvas *canvas() const { return m_canvas; }
    OrganPreview *preview(int slot) const;

    // Paints background, border and grid; recomputes the move bounds.
    void StructureGridding();
    // The window became the active editor: it takes the page's undo snapshot.
    void activate();
    // Another editor became active: a placement frame goes (it follows the pointer only over
    // the active editor), and a selection stays but shows muted: keys act elsewhere.
    void deactivate();
    // Where Enter places the chosen organ tool without a mouse (window coordinates).
    QPoint keyboardCursor() const { return m_keyCursor; }
    // Draws every organ of the page again from its record (after undo, redo, send to back and
    // a change of the ON/OFF or font display).
    void PageRefresh();
    // Creates the controls of `slot` (or updates them) and draws its image.
    void OrganEstablish(int slot);
    // Clears any selection.
    void deselectAll();
    // Selects the organ of `slot` as a click on it would (after paste and lookup).
    void selectOrgan(int slot);
    // LookupFrmShow: the slot selected with red handles.
    void showFound(int slot);
    // The selection frame on that rectangle (window coordinates), handles around it.
    void OrganPitchOn(int left, int top, int height, int width);
    void OrganPitchOnDot();
    void HidePanel1TShape();
    // Creates an organ of type OrganTool at window position (x, y) and opens its dialog.
    void PlacedOrgan(int x, int y);
    // Deletes the selected organ or group (the type byte only); one undo step.
    void OrganDelete();
    // Toggles the lock of the selected organ, or sets the group's to the lock value.
    void lockSelection();
    // The property dialog of the selected organ.
    void Panel1DblClick();
    // One arrow-key press: two 1-pixel steps, one undo step.
    void arrowKey(int dx, int dy);
    // Group selection: the organs inside a band, the picks, a pasted group (from PickList).
    void selectInside(const QRect &band);
    void pickOrgan(int slot);
    void WholePasteFinish();
    // AlignComponent: the group's members to its first member, mode 1..9; one undo step.
    void AlignComponent(int mode);
    bool groupShown() const;
    // The box the group frame shows; alignment leaves it as it was, and a copy names this box.
    OrganRect groupBox() const;
    // F12: the selected preview starts showing its slot and page as a hint.
    void showHint();
    // The page menu's Paste follows the main window's Paste.
    void setPasteEnabled(bool enabled);
    // Re-reads the caption texts of the context menus for the interface language.
    void retranslate();
    // The page was renumbered: the window shows the new page and takes its caption.
    void renumber(int page);
    // The canvas takes a new page size; the page is drawn again.
    void resizeCanvas(Size size);

    // Caption of page `page`: number text + ":" + name.
    static QString captionOf(const PageStore &store, int page);

signals:
    void activated(int page, const QString &caption);
    void pointerMoved(int x, int y);
    // Status bar panel 0 after a selection.
    void selectionDescribed(const QString &text);
    void selectionCommandsChanged(const SelectionCommands &commands);
    void pageAttributesRequested();
    void pasteRequested();
    void registerLookupRequested();
    void batchModifyRequested();
    void addressShiftRequested();
    // From the organ context menu; the main window's clipboard and tool commands act on the
    // selection in the editor state.
    void cutRequested();
    void copyRequested();
    void sendToBackRequested();
    void multipleCopyRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    enum class Gesture { None, Move, Resize, RubberBand, GroupMove };

    TStructureP(ProjectEditor &project, EditorState &state, int page, Size size, QWidget *parent);
    void pageChanged(int page, unsigned flags) override;
    void settingsChanged() override;
    void buildPageMenu();
    void buildOrganMenu();
    void buildShapes();

    // Drawing (structure_page.cpp)
    void syncWithRecord(bool redrawAll);
    void clampAllOnOpening();
    void drawSlot(int slot);
    void removeSlot(int slot);
    SquareShape *marker(int slot, int corner);
    std::vector<std::uint8_t> drawnState(int slot) const;

    // Selection (structure_page_selection.cpp)
    void pressOrgan(int slot);
    void describeSelection();
    void followLockState();
    QRect frameRect() const;
    bool hasSelection() const;
    bool locked(int slot) const;

    // Keyboard placement and selection (structure_page_keyboard.cpp)
    bool keyboardEvent(QKeyEvent *event);
    void moveKeyboardCursor(int dx, int dy);
    bool walkOrgans(bool forward);
    QColor handleFill(bool locked) const;
    void showHandleFill();

    // Gestures (structure_page_input.cpp)
    bool organEvent(QWidget *control, int slot, QEvent *event);
    bool handleEvent(QWidget *control, int handle, QEvent *event);
    bool canvasEvent(QEvent *event);
    void beginGesture(Gesture kind, QPoint at);
    void finishGesture();
    OrganRect draggedRect(QPoint at) const;
    void dragTo(QPoint at);
    void resizeTo(QPoint at);
    void finishRubberBand();
    bool groupFrameEvent(QEvent *event);
    void showGroup(const std::vector<int> &members);
    void placeMarkers();
    void dragGroupTo(QPoint at);
    void showPlacementFrame(QPoint at);
    void organContextMenu(QPoint globalPos);
    int slotAt(QObject *watched) const;

    ProjectEditor &m_project;
    EditorState &m_state;
    int m_page;
    Size m_size;
    QColor m_background;
    QRect m_moveBounds;
    PageCanvas *m_canvas = nullptr;
    DottedFrame *m_frame = nullptr;      // Shape1
    DottedFrame *m_groupFrame = nullptr; // AreaChecked
    std::array<SquareShape *, kHandleCount> m_handles{};
    std::array<OrganPreview *, kSlotCount> m_previews{};
    std::array<std::array<SquareShape *, kMarkerCorners>, kSlotCount> m_markers{};
    // What each preview was drawn from, to redraw only the slots whose record changed.
    std::array<std::vector<std::uint8_t>, kSlotCount> m_drawn;
    Language m_textLanguage = Language::Chinese; // the organ texts the previews show
    bool m_opened = false;
    bool m_active = false;
    bool m_placementShown = false; // Shape1 is the placement frame
    QPoint m_keyCursor{kCanvasOffset + 1, kCanvasOffset + 1};
    bool m_syncing = false;
    bool m_resync = false;

    // The gesture in progress and its one page edit.
    Gesture m_gesture = Gesture::None;
    QPoint m_anchor;
    OrganRect m_startRect;
    int m_handle = 0;
    int m_shownReference = -1; // the reference whose markers are red
    QPoint m_handleAnchor;     // where the handle was pressed, in its own coordinates
    std::optional<PageEdit> m_edit;

    QMenu *m_pageMenu = nullptr;
    QAction *m_attrAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_lookupAction = nullptr;
    QAction *m_batchAction = nullptr;
    QAction *m_shiftAction = nullptr;
    QMenu *m_organMenu = nullptr;
    QAction *m_organAttr = nullptr;
    QAction *m_organLock = nullptr;
    QAction *m_organBottom = nullptr;
    QAction *m_organCut = nullptr;
    QAction *m_organCopy = nullptr;
    QAction *m_organDelete = nullptr;
    QAction *m_organMulti = nullptr;
};

} // namespace atelion
