/*
 * Implements the main window's page commands on top of TMainFrm. PageCountRefresh rebuilds the
 * page tree and jump list from the store and brings CurrentPage's editor forward, opening it if
 * needed. New, attribute, delete and cut commands change the project through PageEdit commits.
 * Each command keeps the shared state's CurrentPage pointing at the page it acts on. Editors live
 * in MDI sub-windows and are found by caption or by page number. Tree node roles are stored as
 * data on each node and drive clicks and context menus.
 */
#include "app/page_commands.h"

#include "app/clipboard_commands.h"
#include "app/edit_commands.h"
#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/new_page_dialog.h"
#include "app/organ_tools.h"
#include "app/project_tool_commands.h"
#include "editor/editor_scroll_area.h"
#include "editor/structure_page.h"
#include "model/project_file.h"
#include "model/settings_record.h"
#include "organs/page_jumps.h"
#include "organs/panel_keys.h"
#include "organs/ui/organ_dialogs.h"
#include "organs/ui/page_properties_dialog.h"
#include "ui/icons.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

namespace atelion {
namespace {

// Each node's role is stored under this role in column 0, and nodeRole reads it back.
constexpr int kImageRole = Qt::UserRole;
// The root, settings nodes and page group get fixed glyphs. Any other role, which includes pages,
// gets a blank grey glyph with a blue image for the selected state.
QIcon nodeIcon(int image)
{
    switch (image) {
    case tree_image::Root:
        return glyphIcon(QStringLiteral("工"), QColor(0x37, 0x47, 0x4f), 16);
    case tree_image::SystemSetup:
        return glyphIcon(QStringLiteral("设"), QColor(0x6a, 0x1b, 0x9a), 16);
    case tree_image::AlarmSetup:
        return glyphIcon(QStringLiteral("警"), QColor(0xc6, 0x28, 0x28), 16);
    case tree_image::ClockMacro:
        return glyphIcon(QStringLiteral("宏"), QColor(0xef, 0x6c, 0x00), 16);
    case tree_image::PageGroup:
        return glyphIcon(QStringLiteral("画"), QColor(0x15, 0x65, 0xc0), 16);
    default:
        break;
    }
    QIcon icon = glyphIcon(QString(), QColor(0x90, 0xa4, 0xae), 16);
    // The selected page shows its own image.
    icon.addPixmap(glyphIcon(QString(), QColor(0x15, 0x65, 0xc0), 16).pixmap(16), QIcon::Selected);
    return icon;
}

QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &text, int image)
{
    auto *item = new QTreeWidgetItem(parent, QStringList(text));
    item->setData(0, kImageRole, image);
    item->setIcon(0, nodeIcon(image));
    return item;
}

// The page number at the start of a node text or caption, or 0.
int pageOfText(const QString &text)
{
    // The text before the first ':' must parse as an integer, so "12:Main" gives 12. Text without
    // a colon is taken whole, so "Main" gives 0.
    bool ok = false;
    const int n = text.section(QLatin1Char(':'), 0, 0).toInt(&ok);
    return ok ? n : 0;
}

int nodeRole(const QTreeWidgetItem *item)
{
    // A null item gives -1, which equals none of the tree_image roles.
    return item ? item->data(0, kImageRole).toInt() : -1;
}

} // namespace

