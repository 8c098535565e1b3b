// Mouse and keyboard in a page editor: placing, dragging, resizing with the handles, the rubber
// band and the arrow keys. Each gesture writes through one page edit and commits it on release,
// so it is one undo step.
#include "editor/structure_page.h"

#include "editor/page_canvas.h"
#include "editor/page_shapes.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_group.h"
#include "organs/organ_placement.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace atelion {
namespace {

// Previews, frame, handles and canvas report positions in their own coordinates; each is mapped
// into this window's coordinates so one system serves all gestures.
QPoint windowPos(QObject *watched, QMouseEvent *event, QWidget *window)
{
    return static_cast<QWidget *>(watched)->mapTo(window, event->position().toPoint());
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
           key == Qt::Key_Down;
}

} // namespace

int TStructureP::slotAt(QObject *watched) const
{
    // The selection frame stands for the selected slot; a preview reports its own slot; anything
    // else gives -1.
    if (watched == m_frame) {
        return m_state.SelectedSlot;
    }
    auto *p = qobject_cast<OrganPreview *>(watched);
    return p ? p->slot() : -1;
}

bool TStructureP::eventFilter(QObject *watched, QEvent *event)
{
    // The canvas is checked first, then the organ controls, the group frame and the handles; any
    // other watched object goes to the base filter.
    if (watched == m_canvas) {
        return canvasEvent(event);
    }
    auto *control = static_cast<QWidget *>(watched);
    if (watched == m_frame || qobject_cast<OrganPreview *>(watched)) {
        return organEvent(control, slotAt(watched), event);
    }
    if (watched == m_groupFrame) {
        return groupFrameEvent(event);
    }
    const auto handle = std::find(m_handles.begin(), m_handles.end(), watched);
    if (handle != m_handles.end()) {
        // A handle's index is its position in m_handles; resizeTo casts it to Handle.
        return handleEvent(control, static_cast<int>(handle - m_handles.begin()), event);
    }
    return QWidget::eventFilter(watched, event);
}

// A preview or the selection frame (which is the placement frame while a tool is chosen).
bool TStructureP::organEvent(QWidget *control, int slot, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = windowPos(control, mouse, this);
        // With a tool chosen, a press on an organ places a new one at that point instead of
        // selecting.
        if (m_state.OrganTool != 0) {
            setFocus();
            PlacedOrgan(at.x(), at.y());
            return true;
        }
        // The frame with no selected slot gives -1; the press is swallowed.
        if (slot < 0) {
            return true;
        }
        pressOrgan(slot);
        // A move starts only with the left button, when this slot is now the selection and its
        // frame is visible.
        if (mouse->button() == Qt::LeftButton && m_state.SelectedSlot == slot &&
            m_frame->isVisible()) {
            beginGesture(Gesture::Move, at);
        }
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint at = windowPos(control, static_cast<QMouseEvent *>(event), this);
        // The pointer is reported relative to the canvas: window (15,20) shows as (10,15).
        emit pointerMoved(at.x() - kCanvasOffset, at.y() - kCanvasOffset);
        if (m_state.OrganTool != 0) {
            showPlacementFrame(at);
        } else if (m_gesture == Gesture::Move) {
            dragTo(at);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        finishGesture();
        return true;
    case QEvent::MouseButtonDblClick:
        // The gesture ends first, so its edit is committed or rolled back before the dialog opens.
        finishGesture();
        Panel1DblClick();
        return true;
    case QEvent::ContextMenu:
        organContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

bool TStructureP::handleEvent(QWidget *control, int handle, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A resize needs the left button and a selected slot.
        if (mouse->button() == Qt::LeftButton && m_state.SelectedSlot >= 0) {
            m_handle = handle;
            beginGesture(Gesture::Resize, windowPos(control, mouse, this));
            // The press point inside the handle is kept after beginGesture; resizeTo subtracts it
            // so the handle's corner follows the pointer.
            m_handleAnchor = mouse->position().toPoint();
        }
        return true;
    }
    case QEvent::MouseMove:
        if (m_gesture == Gesture::Resize) {
            resizeTo(windowPos(control, static_cast<QMouseEvent *>(event), this));
        }
        return true;
    case QEvent::MouseButtonRelease:
        finishGesture();
        return true;
    default:
        return false;
    }
}

