// The page editor without a mouse: with an organ tool chosen the arrow keys move a keyboard
// cursor (shown as the placement frame) and Enter places there; without one, Tab and Shift+Tab
// walk the organs in slot order and Enter opens the selected organ's dialog. Also how the
// selection shows in an editor that is not the active one.
#include "editor/structure_page.h"

#include "editor/page_shapes.h"
#include "organs/organ_placement.h"

#include <QKeyEvent>
#include <QPalette>

#include <algorithm>

namespace atelion {
namespace {

// The keyboard cursor moves by this much per arrow key, by one pixel with Shift.
constexpr int kKeyCursorStep = 8;

const QColor kHandleColour = Qt::darkBlue;
// Handles of an editor that is not the active one: seen, but plainly not where keys act.
const QColor kInactiveHandleColour(0xA0, 0xA0, 0xA0);

} // namespace

// Keys handled before the focus chain and the main window's shortcuts see them.
bool TStructureP::keyboardEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (m_state.OrganTool != 0) {
        const int step = event->modifiers() & Qt::ShiftModifier ? 1 : kKeyCursorStep;
        switch (key) {
        case Qt::Key_Left:
            moveKeyboardCursor(-step, 0);
            return true;
        case Qt::Key_Right:
            moveKeyboardCursor(step, 0);
            return true;
        case Qt::Key_Up:
            moveKeyboardCursor(0, -step);
            return true;
        case Qt::Key_Down:
            moveKeyboardCursor(0, step);
            return true;
        default:
            break;
        }
        if (enter) {
            PlacedOrgan(m_keyCursor.x(), m_keyCursor.y());
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // A page without organs lets the focus move on.
        return walkOrgans(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    }
    if (enter && m_state.SelectedSlot >= 0 && preview(m_state.SelectedSlot) &&
        m_frame->isVisible()) {
        Panel1DblClick();
        return true;
    }
    return false;
}

void TStructureP::moveKeyboardCursor(int dx, int dy)
{
    const QPoint moved = m_keyCursor + QPoint(dx, dy);
    m_keyCursor = QPoint(std::clamp(moved.x(), m_moveBounds.left(), m_moveBounds.right()),
                         std::clamp(moved.y(), m_moveBounds.top(), m_moveBounds.bottom()));
    showPlacementFrame(m_keyCursor);
}

// The next occupied slot after the selected one (or before it), wrapping round the page.
bool TStructureP::walkOrgans(bool forward)
{
    const int from = m_frame->isVisible() ? m_state.SelectedSlot : -1;
    for (int i = 1; i <= kSlotCount; ++i) {
        const int start = from >= 0 ? from : (forward ? -1 : kSlotCount);
        const int slot = ((start + (forward ? i : -i)) % kSlotCount + kSlotCount) % kSlotCount;
        if (preview(slot)) {
            HidePanel1TShape();
            selectOrgan(slot);
            return true;
        }
    }
    return false;
}

QColor TStructureP::handleFill(bool locked) const
{
    if (locked) {
        return palette().color(QPalette::Window);
    }
    return m_active ? kHandleColour : kInactiveHandleColour;
}

// Handles and the group's reference markers take the colour of the editor's state.
void TStructureP::showHandleFill()
{
    const int slot = m_state.SelectedSlot;
    const bool isLocked = slot >= 0 && preview(slot) && locked(slot);
    for (SquareShape *handle : m_handles) {
        handle->setFill(handleFill(isLocked));
    }
    const int reference = m_shownReference;
    if (reference >= 0 && groupShown()) {
        for (SquareShape *marker : m_markers[reference]) {
            if (marker) {
                marker->setFill(m_active ? QColor(Qt::red) : kInactiveHandleColour);
            }
        }
    }
}

void TStructureP::deactivate()
{
    m_active = false;
    if (m_placementShown) {
        m_frame->hide();
        m_placementShown = false;
    }
    showHandleFill();
}

} // namespace atelion
