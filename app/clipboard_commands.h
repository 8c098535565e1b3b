#pragma once

#include "organs/organ_clipboard.h"

#include <QString>

#include <vector>

// The organ and page clipboard of the main window: cut, copy and paste of organs and groups,
// copy, cut and paste of pages, and send to back. A copy writes the page record to MCopy.Temp
// and puts the tag of what was copied on the system clipboard; every instance that sees the tag
// loads the file, so copies travel between instances. Each change is one step of the page's
// undo history.
namespace atelion {

class TCpagefor;
class TMainFrm;
class TStructureP;

class ClipboardCommands
{
public:
    explicit ClipboardCommands(TMainFrm &frame);
    ~ClipboardCommands();
    ClipboardCommands(const ClipboardCommands &) = delete;
    ClipboardCommands &operator=(const ClipboardCommands &) = delete;

    // The first look at the clipboard when the program starts: a copy made before is pasteable.
    void startUp();
    // Writes the active editor's page to MCopy.Temp and puts the tag of `value` (a slot, or
    // kPageKind) on the clipboard; a group selection is copied as the group. False when nothing
    // was copied (no editor, or the file could not be written: the message was shown).
    bool CopyPageRecordToTemp(int value);
    // The same for page `page` as a whole, for cut page: the page may go only once it is copied.
    bool copyPage(int page);
    // Reads the clipboard; a well-formed tag loads MCopy.Temp into the page clipboard.
    void ReceiveClipboardData();

    void copyOrgan();
    void cutOrgan();
    void paste();
    void OrganSendToBack();
    void copyCurrentPage();
    void pastePage();

    // Wires the organ context menu of a new page editor to these commands.
    void connectEditor(TStructureP *editor);
    // The one-second timer: enabling, and a clipboard change that was not reported.
    void tick();
    void updateEnabling();

    const PageClipboard &clipboard() const { return m_clipboard; }
    // The multiple copy moves the copied organ between its pastes.
    PageClipboard &pageClipboard() { return m_clipboard; }
    TCpagefor *pastePageDialog() const { return m_pastePage; }
    // Whether the last paste left an organ out for want of a free slot.
    bool pasteFailed() const { return m_pasteFailed; }

private:
    // The occupied organs of the group selection of `page`.
    std::vector<int> groupMembers(int page) const;
    // The selected organs of `page`: the group's members, else the selected slot if occupied.
    std::vector<int> selection(int page) const;
    bool publish(int page, const QString &tag);
    void selectPasted(TStructureP *editor, const std::vector<int> &organs);

    TMainFrm &m_frame;
    PageClipboard m_clipboard;
    QString m_lastTagSent;
    QString m_lastTagSeen;
    bool m_pasteFailed = false;
    TCpagefor *m_pastePage = nullptr;
};

} // namespace atelion