// The empty page: deselects, draws the rubber band, places while a tool is chosen.
bool TStructureP::canvasEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = windowPos(m_canvas, mouse, this);
        setFocus();
        if (m_state.OrganTool != 0) {
            PlacedOrgan(at.x(), at.y());
            return true;
        }
        // A press on the empty page always clears the selection before a band can begin.
        deselectAll();
        if (mouse->button() == Qt::LeftButton) {
            beginGesture(Gesture::RubberBand, at);
            // The band starts as a zero-size outlined rectangle at the press point.
            m_groupFrame->setGeometry(QRect(at, QSize(0, 0)));
            m_groupFrame->setOutlineVisible(true);
            m_groupFrame->show();
            m_groupFrame->raise();
        }
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint at = windowPos(m_canvas, static_cast<QMouseEvent *>(event), this);
        if (m_state.OrganTool != 0) {
            showPlacementFrame(at);
        } else if (m_gesture == Gesture::RubberBand) {
            // Width and height are the pointer's distance from the press point.
            m_groupFrame->setGeometry(std::min(m_anchor.x(), at.x()), std::min(m_anchor.y(), at.y()),
                                      std::abs(at.x() - m_anchor.x()),
                                      std::abs(at.y() - m_anchor.y()));
        }
        return false; // the canvas reports the pointer itself
    }
    case QEvent::MouseButtonRelease:
        // A gesture begun elsewhere ends wherever the button comes up.
        if (m_gesture == Gesture::RubberBand) {
            finishRubberBand();
        } else {
            finishGesture();
        }
        return true;
    default:
        return false;
    }
}

void TStructureP::beginGesture(Gesture kind, QPoint at)
{
    // A rubber band needs neither a start rect nor an edit; a move or resize takes the selected
    // organ's rect and opens the gesture's single page edit.
    m_gesture = kind;
    m_anchor = at;
    if (kind == Gesture::RubberBand) {
        return;
    }
    m_startRect = organRect(m_project.store(), m_page, m_state.SelectedSlot);
    m_edit.emplace(m_project.editPage(m_page));
}

void TStructureP::finishGesture()
{
    // Whether this was a resize is read before the gesture is reset, so the handles can be redrawn
    // around the final shape.
    const bool resized = m_gesture == Gesture::Resize;
    m_gesture = Gesture::None;
    if (resized) {
        OrganPitchOnDot(); // the handles of the organ's final shape
    }
    if (!m_edit) {
        return;
    }
    std::optional<PageEdit> edit = std::move(m_edit);
    m_edit.reset();
    // An edit with no change is rolled back, so a click without motion makes no undo step.
    if (edit->changed()) {
        edit->commit(page_change::Organs);
    } else {
        edit->rollback();
    }
}

// Where the rectangle pressed at the gesture's start goes with the pointer at `at`: moved by the
// pointer's displacement, then kept inside the move bounds (for an organ and a group alike).
OrganRect TStructureP::draggedRect(QPoint at) const
{
    OrganRect moved = m_startRect;
    moved.left += at.x() - m_anchor.x();
    moved.top += at.y() - m_anchor.y();
    // Start (40,30), anchor (50,35), pointer (60,38): the rectangle moves to (50,33), then
    // clampIntoBounds keeps it within the page's move bounds.
    return clampIntoBounds(moved, atelion::moveBounds(m_size));
}