PageCommands::PageCommands(TMainFrm &frame)
    : m_frame(frame), m_newPage(new TNpagefor(&frame)), m_pageProperties(new TGroupBoxMenu(&frame))
{
    TMainFrm &f = m_frame;
    // Menu items and tree items share handlers. Only the tree variants pass true, so they act on
    // the selected node rather than on CurrentPage.
    f.bind("PageAttrItem", [this] { PageAttributes(); });
    f.bind("TreeAttrItem", [this] { PageAttributes(); });
    f.bind("NewPageItem", [this] { NewPage(); });
    f.bind("TreeNewItem", [this] { NewPage(); });
    f.bind("DeletePageItem", [this] { DeletePage(false); });
    f.bind("TreeDeleteItem", [this] { DeletePage(true); });
    f.bind("TreeCutItem", [this] { CutPage(true); });
    // Every tool of both lists is bound by its objectName and only records its code as the next
    // organ tool.
    for (const auto &tools : {std::span<const OrganToolItem>(kDrawTools),
                              std::span<const OrganToolItem>(kOrganTools)}) {
        for (const OrganToolItem &t : tools) {
            f.bind(t.name, [this, code = t.code] { selectOrganTool(code); });
        }
    }
    QTreeWidget *tree = f.pageTree();
    QObject::connect(tree, &QTreeWidget::itemClicked, &f,
                     [this](QTreeWidgetItem *item) { treeNodeClicked(item); });
    QObject::connect(tree, &QTreeWidget::customContextMenuRequested, &f,
                     [this](const QPoint &pos) { treeContextMenu(pos); });
    // Windows that editorIn maps to no editor, such as a null window, are ignored.
    QObject::connect(f.mdiArea(), &QMdiArea::subWindowActivated, &f, [](QMdiSubWindow *w) {
        if (TStructureP *editor = editorIn(w)) {
            editor->activate();
        }
    });
}

PageCommands::~PageCommands() = default;

TStructureP *PageCommands::findEditor(const QString &caption) const
{
    for (TStructureP *editor : m_frame.editors()) {
        if (editor->caption() == caption) {
            return editor;
        }
    }
    return nullptr;
}

QMdiSubWindow *PageCommands::subWindowOf(const TStructureP *editor) const
{
    for (QMdiSubWindow *w : m_frame.mdiArea()->subWindowList()) {
        if (editorIn(w) == editor) {
            return w;
        }
    }
    return nullptr;
}

TStructureP *PageCommands::openEditor(int page)
{
    // CurrentPage is set first, because FormCreate is given the state and no page number.
    m_frame.state().CurrentPage = page;
    TStructureP *editor = TStructureP::FormCreate(m_frame.project(), m_frame.state(), &m_frame);
    if (!editor) {
        return nullptr;
    }
    QMdiArea *mdi = m_frame.mdiArea();
    QMdiSubWindow *window = mdi->addSubWindow(new EditorScrollArea(editor));
    // Closing a page's window deletes it rather than hiding it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(nodeIcon(tree_image::Page));
    QObject::connect(editor, &TStructureP::activated, &m_frame,
                     [this](int p, const QString &caption) { editorActivated(p, caption); });
    QObject::connect(editor, &TStructureP::pointerMoved, &m_frame, [this](int x, int y) {
        // Status field 3 shows the pointer position, and field 0 shows the selection description.
        m_frame.setStatusText(3, QStringLiteral(" X: %1  Y: %2").arg(x).arg(y));
    });
    QObject::connect(editor, &TStructureP::selectionDescribed, &m_frame,
                     [this](const QString &text) { m_frame.setStatusText(0, text); });
    QObject::connect(editor, &TStructureP::selectionCommandsChanged, &m_frame,
                     [this](const SelectionCommands &c) { m_frame.edit().selectionChanged(c); });
    QObject::connect(editor, &TStructureP::pageAttributesRequested, &m_frame,
                     [this] { PageAttributes(); });
    m_frame.tools().connectEditor(editor);
    QObject::connect(editor, &TStructureP::multipleCopyRequested, &m_frame,
                     [this] { m_frame.edit().multipleCopy(); });
    m_frame.clipboard().connectEditor(editor);
    window->adjustSize();
    window->show();
    mdi->setActiveSubWindow(window);
    if (m_frame.activeEditor() != editor) {
        editor->activate(); // the area does not activate while it is hidden
    }
    return editor;
}

