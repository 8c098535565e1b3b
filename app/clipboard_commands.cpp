/*
 * Carries out cut, copy, paste and send-to-back for organs, and copy and paste for whole pages,
 * shared between editor instances through a file and the system clipboard. A copy writes the page
 * record to a file in TempDir in a single atomic write, and only then puts a tag text on the
 * clipboard. ReceiveClipboardData runs on clipboard changes and from tick. It accepts only a
 * parseable tag with the prefix, reads the file, and hands both to m_clipboard. Paste commands
 * work only from m_clipboard and change pages through PageEdit, while updateEnabling keeps the
 * paste actions in step with the kind of copy held.
 */
#include "app/clipboard_commands.h"

#include "app/main_window.h"
#include "app/paste_page_dialog.h"
#include "editor/structure_page.h"
#include "platform/file_io.h"
#include "platform/temp_dir.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"
#include "ui/wait_cursor.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <iterator>
#include <optional>

namespace atelion {
namespace {

std::filesystem::path clipboardFile()
{
    return TempDir() / kClipboardFileName;
}

// The copied page record, or nothing when MCopy.Temp is missing, not this user's own file or
// not exactly one record.
std::optional<std::vector<std::uint8_t>> readClipboardFile()
{
    try {
        // Any file that is not exactly one record long, shorter or longer, counts as no copy.
        std::vector<std::uint8_t> bytes = readOwnFile(clipboardFile(), kRecordSize);
        if (bytes.size() == kRecordSize) {
            return bytes;
        }
    } catch (const std::exception &) {
        // Another instance's copy that cannot be read is no copy.
    }
    return std::nullopt;
}

bool holdsOrgan(const PageStore &store, int page, int slot)
{
    // A slot counts only inside 0 to kMaxOrganSlot and with an organ type other than 0.
    return slot >= 0 && slot <= kMaxOrganSlot && store.organType(page, slot) != 0;
}

void askForASelection(TMainFrm &frame)
{
    frame.setStatusText(0, uiText(" 请先选择部件", " Select an organ first"));
}

QString clipboardText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // Without a clipboard the text is empty, which never carries the tag prefix.
    return clipboard ? clipboard->text() : QString();
}

} // namespace

ClipboardCommands::ClipboardCommands(TMainFrm &frame)
    : m_frame(frame), m_pastePage(new TCpagefor(&frame))
{
    frame.bind("EditCutItem", [this] { cutOrgan(); });
    frame.bind("EditCopyItem", [this] { copyOrgan(); });
    frame.bind("EditPasteItem", [this] { paste(); });
    frame.bind("SendToBackButton", [this] { OrganSendToBack(); });
    frame.bind("PageCopyItem", [this] { copyCurrentPage(); });
    frame.bind("TreeCopyItem", [this] { copyCurrentPage(); });
    frame.bind("PagePasteItem", [this] { pastePage(); });
    frame.bind("TreePasteItem", [this] { pastePage(); });
    // Also guarded here: without a clipboard object, changes are picked up only when tick notices
    // them.
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        QObject::connect(clipboard, &QClipboard::dataChanged, &frame,
                         [this] { ReceiveClipboardData(); });
    }
    // Switching the active sub-window refreshes the paste enabling of every editor.
    QObject::connect(frame.mdiArea(), &QMdiArea::subWindowActivated, &frame,
                     [this] { updateEnabling(); });
}

ClipboardCommands::~ClipboardCommands() = default;

void ClipboardCommands::startUp()
{
    // A tag already on the clipboard at start-up is taken in and counted as sent, so tick does not
    // read it a second time.
    ReceiveClipboardData();
    m_lastTagSent = m_lastTagSeen;
}

void ClipboardCommands::connectEditor(TStructureP *editor)
{
    QObject::connect(editor, &TStructureP::cutRequested, &m_frame, [this] { cutOrgan(); });
    QObject::connect(editor, &TStructureP::copyRequested, &m_frame, [this] { copyOrgan(); });
    QObject::connect(editor, &TStructureP::pasteRequested, &m_frame, [this] { paste(); });
    QObject::connect(editor, &TStructureP::sendToBackRequested, &m_frame,
                     [this] { OrganSendToBack(); });
}

std::vector<int> ClipboardCommands::groupMembers(int page) const
{
    // Members that hold no organ on this page are dropped, and GroupSelection's order is kept.
    const std::vector<int> &group = m_frame.state().GroupSelection;
    std::vector<int> organs;
    std::copy_if(group.begin(), group.end(), std::back_inserter(organs),
                 [&](int slot) { return holdsOrgan(m_frame.store(), page, slot); });
    return organs;
}

std::vector<int> ClipboardCommands::selection(int page) const
{
    std::vector<int> organs = groupMembers(page);
    const int selected = m_frame.state().SelectedSlot;
    // The single selected slot counts only when no group member holds an organ.
    if (organs.empty() && holdsOrgan(m_frame.store(), page, selected)) {
        organs.push_back(selected);
    }
    return organs;
}