void TStructureP::dragTo(QPoint at)
{
    const int slot = m_state.SelectedSlot;
    // On a locked organ the edit stays open unchanged and is rolled back on release.
    if (!m_edit || locked(slot)) {
        return;
    }
    const OrganRect r = draggedRect(at);
    PageStore &store = m_edit->store();
    store.set(m_page, col::OrganLeft, slot, static_cast<std::uint16_t>(r.left));
    store.set(m_page, col::OrganTop, slot, static_cast<std::uint16_t>(r.top));
    // Preview and frame are moved directly rather than redrawn; OrganPitchOnDot sets the handles
    // around them.
    m_previews[slot]->move(r.left, r.top);
    m_frame->move(r.left, r.top);
    OrganPitchOnDot();
}

void TStructureP::resizeTo(QPoint at)
{
    const int slot = m_state.SelectedSlot;
    if (!m_edit || locked(slot)) {
        return;
    }
    // Pointer minus press offset is the handle's new corner, kept inside the move bounds as a
    // handle-sized rectangle: offset (2,3) with pointer (50,40) gives (48,37).
    const OrganRect handle = clampIntoBounds(
        {at.x() - m_handleAnchor.x(), at.y() - m_handleAnchor.y(), kHandleSize, kHandleSize},
        atelion::moveBounds(m_size));
    PageStore &store = m_edit->store();
    const QRect f = frameRect();
    const auto result = resizeByHandle(
        static_cast<Handle>(m_handle), {handle.left, handle.top}, organRect(store, m_page, slot),
        {f.x(), f.y(), f.width(), f.height()}, store.organType(m_page, slot),
        store.get(m_page, col::OrganOptionB, slot));
    // resizeByHandle can refuse the step; the organ then stays as it was.
    if (!result) {
        return;
    }
    setOrganRect(store, m_page, slot, result->rect);
    // The result's line direction is stored in OptionB together with the new rectangle.
    store.set(m_page, col::OrganOptionB, slot, static_cast<std::uint8_t>(result->lineDirection));
    drawSlot(slot);
    const OrganRect &r = result->rect;
    // OrganPitchOn takes height before width.
    OrganPitchOn(r.left, r.top, r.height, r.width);
}

// On release the band's corner is kept inside the canvas and what it encloses becomes the group.
void TStructureP::finishRubberBand()
{
    m_gesture = Gesture::None;
    QRect band = m_groupFrame->geometry();
    // Only the left and top edges are clamped to the canvas offset; the right and bottom stay, so
    // the band shrinks instead of shifting.
    band.setLeft(std::max(band.left(), kCanvasOffset));
    band.setTop(std::max(band.top(), kCanvasOffset));
    m_groupFrame->setGeometry(band);
    m_frame->hide();
    for (SquareShape *handle : m_handles) {
        handle->hide();
    }
    selectInside(band);
}

void TStructureP::showPlacementFrame(QPoint at)
{
    // Only the active editor shows the placement frame.
    if (!m_active) {
        return;
    }
    const Size size = placementSize(m_project.store(), m_state.OrganTool);
    // The frame previews the chosen tool's placement size with its corner at the pointer.
    OrganPitchOn(at.x(), at.y(), size.height, size.width);
}

void TStructureP::PlacedOrgan(int x, int y)
{
    const int type = m_state.OrganTool;
    // The tool is cleared first, so placing leaves no tool chosen whether or not a slot is found.
    m_state.OrganTool = 0;
    m_frame->setCursor(Qt::SizeAllCursor);
    if (type == 0) {
        return;
    }
    // No free slot for this type: the selection is cleared, a warning shown and nothing written.
    const std::optional<int> slot = FindFreeSlot(m_project.store(), m_page, type);
    if (!slot) {
        deselectAll();
        showMessage(this,
                    uiText("不再有这种类型的部件 ！", "There is no longer such types of components!"),
                    MessageIcon::Warning);
        return;
    }
    {
        PageEdit edit = m_project.editPage(m_page);
        PageStore &store = edit.store();
        writeInitialValues(store, m_page, *slot, type, {x, y}, placementSize(store, type));
        // Initial values are written at the press point, then the organ is pulled back inside the
        // page.
        clampOrganToPage(store, m_page, *slot, m_size);
        // The dialog's answer completes the gesture: placing is one undo step, OK or Cancel.
        edit.commit(page_change::Organs, UndoStep::Skip);
    }
    // The new organ is selected and its dialog opened before settleHistory runs.
    selectOrgan(*slot);
    Panel1DblClick();
    m_project.settleHistory(m_page);
}

