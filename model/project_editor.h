#pragma once

#include "model/page_layout.h"
#include "model/project_observer.h"
#include "model/undo_ring.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The one path by which the project changes: a scope opened on a page (or on the settings)
// gives write access, and its commit takes the undo snapshot, sets "modified" and notifies the
// observers once. A scope dropped without commit puts the record back as it was, so a failed
// dialog store or a cancelled drag leaves no trace.
namespace atelion {

class PageStore;
class ProjectEditor;

enum class UndoStep { Record, Skip };

// Write access to one record of the store for the length of one gesture.
class RecordEdit
{
public:
    RecordEdit(RecordEdit &&other) noexcept;
    RecordEdit(const RecordEdit &) = delete;
    RecordEdit &operator=(const RecordEdit &) = delete;
    RecordEdit &operator=(RecordEdit &&) = delete;
    ~RecordEdit();

    PageStore &store() { return *m_store; }
    int record() const { return m_record; }
    // Whether the record differs from what it was when the scope opened.
    bool changed() const;

protected:
    RecordEdit(ProjectEditor &editor, PageStore &store, int record);
    void restore();
    void close() { m_editor = nullptr; }

    ProjectEditor *m_editor;
    PageStore *m_store;
    int m_record;
    std::vector<std::uint8_t> m_before;
};

// A change of one page. `flags` say what changed (page_change::...).
class PageEdit : public RecordEdit
{
public:
    // Sets modified, records the page's undo snapshot unless told otherwise, notifies once.
    void commit(unsigned flags, UndoStep undo = UndoStep::Record);
    // Puts the record back now; the scope is closed.
    void rollback();

private:
    friend class ProjectEditor;
    using RecordEdit::RecordEdit;
};

// A change of the settings record: no undo history, only modified and one notification.
class SettingsEdit : public RecordEdit
{
public:
    void commit();
    void rollback();
    // Keeps the writes without counting them as a change of the project: for the values that
    // the file format maintains itself on every save (check values, reserved entries).
    void keep() { close(); }

private:
    friend class ProjectEditor;
    using RecordEdit::RecordEdit;
};

class ProjectEditor
{
public:
    explicit ProjectEditor(PageStore &store);
    ProjectEditor(const ProjectEditor &) = delete;
    ProjectEditor &operator=(const ProjectEditor &) = delete;

    // Read access for everyone; write access only through a scope.
    const PageStore &store() const { return m_store; }

    PageEdit editPage(int page);
    SettingsEdit editSettings();
    // Replaces the whole project (New, Open): `load` fills the store, the history is cleared
    // and the views rebuild. `modified` is the state afterwards.
    void reload(const std::function<void(PageStore &)> &load, bool modified);

    // The snapshot taken when a page editor becomes active: the first state of a new history,
    // or one more state of the page's history when its record changed since the last one.
    void pageActivated(int page);
    // Records the page's state as one more undo step unless the history shows it already: ends a
    // gesture whose parts were committed without a step of their own (placing, then the dialog).
    void settleHistory(int page);
    bool canUndo(int page) const { return m_undo.page() == page && m_undo.canUndo(); }
    bool canRedo(int page) const { return m_undo.page() == page && m_undo.canRedo(); }
    // Each restores the whole record of `page` and notifies; false when there is nothing to do.
    bool undo(int page);
    bool redo(int page);
    const UndoRing &undoRing() const { return m_undo; }

    bool modified() const { return m_modified; }
    // After a save (false); the only place besides a commit that changes the state.
    void setModified(bool modified);

    void addObserver(ProjectObserver *observer);
    void removeObserver(ProjectObserver *observer);

private:
    friend class PageEdit;
    friend class SettingsEdit;
    void pageCommitted(int page, unsigned flags, UndoStep undo);
    void settingsCommitted();
    bool restoreFromHistory(int page, std::span<const std::uint8_t> state);
    template <typename Call> void notify(Call call);

    PageStore &m_store;
    UndoRing m_undo;
    bool m_modified = false;
    std::vector<ProjectObserver *> m_observers;
};

} // namespace atelion
