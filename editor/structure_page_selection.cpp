// Selecting, locking and deleting organs in a page editor, and the selection frame with its
// handles.
#include "editor/structure_page.h"

#include "editor/page_canvas.h"
#include "editor/page_shapes.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_types.h"
#include "organs/ui/organ_dialog_host.h"
#include "ui/ui_text.h"

#include <QAction>
#include <QGuiApplication>

#include <algorithm>

namespace atelion {
namespace {

const QColor kFoundHandleColour = Qt::red;

bool shiftAlone()
{
    return QGuiApplication::keyboardModifiers() == Qt::ShiftModifier;
}

} // namespace

bool TStructureP::hasSelection() const
{
    return (m_state.SelectedSlot >= 0 && preview(m_state.SelectedSlot) && m_frame->isVisible()) ||
           groupShown();
}

bool TStructureP::locked(int slot) const
{
    return m_project.store().get(m_page, col::OrganLocked, slot) != 0;
}

QRect TStructureP::frameRect() const
{
    return m_frame->geometry();
}

// Pressing an organ's preview or the selection frame (any button).
void TStructureP::pressOrgan(int slot)
{
    setFocus();
    // With Shift as the only modifier, the current pick and group state is kept for pickOrgan to
    // work on. Any other press clears it before selecting.
    if (!shiftAlone()) {
        HidePanel1TShape();
    }
    // SelectedSlot is set in both branches, so pickOrgan already sees the pressed slot.
    m_state.SelectedSlot = slot;
    if (shiftAlone()) {
        pickOrgan(slot);
        return;
    }
    selectOrgan(slot);
}

void TStructureP::selectOrgan(int slot)
{
    // A slot without a preview leaves everything as it was, including the previous SelectedSlot.
    if (!preview(slot)) {
        return;
    }
    m_state.SelectedSlot = slot;
    const OrganRect r = organRect(m_project.store(), m_page, slot);
    // The frame has to be placed and shown before followLockState runs, because that method treats
    // a hidden frame as no selection. Note the height-before-width argument order.
    OrganPitchOn(r.left, r.top, r.height, r.width);
    followLockState();
    describeSelection();
}

void TStructureP::showFound(int slot)
{
    selectOrgan(slot);
    // This runs after selectOrgan, so the red replaces the lock colour that followLockState just
    // gave the handles. It lasts until the next followLockState call.
    for (SquareShape *handle : m_handles) {
        handle->setFill(kFoundHandleColour);
    }
}

void TStructureP::describeSelection()
{
    const PageStore &store = m_project.store();
    const int slot = m_state.SelectedSlot;
    const OrganRect r = organRect(store, m_page, slot);
    const QString name =
        QString::fromUtf8(organTypeName(store.organType(m_page, slot), uiLanguage()).data());
    // Positions are reported relative to the canvas margin. An organ stored at left kCanvasMargin
    // + 10 shows as at[10,…].
    emit selectionDescribed(QStringLiteral(" %1 at[%2,%3] W:%4  H:%5")
                                .arg(name)
                                .arg(r.left - kCanvasMargin)
                                .arg(r.top - kCanvasMargin)
                                .arg(r.width)
                                .arg(r.height));
}

// The lock item's caption, Lock/Unlock and the handle colour follow the selected organ.
void TStructureP::followLockState()
{
    const int slot = m_state.SelectedSlot;
    // A missing frame, a slot of -1 or a hidden frame all count as no selection. In that case the
    // caption still resets, so the item offers Lock.
    const bool selected = m_frame && slot >= 0 && preview(slot) && m_frame->isVisible();
    const bool isLocked = selected && locked(slot);
    m_organLock->setText(isLocked ? uiText("解锁(&U)", "Deblocking(&U)")
                                  : uiText("锁定(&L)", "Lock(&L)"));
    // Handles and commands are left alone without a selection. deselectAll emits its own empty
    // command set.
    if (!selected) {
        return;
    }
    for (SquareShape *handle : m_handles) {
        handle->setFill(handleFill(isLocked));
    }
    SelectionCommands c;
    c.cut = true;
    c.multipleCopy = true;
    c.lock = !isLocked;
    c.unlock = isLocked;
    // Send to back is offered only for slots below kFirstPoolSlot.
    c.sendToBack = slot < kFirstPoolSlot;
    emit selectionCommandsChanged(c);
}

void TStructureP::OrganPitchOn(int left, int top, int height, int width)
{
    m_placementShown = m_state.OrganTool != 0;
    m_frame->setGeometry(left, top, width, height);
    m_frame->show();
    m_frame->raise();
    // While an organ tool is active, the frame gets a cross cursor and no handles, and it is not
    // restacked under the previews.
    if (m_state.OrganTool != 0) {
        m_frame->setCursor(Qt::CrossCursor);
        for (SquareShape *handle : m_handles) {
            handle->hide();
        }
        return;
    }
    // Behind the previews, above the canvas: the handles stay the only thing in front.
    m_frame->stackUnder(m_canvas);
    // Together, the two stackUnder calls leave the frame directly above the canvas, whatever order
    // they were in before.
    m_canvas->stackUnder(m_frame);
    m_frame->setCursor(Qt::SizeAllCursor);
    // This call comes last because OrganPitchOnDot lays the handles out from the frame geometry
    // set above.
    OrganPitchOnDot();
}

void TStructureP::OrganPitchOnDot()
{
    if (!m_frame->isVisible()) {
        return;
    }
    const QRect f = frameRect();
    const OrganRect frame{f.x(), f.y(), f.width(), f.height()};
    const int slot = m_state.SelectedSlot;
    const PageStore &store = m_project.store();
    // With no selected slot, type and direction fall back to 0 for handleVisible.
    const int type = slot >= 0 ? store.organType(m_page, slot) : 0;
    const int direction = slot >= 0 ? store.get(m_page, col::OrganOptionB, slot) : 0;
    for (int i = 0; i < kHandleCount; ++i) {
        const auto handle = static_cast<Handle>(i);
        const OrganPosition at = handlePosition(handle, frame);
        m_handles[i]->move(at.left, at.top);
        // The handle being dragged stays while the gesture lasts, even when a line it turns over
        // shows the other pair: hidden, it would lose the pointer and the release.
        const bool dragged = m_gesture == Gesture::Resize && i == m_handle;
        m_handles[i]->setVisible(dragged || handleVisible(handle, type, direction));
        m_handles[i]->raise();
    }
}

void TStructureP::HidePanel1TShape()
{
    // During a rubber-band gesture, the group frame and group lists survive. Only the pick list
    // and markers are cleared.
    if (m_gesture != Gesture::RubberBand) {
        m_groupFrame->hide();
        m_state.GroupSelection.clear();
        m_state.GroupReference = -1;
    }
    m_state.PickList.clear();
    for (const auto &markers : m_markers) {
        for (SquareShape *marker : markers) {
            // Marker entries may be null and are skipped.
            if (marker) {
                marker->hide();
            }
        }
    }
}

void TStructureP::deselectAll()
{
    HidePanel1TShape();
    m_frame->hide();
    m_placementShown = false;
    for (SquareShape *handle : m_handles) {
        handle->hide();
    }
    // The slot is reset before followLockState, so that call restores the Lock caption and leaves
    // the handles alone.
    m_state.SelectedSlot = -1;
    followLockState();
    emit selectionCommandsChanged({});
}

void TStructureP::OrganDelete()
{
    std::vector<int> members = m_state.GroupSelection;
    // The group is used only while its frame shows. Otherwise the single selected slot is used,
    // and a slot of -1 is dropped by the range test below.
    if (!groupShown()) {
        members = {m_state.SelectedSlot};
    }
    PageEdit edit = m_project.editPage(m_page);
    for (int slot : members) {
        if (slot >= 0 && slot < kSlotCount) {
            // Deletion only zeroes the organ type; the slot's other columns are not touched here.
            edit.store().set(m_page, col::OrganType, slot, std::uint8_t{0});
        }
    }
    deselectAll();
    // Nothing is committed when no slot changed, for instance with nothing selected.
    if (edit.changed()) {
        edit.commit(page_change::Organs);
    }
}

void TStructureP::lockSelection()
{
    PageEdit edit = m_project.editPage(m_page);
    PageStore &store = edit.store();
    if (groupShown()) {
        for (int slot : m_state.GroupSelection) {
            // Every group member takes the same m_state.lockValue instead of being toggled one by
            // one.
            store.set(m_page, col::OrganLocked, slot, std::uint8_t{m_state.lockValue});
        }
    } else if (m_state.SelectedSlot >= 0) {
        const int slot = m_state.SelectedSlot;
        // A single organ toggles: locked becomes 0 and unlocked becomes 1.
        store.set(m_page, col::OrganLocked, slot, std::uint8_t{!locked(slot)});
    }
    if (edit.changed()) {
        edit.commit(page_change::Organs);
    }
    // This refreshes the caption and handle colours to the new lock state.
    followLockState();
}

void TStructureP::Panel1DblClick()
{
    const int slot = m_state.SelectedSlot;
    // Shift double-clicks and slots without a preview open nothing.
    if (shiftAlone() || !preview(slot)) {
        return;
    }
    m_state.DisplayWidth = m_size.width;
    m_state.DisplayHeight = m_size.height;
    // Without a dialog host, the double-click only records the page size.
    if (m_state.dialogs) {
        m_state.dialogs->editOrgan(this, m_page, slot);
    }
}

void TStructureP::showHint()
{
    if (OrganPreview *p = preview(m_state.SelectedSlot)) {
        // The tooltip gives the slot and then the page, e.g. "12 3" for slot 12 on page 3.
        p->setToolTip(QStringLiteral("%1 %2").arg(m_state.SelectedSlot).arg(m_page));
    }
}

} // namespace atelion
