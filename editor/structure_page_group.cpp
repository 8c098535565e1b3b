// The group selection of a page editor: formed by the rubber band, Shift+click picks or a
// pasted group; shown by the group frame and the members' corner markers; moved, aligned,
// deleted and locked as a whole.
#include "editor/structure_page.h"

#include "editor/page_canvas.h"
#include "editor/page_shapes.h"
#include "organs/organ_group.h"

#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

namespace atelion {
namespace {

// Red marks the group's reference member, the one the others are aligned to; showHandleFill greys
// these markers while the editor is inactive.
const QColor kReferenceMarker = Qt::red;
const QColor kMemberMarker = Qt::white;

} // namespace

// Both conditions are needed: the frame is also shown, with an empty group, while a rubber band is
// being drawn.
bool TStructureP::groupShown() const
{
    return m_groupFrame->isVisible() && !m_state.GroupSelection.empty();
}

OrganRect TStructureP::groupBox() const
{
    // The box is read back from the frame rather than recomputed from the records, so it is what
    // showGroup, a drag or the arrow keys last put on screen.
    const QRect f = m_groupFrame->geometry();
    return {f.x(), f.y(), f.width(), f.height()};
}

void TStructureP::selectInside(const QRect &band)
{
    // A band starts a new group: the old group and picks are dropped, so the band replaces rather
    // than adds.
    m_state.GroupSelection.clear();
    m_state.PickList.clear();
    m_groupFrame->setOutlineVisible(false);
    const OrganRect r{band.x(), band.y(), band.width(), band.height()};
    const std::vector<int> inside = organsInside(m_project.store(), m_page, r);
    // The band's contents become the pick list, so later Shift+clicks add to or take from this
    // group.
    m_state.PickList = inside;
    showGroup(inside);
}

void TStructureP::pickOrgan(int slot)
{
    auto &picks = m_state.PickList;
    // The first pick ends the single selection: its frame and handles go.
    if (picks.empty()) {
        m_frame->hide();
        for (SquareShape *handle : m_handles) {
            handle->hide();
        }
    }
    const auto found = std::find(picks.begin(), picks.end(), slot);
    // Picking a member again takes it out; its markers are hidden here because placeMarkers only
    // touches current members.
    if (found != picks.end()) {
        for (SquareShape *marker : m_markers[slot]) {
            if (marker) {
                marker->hide();
            }
        }
        picks.erase(found);
    } else {
        picks.push_back(slot);
    }
    showGroup(picks);
}

void TStructureP::WholePasteFinish()
{
    // The single-selection frame goes only when at least one pasted slot made a visible group.
    showGroup(m_state.PickList);
    if (groupShown()) {
        m_frame->hide();
        for (SquareShape *handle : m_handles) {
            handle->hide();
        }
    }
}

// The group frame around the members, their markers, the reference in red, the count as the
// frame's tag and the members as its hint.
void TStructureP::showGroup(const std::vector<int> &members)
{
    // Slots without a preview are dropped, so they never reach GroupSelection.
    std::vector<int> present;
    std::copy_if(members.begin(), members.end(), std::back_inserter(present),
                 [this](int slot) { return preview(slot) != nullptr; });
    const OrganGroup group = makeGroup(m_project.store(), m_page, present);
    m_state.GroupSelection = group.members;
    // An empty group hides the frame, clears the reference and turns every selection command off.
    if (group.empty()) {
        m_groupFrame->hide();
        m_state.GroupReference = -1;
        emit selectionCommandsChanged({});
        return;
    }
    // When the reference changes, the old reference's markers are first repainted in the window
    // colour; placeMarkers then paints them white if that slot is still a member.
    if (m_shownReference >= 0 && m_shownReference != group.reference() &&
        m_markers[m_shownReference][0]) {
        for (SquareShape *marker : m_markers[m_shownReference]) {
            marker->setFill(palette().color(QPalette::Window));
        }
    }
    m_state.GroupReference = group.reference();
    m_shownReference = group.reference();
    m_groupFrame->setGeometry(group.box.left, group.box.top, group.box.width, group.box.height);
    m_groupFrame->setProperty("tag", static_cast<int>(group.members.size()));
    m_groupFrame->setProperty("hint", QString::fromStdString(groupHint(group.members)));
    m_groupFrame->setOutlineVisible(false);
    m_groupFrame->show();
    // Raising the frame lets it take clicks over the previews; placeMarkers then raises the
    // markers above it.
    m_groupFrame->raise();
    placeMarkers();
    SelectionCommands c;
    // A group allows cut, lock, unlock and align, but not multiple copy or send to back.
    c.cut = c.lock = c.unlock = c.align = true;
    emit selectionCommandsChanged(c);
}

void TStructureP::placeMarkers()
{
    const PageStore &store = m_project.store();
    for (int slot : m_state.GroupSelection) {
        const auto corners = markerPositions(organRect(store, m_page, slot));
        for (int corner = 0; corner < kMarkerCorners; ++corner) {
            SquareShape *marker = this->marker(slot, corner);
            marker->move(corners[corner].left, corners[corner].top);
            marker->setFill(slot == m_state.GroupReference ? kReferenceMarker : kMemberMarker);
            marker->show();
            marker->raise();
        }
    }
}

bool TStructureP::groupFrameEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        setFocus();
        m_groupFrame->setOutlineVisible(true);
        // Only the left button starts a move; any other button just shows the outline until
        // release.
        if (mouse->button() == Qt::LeftButton) {
            m_gesture = Gesture::GroupMove;
            m_anchor = m_groupFrame->mapTo(this, mouse->position().toPoint());
            const QRect f = m_groupFrame->geometry();
            // The start rect is the frame's box, so draggedRect serves a group exactly as it
            // serves one organ.
            m_startRect = {f.x(), f.y(), f.width(), f.height()};
            // One page edit spans the whole drag; finishGesture commits it or rolls it back.
            m_edit.emplace(m_project.editPage(m_page));
        }
        return true;
    }
    case QEvent::MouseMove:
        if (m_gesture == Gesture::GroupMove) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            dragGroupTo(m_groupFrame->mapTo(this, mouse->position().toPoint()));
        }
        return true;
    case QEvent::MouseButtonRelease:
        m_groupFrame->setOutlineVisible(false);
        finishGesture();
        return true;
    default:
        return false;
    }
}