void PageCommands::editorActivated(int page, const QString &caption)
{
    m_frame.state().CurrentPage = page;
    // Only editors of the activated page stay active. The tree node whose text equals the caption
    // becomes current.
    for (TStructureP *editor : m_frame.editors()) {
        if (editor->pageNumber() != page) {
            editor->deactivate();
        }
    }
    QTreeWidget *tree = m_frame.pageTree();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (nodeRole(*it) == tree_image::Page && (*it)->text(0) == caption) {
            tree->setCurrentItem(*it);
            break;
        }
    }
}

void PageCommands::PageCountRefresh()
{
    // The jump list is rebuilt in the interface language and handed to the page properties dialog
    // and the organ dialogs at the end of the refresh.
    m_jumpList.clear();
    for (const std::string &target : atelion::jumpList(m_frame.store(), uiLanguage())) {
        m_jumpList << QString::fromStdString(target);
    }
    refreshKeyNames();

    QTreeWidget *tree = m_frame.pageTree();
    // The tree is rebuilt from scratch, so the root, the three settings nodes and the page group
    // are recreated each time.
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, QStringList(uiText("工程", "Project")));
    root->setData(0, kImageRole, tree_image::Root);
    root->setIcon(0, nodeIcon(tree_image::Root));
    addNode(root, uiText("系统设置", "System Setup"), tree_image::SystemSetup);
    addNode(root, uiText("报警设置", "Alarm Setup"), tree_image::AlarmSetup);
    addNode(root, uiText("Clock宏", "ClockMacro"), tree_image::ClockMacro);
    QTreeWidgetItem *group = addNode(root, uiText("画面", "Window"), tree_image::PageGroup);

    int count = 0;
    // With pages 1, 3 and 7 in use, count is 3 and the tab reads " 画面数: 3". Only CurrentPage's
    // editor is raised, or opened if it has none.
    for (int n = 1; n <= kMaxPage; ++n) {
        if (!m_frame.store().IsPageUsed(n)) {
            continue;
        }
        ++count;
        const QString caption = TStructureP::captionOf(m_frame.store(), n);
        if (n == m_frame.state().CurrentPage) {
            if (TStructureP *editor = findEditor(caption)) {
                m_frame.mdiArea()->setActiveSubWindow(subWindowOf(editor));
            } else {
                openEditor(n);
            }
        }
        addNode(group, caption, tree_image::Page);
    }
    tree->expandAll();
    if (TStructureP *editor = m_frame.activeEditor()) {
        editor->activate();
    }
    m_frame.pageTabs()->setTabText(0,
                                   uiText(" 画面数: ", " Window sum: ") + QString::number(count));
    m_pageProperties->setJumpList(m_jumpList);
    m_frame.organDialogs().setJumpList(m_jumpList);
    // Save follows the project editor's modified state: a refresh by itself changes nothing.
}

void PageCommands::NewPage()
{
    if (!m_frame.projectOpen()) {
        return;
    }
    // load proposes CurrentPage + 1. The accepted number becomes CurrentPage before the commit.
    m_newPage->load(m_frame.store(), m_frame.state().CurrentPage);
    if (runDialog(*m_newPage) != QDialog::Accepted) {
        return;
    }
    NewPageChoice choice;
    m_newPage->store(choice);
    m_frame.state().CurrentPage = choice.number;
    PageEdit edit = m_frame.project().editPage(choice.number);
    // The name is stored converted to GBK.
    edit.store().InitPage(choice.number, toGbk(choice.name));
    // The page list follows the notification and opens the new page's editor.
    edit.commit(page_change::Created);
}

void PageCommands::refreshKeyNames()
{
    m_pageProperties->setKeyNames(
        panelKeyNames(get(m_frame.store(), settings::PanelModel), kKeyRowCount));
}