bool ClipboardCommands::publish(int page, const QString &tag)
{
    try {
        // Other instances read the file when they see the tag: they find the old copy or the
        // new one, never half of one.
        writeFileAtomic(clipboardFile(), m_frame.store().record(page));
    } catch (const std::exception &e) {
        showMessage(&m_frame, uiText("复制失败: ", "Copy failed: ") + QString::fromUtf8(e.what()));
        return false;
    }
    // Recorded before the tag reaches the clipboard, and only when the file was written.
    m_lastTagSent = tag;
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(tag);
    }
    return true;
}

bool ClipboardCommands::CopyPageRecordToTemp(int value)
{
    const TStructureP *editor = m_frame.activeEditor();
    if (!editor) {
        return false;
    }
    const int page = editor->pageNumber();
    // A page copy ignores the group; any other copy takes the group members on this page.
    const std::vector<int> group = value == kPageKind ? std::vector<int>() : groupMembers(page);
    // A named value is a slot in range, or the page kind.
    const bool named = (value >= 0 && value <= kMaxOrganSlot) || value == kPageKind;
    if (group.empty() && !named) {
        return false; // nothing selected: no tag names it
    }
    // A group takes precedence over the value: its tag carries the group box and the members, and
    // otherwise the value alone names the copy.
    const std::string tag = group.empty() ? organTag(value) : groupTag(editor->groupBox(), group);
    return publish(page, QString::fromStdString(tag));
}

bool ClipboardCommands::copyPage(int page)
{
    // An unused page is never copied, and in that case publish is not reached.
    return m_frame.store().IsPageUsed(page) &&
           publish(page, QString::fromStdString(organTag(kPageKind)));
}

void ClipboardCommands::ReceiveClipboardData()
{
    // Kept even when it is not one of these tags, because tick compares it with the last tag sent.
    m_lastTagSeen = clipboardText();
    if (!m_lastTagSeen.startsWith(
            QLatin1String(kClipboardTagPrefix.data(), qsizetype(kClipboardTagPrefix.size())))) {
        return;
    }
    std::optional<ClipboardTag> tag = parseClipboardTag(m_lastTagSeen.toStdString());
    if (!tag) {
        return;
    }
    // Kind and record are taken together, and only once the whole record has been read.
    std::optional<std::vector<std::uint8_t>> copied = readClipboardFile();
    // m_clipboard may turn the pair down; enabling is refreshed only when it takes it.
    if (copied && m_clipboard.take(std::move(*tag), std::move(*copied))) {
        updateEnabling();
    }
}

void ClipboardCommands::copyOrgan()
{
    const TStructureP *editor = m_frame.activeEditor();
    if (!editor) {
        return;
    }
    if (selection(editor->pageNumber()).empty()) {
        askForASelection(m_frame);
        return;
    }
    // SelectedSlot is passed on, but a group, when present, wins inside CopyPageRecordToTemp.
    CopyPageRecordToTemp(m_frame.state().SelectedSlot);
}

void ClipboardCommands::cutOrgan()
{
    TStructureP *editor = m_frame.activeEditor();
    if (!editor) {
        return;
    }
    const int page = editor->pageNumber();
    const std::vector<int> organs = selection(page);
    if (organs.empty()) {
        askForASelection(m_frame);
        return;
    }
    // What cannot be copied is not deleted.
    if (!CopyPageRecordToTemp(m_frame.state().SelectedSlot)) {
        return;
    }
    PageEdit edit = m_frame.project().editPage(page);
    for (int slot : organs) {
        // Deleting means setting the organ type to 0 in each selected slot; all slots change in
        // one edit and one commit.
        edit.store().set(page, col::OrganType, slot, std::uint8_t{0});
    }
    edit.commit(page_change::Organs);
    editor->deselectAll();
    // The selection state is cleared only after the commit.
    m_frame.state().GroupSelection.clear();
    m_frame.state().PickList.clear();
}

