#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class QMdiSubWindow;
class QPoint;
class QTreeWidgetItem;

// The page commands of the main window: the page list (tree, jump list, page count), new,
// delete and cut page, opening pages in editors, and the organ tool the next click places.
namespace atelion {

class TGroupBoxMenu;
class TMainFrm;
class TNpagefor;
class TStructureP;

// Roles of the page tree nodes, told apart by their image index.
namespace tree_image {
inline constexpr int Root = 24;
inline constexpr int SystemSetup = 17;
inline constexpr int AlarmSetup = 88;
inline constexpr int ClockMacro = 87;
inline constexpr int PageGroup = 42;
inline constexpr int Page = 43;
inline constexpr int PageSelected = 41;
} // namespace tree_image

class PageCommands
{
public:
    explicit PageCommands(TMainFrm &frame);
    ~PageCommands();
    PageCommands(const PageCommands &) = delete;
    PageCommands &operator=(const PageCommands &) = delete;

    void PageCountRefresh();
    void NewPage();
    // From the tree's context menu the selected node's page is deleted, otherwise CurrentPage.
    void DeletePage(bool fromTree = false);
    // Copies the page to the page clipboard, then deletes it without asking.
    void CutPage(bool fromTree = false);
    void treeNodeClicked(QTreeWidgetItem *item);
    // Brings the editor with `caption` to the front, or opens its page. Selecting the organ in
    // `slot` arrives with organ selection.
    void LookupFrmShow(const QString &caption, int slot);
    void selectOrganTool(int code);
    // The page attributes of CurrentPage (which may renumber the page); the editor follows.
    void PageAttributes();
    // The panel key names of the page attributes dialog, for the project's model and protocol.
    void refreshKeyNames();

    const QStringList &jumpList() const { return m_jumpList; }
    TNpagefor *newPageDialog() const { return m_newPage; }
    TGroupBoxMenu *pagePropertiesDialog() const { return m_pageProperties; }

private:
    TStructureP *openEditor(int page);
    TStructureP *findEditor(const QString &caption) const;
    QMdiSubWindow *subWindowOf(const TStructureP *editor) const;
    void editorActivated(int page, const QString &caption);
    void closeEditorsOfPage(int page);
    // The page delete and cut act on; nothing on the root and page group nodes.
    std::optional<int> pageToRemove(bool fromTree) const;
    void removePage(int page);
    void treeContextMenu(const QPoint &pos);
    void fitEditor(TStructureP *editor, const std::string &ownSizeBefore);

    TMainFrm &m_frame;
    QStringList m_jumpList;
    TNpagefor *m_newPage = nullptr;
    TGroupBoxMenu *m_pageProperties = nullptr;
};

} // namespace atelion