void PageCommands::PageAttributes()
{
    const int page = m_frame.state().CurrentPage;
    if (!m_frame.projectOpen() || !m_frame.store().IsPageUsed(page)) {
        return;
    }
    // OwnSize is read before the dialog can write it, so fitEditor can tell whether the page gave
    // up its own size.
    const std::string ownSizeBefore(m_frame.store().pageAttr(page, attr::OwnSize));
    m_pageProperties->load(m_frame.store(), page);
    if (runDialog(*m_pageProperties) != QDialog::Accepted) {
        return; // nothing was written
    }
    const std::optional<int> to = m_pageProperties->renumberedTo();
    const int shown = to.value_or(page);
    ProjectEditor &project = m_frame.project();
    // Attributes are stored under the old number first. A renumbering then opens a second edit on
    // the new number and moves the page there.
    PageEdit edit = project.editPage(page);
    m_pageProperties->store(edit.store(), page);
    std::optional<PageEdit> moved;
    if (to) {
        moved.emplace(project.editPage(*to));
        movePage(moved->store(), page, *to);
    }
    SettingsEdit settings = project.editSettings();
    m_pageProperties->storeSettings(settings.store());
    // The editor shows the new number before the page list is rebuilt, so that the list finds
    // it instead of opening the page a second time.
    TStructureP *editor = m_frame.activeEditor();
    if (editor && editor->pageNumber() == page) {
        editor->renumber(shown);
    }
    m_frame.state().CurrentPage = shown;
    // Settings are committed only when the dialog changed them.
    if (settings.changed()) {
        settings.commit();
    }
    // A move commits the new number as Created with Everything before the old number's Removed.
    // Otherwise only an Attributes change is committed.
    if (moved) {
        moved->commit(page_change::Created | page_change::Everything);
        edit.commit(page_change::Removed);
    } else {
        edit.commit(page_change::Attributes);
    }
    if (editor) {
        fitEditor(editor, ownSizeBefore);
    }
}

// The canvas follows the page's own size, or the panel's when the page gave up its own.
void PageCommands::fitEditor(TStructureP *editor, const std::string &ownSizeBefore)
{
    // OwnSize "Y" with width "800" and height "480" gives 800 by 480, and an unparsable width or
    // height gives no size. Turning OwnSize off falls back to the panel size from PageSize. An
    // unchanged non-"Y" OwnSize leaves the canvas alone.
    const PageStore &store = m_frame.store();
    const int page = editor->pageNumber();
    const std::string_view ownSize = store.pageAttr(page, attr::OwnSize);
    std::optional<Size> size;
    if (ownSize == "Y") {
        const auto w = parseDecimal(store.pageAttr(page, attr::OwnWidth));
        const auto h = parseDecimal(store.pageAttr(page, attr::OwnHeight));
        if (w && h) {
            size = Size{static_cast<int>(*w), static_cast<int>(*h)};
        }
    } else if (ownSize != ownSizeBefore) {
        size = store.PageSize(page);
    }
    QMdiSubWindow *window = subWindowOf(editor);
    // The canvas is resized only when the size differs. A maximized window keeps its size.
    if (size && *size != editor->pageSize()) {
        editor->resizeCanvas(*size);
        if (window && !window->isMaximized()) {
            window->adjustSize();
        }
    }
    editor->activate();
}

void PageCommands::closeEditorsOfPage(int page)
{
    for (TStructureP *editor : m_frame.editors()) {
        if (editor->pageNumber() == page) {
            if (QMdiSubWindow *w = subWindowOf(editor)) {
                w->close();
            }
        }
    }
}

std::optional<int> PageCommands::pageToRemove(bool fromTree) const
{
    const QTreeWidgetItem *selected = m_frame.pageTree()->currentItem();
    const int role = nodeRole(selected);
    // Nothing is removed on the root or page group nodes, or when no project is open.
    if (!m_frame.projectOpen() || role == tree_image::Root || role == tree_image::PageGroup) {
        return std::nullopt;
    }
    // The page removed and the editor closed are the same page.
    const int page = fromTree && role == tree_image::Page ? pageOfText(selected->text(0))
                                                          : m_frame.state().CurrentPage;
    return m_frame.store().IsPageUsed(page) ? std::optional(page) : std::nullopt;
}