void TStructureP::organContextMenu(QPoint globalPos)
{
    const int slot = m_state.SelectedSlot;
    if (!preview(slot)) {
        return;
    }
    // Send to back is offered only for slots below kFirstPoolSlot.
    m_organBottom->setVisible(slot < kFirstPoolSlot);
    followLockState();
    m_organMenu->exec(globalPos);
}

void TStructureP::arrowKey(int dx, int dy)
{
    const int slot = m_state.SelectedSlot;
    PageEdit edit = m_project.editPage(m_page);
    PageStore &store = edit.store();
    // A shown group takes precedence over the single selection.
    if (groupShown()) {
        for (int step = 0; step < 2; ++step) {
            const QRect f = m_groupFrame->geometry();
            // Each of the two steps is checked; at an edge the group moves one pixel or none.
            if (!groupStepAllowed({f.x(), f.y(), f.width(), f.height()}, dx, dy, m_size)) {
                break;
            }
            moveGroup(store, m_page, m_state.GroupSelection, dx, dy);
            m_groupFrame->move(f.x() + dx, f.y() + dy);
        }
        if (edit.changed()) {
            edit.commit(page_change::Organs);
        }
        return;
    }
    if (!preview(slot)) {
        return;
    }
    for (int step = 0; step < 2; ++step) {
        // The rectangle is read again each step, so the second check sees the first step.
        OrganRect r = organRect(store, m_page, slot);
        if (!keyStepAllowed(r, dx, dy, m_size)) {
            break;
        }
        r.left += dx;
        r.top += dy;
        setOrganRect(store, m_page, slot, r);
    }
    // A step that moves nothing is not committed and adds no undo step.
    if (edit.changed()) {
        edit.commit(page_change::Organs);
    }
}

void TStructureP::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        // Escape drops both the chosen tool and the selection.
        m_state.OrganTool = 0;
        deselectAll();
    } else if (isArrow(key) && hasSelection()) {
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        arrowKey(dx, dy);
    } else if (key == Qt::Key_Delete && hasSelection()) {
        OrganDelete();
    } else if (key == Qt::Key_F12 && hasSelection()) {
        showHint();
    } else if (key == Qt::Key_Shift && m_groupFrame->isVisible()) {
        // Shift+click must reach the organs under the group frame.
        m_groupFrame->stackUnder(m_canvas);
        m_canvas->stackUnder(m_groupFrame);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TStructureP::keyReleaseEvent(QKeyEvent *event)
{
    // On any key release a group frame with width goes back on top with its outline hidden,
    // undoing the Shift restacking.
    if (m_groupFrame->isVisible() && m_groupFrame->width() > 0) {
        m_groupFrame->setOutlineVisible(false);
        m_groupFrame->raise();
    }
    QWidget::keyReleaseEvent(event);
}

// The editor keeps the keys it acts on while something is selected, before any shortcut of the
// main window sees them.
bool TStructureP::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Escape is always kept; arrows and Enter while a tool is chosen; arrows, Enter, Delete
        // and F12 while something is selected.
        if (key->key() == Qt::Key_Escape ||
            ((isArrow(key->key()) || enter) && m_state.OrganTool != 0) ||
            ((isArrow(key->key()) || enter || key->key() == Qt::Key_Delete ||
              key->key() == Qt::Key_F12) &&
             hasSelection())) {
            event->accept();
            return true;
        }
    }
    // Tab and Enter would otherwise move the focus or reach a default button first.
    if (event->type() == QEvent::KeyPress && keyboardEvent(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void TStructureP::contextMenuEvent(QContextMenuEvent *event)
{
    // Organ controls consume their own context menu events in organEvent, so this shows the page
    // menu.
    m_pageMenu->exec(event->globalPos());
}

} // namespace atelion
