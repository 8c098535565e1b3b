/*
 * Gives scoped write access to one record of a PageStore and funnels every finished change through
 * ProjectEditor. A scope copies its record when it opens. Its commit closes it and calls the
 * editor's private pageCommitted or settingsCommitted, which take the undo snapshot, set modified
 * and notify; a scope destroyed while still open copies the saved bytes back. The editor also owns
 * the undo ring of one page and restores its states for undo and redo.
 */
#include "model/project_editor.h"

#include "model/page_store.h"

#include <algorithm>
#include <cstring>

namespace atelion {

RecordEdit::RecordEdit(ProjectEditor &editor, PageStore &store, int record)
    : m_editor(&editor), m_store(&store), m_record(record)
{
    // This copy is what restore() writes back and what changed() compares with.
    const auto bytes = store.record(record);
    m_before.assign(bytes.begin(), bytes.end());
}

RecordEdit::RecordEdit(RecordEdit &&other) noexcept
    : m_editor(other.m_editor), m_store(other.m_store), m_record(other.m_record),
      m_before(std::move(other.m_before))
{
    // Only the moved-to scope stays open, so the record is restored at most once.
    other.m_editor = nullptr;
}

RecordEdit::~RecordEdit()
{
    if (m_editor) {
        restore();
    }
}

bool RecordEdit::changed() const
{
    const auto now = m_store->record(m_record);
    return !std::equal(now.begin(), now.end(), m_before.begin(), m_before.end());
}

void RecordEdit::restore()
{
    std::memcpy(m_store->record(m_record).data(), m_before.data(), m_before.size());
    m_editor = nullptr;
}

void PageEdit::commit(unsigned flags, UndoStep undo)
{
    // The pointer is read before close() clears it; a second commit, or one after rollback, finds
    // it null and does nothing.
    if (ProjectEditor *editor = m_editor) {
        close();
        editor->pageCommitted(m_record, flags, undo);
    }
}

void PageEdit::rollback()
{
    if (m_editor) {
        restore();
    }
}

void SettingsEdit::commit()
{
    if (ProjectEditor *editor = m_editor) {
        close();
        editor->settingsCommitted();
    }
}

void SettingsEdit::rollback()
{
    if (m_editor) {
        restore();
    }
}

ProjectEditor::ProjectEditor(PageStore &store) : m_store(store) {}

PageEdit ProjectEditor::editPage(int page)
{
    return PageEdit(*this, m_store, page);
}

SettingsEdit ProjectEditor::editSettings()
{
    // The settings are record 0 of the store.
    return SettingsEdit(*this, m_store, 0);
}

void ProjectEditor::reload(const std::function<void(PageStore &)> &load, bool modified)
{
    // The history is cleared because its snapshots belong to the old content; modified is set
    // last, so any modifiedChanged comes after projectReloaded.
    load(m_store);
    m_undo.clear();
    notify([](ProjectObserver *o) { o->projectReloaded(); });
    setModified(modified);
}

void ProjectEditor::pageCommitted(int page, unsigned flags, UndoStep undo)
{
    if (flags & page_change::Removed) {
        // A removed page drops the history only when the history is that page's, and no snapshot
        // is taken of it.
        if (m_undo.page() == page) {
            m_undo.clear(); // nothing may be restored into a page that is gone
        }
    } else if (undo == UndoStep::Record) {
        // The snapshot is the record as it stands after the change.
        m_undo.EditFileBackup(page, m_store.record(page));
    }
    setModified(true);
    notify([&](ProjectObserver *o) { o->pageChanged(page, flags); });
}

void ProjectEditor::settingsCommitted()
{
    setModified(true);
    notify([](ProjectObserver *o) { o->settingsChanged(); });
}

void ProjectEditor::pageActivated(int page)
{
    settleHistory(page);
}

void ProjectEditor::settleHistory(int page)
{
    const auto record = m_store.record(page);
    const auto shown = m_undo.shown();
    // The same unchanged page adds no state: it would only be an undo step that changes
    // nothing, and after an undo it would throw the redo states away.
    if (m_undo.page() == page &&
        std::equal(record.begin(), record.end(), shown.begin(), shown.end())) {
        return;
    }
    m_undo.EditFileBackup(page, record);
}

bool ProjectEditor::undo(int page)
{
    if (!canUndo(page)) {
        return false;
    }
    return restoreFromHistory(page, *m_undo.undo());
}

bool ProjectEditor::redo(int page)
{
    if (!canRedo(page)) {
        return false;
    }
    return restoreFromHistory(page, *m_undo.redo());
}

bool ProjectEditor::restoreFromHistory(int page, std::span<const std::uint8_t> state)
{
    // The whole state is copied over the record; the flags tell observers it came from history and
    // anything may have changed.
    std::memcpy(m_store.record(page).data(), state.data(), state.size());
    setModified(true);
    notify([&](ProjectObserver *o) {
        o->pageChanged(page, page_change::History | page_change::Everything);
    });
    return true;
}

void ProjectEditor::setModified(bool modified)
{
    // Observers hear of modified only when it flips.
    if (m_modified == modified) {
        return;
    }
    m_modified = modified;
    notify([&](ProjectObserver *o) { o->modifiedChanged(modified); });
}

void ProjectEditor::addObserver(ProjectObserver *observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void ProjectEditor::removeObserver(ProjectObserver *observer)
{
    std::erase(m_observers, observer);
}

template <typename Call> void ProjectEditor::notify(Call call)
{
    // An observer may add or remove observers (a window closes itself): work on a copy and
    // skip the ones that left meanwhile.
    const std::vector<ProjectObserver *> observers = m_observers;
    for (ProjectObserver *o : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end()) {
            call(o);
        }
    }
}

} // namespace atelion