void PageCommands::removePage(int page)
{
    // Editors close before the page is removed. CurrentPage 0 lies outside PageCountRefresh's
    // 1..kMaxPage scan, so a refresh opens no editor for it.
    closeEditorsOfPage(page);
    m_frame.state().CurrentPage = 0;
    PageEdit edit = m_frame.project().editPage(page);
    edit.store().RemovePage(page);
    edit.commit(page_change::Removed);
}

void PageCommands::DeletePage(bool fromTree)
{
    const std::optional<int> page = pageToRemove(fromTree);
    // The question is asked only when there is a page to delete.
    if (page &&
        showMessage(&m_frame,
                    uiText("您确定删除该画面 ？", "Are you sure you want to delete this window?"),
                    MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes) {
        removePage(*page);
    }
}

void PageCommands::CutPage(bool fromTree)
{
    // The page goes only once it is on the page clipboard.
    const std::optional<int> page = pageToRemove(fromTree);
    // If copyPage fails, the page stays.
    if (page && m_frame.clipboard().copyPage(*page)) {
        removePage(*page);
    }
}

void PageCommands::treeNodeClicked(QTreeWidgetItem *item)
{
    // Settings nodes trigger their actions by objectName. Pages go on to LookupFrmShow, and the
    // root, page group and anything else do nothing.
    switch (nodeRole(item)) {
    case tree_image::SystemSetup:
        m_frame.action("WorkParamItem")->trigger();
        return;
    case tree_image::AlarmSetup:
        m_frame.action("AlarmItem")->trigger();
        return;
    case tree_image::ClockMacro:
        m_frame.action("MacroItem")->trigger();
        return;
    case tree_image::Page:
        break;
    default:
        return;
    }
    // Slot -1 asks for no organ to be shown.
    LookupFrmShow(item->text(0), -1);
}

void PageCommands::LookupFrmShow(const QString &caption, int slot)
{
    // An open editor is raised with its selection cleared. Otherwise the page number is parsed
    // from the caption, and the page is opened only if it is in use.
    if (TStructureP *editor = findEditor(caption)) {
        m_frame.mdiArea()->setActiveSubWindow(subWindowOf(editor));
        editor->deselectAll();
        if (slot >= 0) {
            editor->showFound(slot);
        }
        return;
    }
    const int page = pageOfText(caption);
    if (!m_frame.store().IsPageUsed(page)) {
        return;
    }
    TStructureP *editor = openEditor(page);
    if (editor && slot >= 0) {
        editor->showFound(slot);
    }
}

void PageCommands::treeContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = m_frame.pageTree()->itemAt(pos);
    if (!item) {
        return;
    }
    m_frame.pageTree()->setCurrentItem(item);
    const int role = nodeRole(item);
    // The group node gets the group menu. A page node is first shown through treeNodeClicked and
    // then gets the page menu, and other nodes get no menu.
    if (role == tree_image::PageGroup) {
        m_frame.menu("TreeGroupMenu")->exec(m_frame.pageTree()->viewport()->mapToGlobal(pos));
    } else if (role == tree_image::Page) {
        treeNodeClicked(item);
        m_frame.menu("TreePageMenu")->exec(m_frame.pageTree()->viewport()->mapToGlobal(pos));
    }
}

void PageCommands::selectOrganTool(int code)
{
    // While the project still has the untitled name, the picture tool is refused and a save is
    // started instead, leaving OrganTool unchanged.
    if (code == kPictureOrgan &&
        m_frame.projectFileName() == QString::fromLatin1(kUntitledProjectName)) {
        // Pictures live in the project's picture database, which needs a project file.
        showMessage(&m_frame, uiText(" 请先保存此新工程 ！", " Please save this new project!"));
        m_frame.files().FileSave();
        return;
    }
    m_frame.state().OrganTool = code;
}

} // namespace atelion