void TStructureP::dragGroupTo(QPoint at)
{
    if (!m_edit) {
        return;
    }
    // Each call applies only the step since the last one. Start (100,50), anchor (120,60), pointer
    // (130,65): r is (110,55), dx=10, dy=5. A later pointer at (131,65) gives r (111,55) against a
    // frame at (110,55), so dx=1.
    const OrganRect r = draggedRect(at);
    const QPoint now = m_groupFrame->pos();
    const int dx = r.left - now.x();
    const int dy = r.top - now.y();
    if (dx == 0 && dy == 0) {
        return;
    }
    moveGroup(m_edit->store(), m_page, m_state.GroupSelection, dx, dy);
    m_groupFrame->move(r.left, r.top);
    for (int slot : m_state.GroupSelection) {
        // The previews are shifted by the same step instead of being redrawn.
        m_previews[slot]->move(m_previews[slot]->pos() + QPoint(dx, dy));
    }
    placeMarkers();
}

void TStructureP::AlignComponent(int mode)
{
    // Without a shown group, or with a mode outside 1..kAlignmentModes, nothing happens and no
    // edit is opened.
    if (!groupShown() || mode < 1 || mode > kAlignmentModes) {
        return;
    }
    PageEdit edit = m_project.editPage(m_page);
    alignGroup(edit.store(), m_page, m_state.GroupSelection, static_cast<Alignment>(mode), m_size);
    // An alignment that moves nothing is not committed, so it adds no undo step.
    if (edit.changed()) {
        edit.commit(page_change::Organs);
    }
}

} // namespace atelion