void ClipboardCommands::paste()
{
    TStructureP *editor = m_frame.activeEditor();
    // A page copy can only be pasted as a page, never into an editor.
    if (!editor || m_clipboard.empty() || m_clipboard.kind() == kPageKind) {
        return;
    }
    const int page = editor->pageNumber();
    const bool group = m_clipboard.kind() == kGroupKind;
    // A group pastes its tag's members; a single copy uses its kind as the source slot.
    const std::vector<int> sources =
        group ? m_clipboard.tag().members : std::vector<int>{m_clipboard.kind()};
    std::vector<int> pasted;
    int droppedStates = 0;
    // Reset on each paste, so a failure is reported for this paste only.
    m_pasteFailed = false;
    {
        const WaitCursor wait;
        PageEdit edit = m_frame.project().editPage(page);
        for (int a : sources) {
            if (m_clipboard.organType(a) == 0) {
                continue; // nothing to paste there
            }
            int dropped = 0;
            // Gives the slot the organ went to, or nothing when no slot was free; dropped counts
            // the states that did not fit.
            const std::optional<int> s =
                Paste1PcsOrgan(edit.store(), page, m_clipboard, a, editor->pageSize(), &dropped);
            if (s) {
                pasted.push_back(*s);
                droppedStates += dropped;
            } else {
                m_pasteFailed = true;
            }
        }
        // When nothing was pasted there is no commit.
        if (!pasted.empty()) {
            edit.commit(page_change::Organs);
        }
    }
    if (m_pasteFailed) {
        // Once per paste, however many members of a group found no slot.
        showMessage(&m_frame, uiText(noFreeSlotMessage()));
    }
    selectPasted(editor, pasted);
    if (droppedStates > 0) {
        // After the selection's read-out, which would replace it.
        m_frame.setStatusText(0, uiText(" 粘贴位置的状态较少: 舍弃了 %1 个状态 (撤消可恢复)",
                                        " The slot pasted into holds fewer states: %1 states "
                                        "were dropped (Undo brings them back)")
                                     .arg(droppedStates));
    }
}

void ClipboardCommands::selectPasted(TStructureP *editor, const std::vector<int> &organs)
{
    if (organs.empty()) {
        return;
    }
    // A single organ is selected on its own; a group goes through PickList and WholePasteFinish.
    if (m_clipboard.kind() != kGroupKind) {
        editor->selectOrgan(organs.front());
        return;
    }
    // The pasted organs become the group selection, in member order.
    editor->deselectAll();
    m_frame.state().PickList = organs;
    editor->WholePasteFinish();
}

void ClipboardCommands::OrganSendToBack()
{
    TStructureP *editor = m_frame.activeEditor();
    if (!editor) {
        return;
    }
    const int page = editor->pageNumber();
    const WaitCursor wait;
    PageEdit edit = m_frame.project().editPage(page);
    // The four results are handled case by case; only Moved changes the page.
    switch (atelion::OrganSendToBack(edit.store(), page, m_frame.state().SelectedSlot)) {
    case SendToBackResult::Moved:
        edit.commit(page_change::Organs);
        editor->deselectAll();
        break;
    case SendToBackResult::OwnsTexts:
        m_frame.setStatusText(0, uiText(" 135 号及以后位置的部件不能移至底层 ！",
                                        " An organ in slot 135 or above cannot be sent to back!"));
        break;
    case SendToBackResult::NoOrgan:
        askForASelection(m_frame);
        break;
    case SendToBackResult::AlreadyAtBack:
        break;
    }
}

void ClipboardCommands::copyCurrentPage()
{
    if (TStructureP *editor = m_frame.activeEditor()) {
        editor->deselectAll();
        CopyPageRecordToTemp(kPageKind);
    }
}

void ClipboardCommands::pastePage()
{
    if (!m_frame.projectOpen() || m_clipboard.empty() || m_clipboard.kind() != kPageKind) {
        return;
    }
    // The dialog starts at the current page, and the page it returns becomes the current one.
    m_pastePage->load(m_frame.store(), m_frame.state().CurrentPage);
    if (runDialog(*m_pastePage) != QDialog::Accepted) {
        return;
    }
    const int target = m_pastePage->pageNumber();
    m_frame.state().CurrentPage = target;
    PageEdit edit = m_frame.project().editPage(target);
    // The localized "New" text is passed to pastePageRecord converted to GBK.
    pastePageRecord(edit.store(), target, m_clipboard.record(), toGbk(uiText("新", "New")));
    // The page list follows the notification and opens the pasted page.
    edit.commit(page_change::Created | page_change::Everything);
}

void ClipboardCommands::tick()
{
    updateEnabling();
    // A tag seen but not yet counted is read again, e.g. when an earlier read found the file
    // unreadable. The tag is then counted as sent, so each change is re-read only once.
    if (m_lastTagSent != m_lastTagSeen) {
        ReceiveClipboardData();
        m_lastTagSent = m_lastTagSeen;
    }
}

void ClipboardCommands::updateEnabling()
{
    // Cut, Copy and Send to back follow the editor's selection (EditCommands).
    const bool open = m_frame.projectOpen();
    const bool copied = open && !m_clipboard.empty();
    const bool page = copied && m_clipboard.kind() == kPageKind;
    // Organ paste is enabled only with a copy that is not a page; the two page paste actions are
    // enabled only with a page copy.
    m_frame.action("EditPasteItem")->setEnabled(copied && !page);
    for (TStructureP *editor : m_frame.editors()) {
        editor->setPasteEnabled(copied && !page);
    }
    m_frame.action("PagePasteItem")->setEnabled(page);
    m_frame.action("TreePasteItem")->setEnabled(page);
}

} // namespace atelion
