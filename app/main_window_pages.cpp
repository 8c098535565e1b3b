// Page commands of the main window: the page list, new, delete and cut page, the page tree,
// the page editors, the organ tool and the interface language.
#include "app/main_window.h"

#include "ui/icons.h"
#include "app/language_applier.h"
#include "ui/message_box.h"
#include "app/new_page_dialog.h"
#include "app/organ_tools.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"
#include "editor/structure_page.h"
#include "model/language_file.h"
#include "model/project_file.h"
#include "platform/data_dir.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

namespace atelion {
namespace {

// Each tree node keeps its tree_image kind under this role. nodeRole reads it back, so nodes are
// classified by this value and never by their text.
constexpr int kImageRole = Qt::UserRole;
// Jump list entries from here up to kFirstSystemPage - 1 are listed as reserved, which is 241
// through 249, nine entries.
constexpr int kFirstReservedTarget = 241;
constexpr int kFirstSystemPage = 250;

// A Chinese and English text pair; uiText picks one for the current interface language.
struct SystemPageText
{
    const char *zh;
    const char *en;
};
// Jump targets 250..255: the panel's own pages.
constexpr SystemPageText kSystemPages[] = {
    {"250: 密码输入画面", "250: Password input Window"},
    {"251: 报警记录画面", "251: Alarm record Window"},
    {"252: 系统画面", "252: System Window"},
    {"253: 系统语言画面", "253: Language Window"},
    {"254: 系统保留", "254: Sys.Reserve"},
    {"255: 系统保留", "255: Sys.Reserve"},
};

// The group kinds each get a fixed glyph. Any other kind, Page included, gets a plain grey icon
// with a blue pixmap for its selected state.
QIcon nodeIcon(int image)
{
    switch (image) {
    case tree_image::Root: return glyphIcon(QStringLiteral("工"), QColor(0x37, 0x47, 0x4f), 16);
    case tree_image::SystemSetup: return glyphIcon(QStringLiteral("设"), QColor(0x6a, 0x1b, 0x9a), 16);
    case tree_image::AlarmSetup: return glyphIcon(QStringLiteral("警"), QColor(0xc6, 0x28, 0x28), 16);
    case tree_image::ClockMacro: return glyphIcon(QStringLiteral("宏"), QColor(0xef, 0x6c, 0x00), 16);
    case tree_image::PageGroup: return glyphIcon(QStringLiteral("画"), QColor(0x15, 0x65, 0xc0), 16);
    default: break;
    }
    QIcon icon = glyphIcon(QString(), QColor(0x90, 0xa4, 0xae), 16);
    // The selected page shows its own image.
    icon.addPixmap(glyphIcon(QString(), QColor(0x15, 0x65, 0xc0), 16).pixmap(16), QIcon::Selected);
    return icon;
}

// The new item belongs to parent. Its role and icon are set together, so what nodeRole reports and
// what the icon shows agree.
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
    // Takes the text before the first colon. For example "12: Main" gives 12, while "Project"
    // fails toInt and gives 0.
    bool ok = false;
    const int n = text.section(QLatin1Char(':'), 0, 0).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// A null item gives -1, so callers can pass currentItem() or itemAt() without checking it first.
int TMainFrm::nodeRole(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, kImageRole).toInt() : -1;
}

// Only subwindows whose widget is a TStructureP are listed. The list is a snapshot taken when the
// call is made.
QList<TStructureP *> TMainFrm::editors() const
{
    QList<TStructureP *> list;
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        if (auto *editor = qobject_cast<TStructureP *>(w->widget())) {
            list << editor;
        }
    }
    return list;
}

TStructureP *TMainFrm::activeEditor() const
{
    QMdiSubWindow *w = m_mdi->activeSubWindow();
    return w ? qobject_cast<TStructureP *>(w->widget()) : nullptr;
}

// Matches the exact caption text, the same text PageCountRefresh gives the page's tree node
// through captionOf. The first match wins.
TStructureP *TMainFrm::findEditor(const QString &caption) const
{
    for (TStructureP *editor : editors()) {
        if (editor->caption() == caption) {
            return editor;
        }
    }
    return nullptr;
}

// Returns null if the editor is not in the MDI area.
QMdiSubWindow *TMainFrm::subWindowOf(const TStructureP *editor) const
{
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        if (w->widget() == editor) {
            return w;
        }
    }
    return nullptr;
}

// FormCreate is given m_state, so the page is stored there first. If creation fails, CurrentPage
// stays changed and null is returned.
TStructureP *TMainFrm::openEditor(int page)
{
    m_state.CurrentPage = page;
    TStructureP *editor = TStructureP::FormCreate(*m_store, m_state, this);
    if (!editor) {
        return nullptr;
    }
    QMdiSubWindow *window = m_mdi->addSubWindow(editor);
    // Closing the subwindow destroys it together with its editor, and editors() then no longer
    // lists it. closeEditorsOfPage depends on this.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(nodeIcon(tree_image::Page));
    connect(editor, &TStructureP::activated, this, &TMainFrm::editorActivated);
    connect(editor, &TStructureP::pointerMoved, this, [this](int x, int y) {
        setStatusText(3, QStringLiteral(" X: %1  Y: %2").arg(x).arg(y));
    });
    // Builds a slot that reports the command, named by the captured text pair, as not available.
    const auto later = [this](const char *zh, const char *en) {
        return [this, zh, en] { notAvailable(uiText(zh, en)); };
    };
    connect(editor, &TStructureP::pageAttributesRequested, this, later("属性", "Attribute"));
    connect(editor, &TStructureP::pasteRequested, this, later("粘贴", "Paste"));
    connect(editor, &TStructureP::registerLookupRequested, this,
            later("寄存器查找", "Register Search"));
    connect(editor, &TStructureP::batchModifyRequested, this, later("批量修改", "Bulk changes"));
    window->adjustSize();
    window->show();
    m_mdi->setActiveSubWindow(window);
    if (activeEditor() != editor) {
        editor->activate(); // the area does not activate while it is hidden
    }
    return editor;
}

// Keeps CurrentPage and the tree selection in step with the focused editor. Nodes are found by
// caption, and if no Page node matches, the selection is left as it was.
void TMainFrm::editorActivated(int page, const QString &caption)
{
    m_state.CurrentPage = page;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (nodeRole(*it) == tree_image::Page && (*it)->text(0) == caption) {
            m_tree->setCurrentItem(*it);
            break;
        }
    }
    // The undo ring records its snapshot here once it exists.
}

// Rebuilds the page tree and the jump list from the store. The jump list holds "Current page"
// first, then one entry per page number from 1 to kMaxPage, then the reserved targets, then the
// system pages.
void TMainFrm::PageCountRefresh()
{
    m_jumpList.clear();
    m_jumpList << uiText("当前页", "Current page");

    // Clearing deletes every item, so any tree item pointer taken earlier is no longer valid.
    m_tree->clear();
    auto *root = new QTreeWidgetItem(m_tree, QStringList(uiText("工程", "Project")));
    root->setData(0, kImageRole, tree_image::Root);
    root->setIcon(0, nodeIcon(tree_image::Root));
    addNode(root, uiText("系统设置", "System Setup"), tree_image::SystemSetup);
    addNode(root, uiText("报警设置", "Alarm Setup"), tree_image::AlarmSetup);
    addNode(root, uiText("Clock宏", "ClockMacro"), tree_image::ClockMacro);
    QTreeWidgetItem *group = addNode(root, uiText("画面", "Window"), tree_image::PageGroup);

    int count = 0;
    for (int n = 1; n <= kMaxPage; ++n) {
        if (!m_store->IsPageUsed(n)) {
            // An unused page keeps its place with a placeholder entry, so a page's entry always
            // sits at the index equal to its number.
            m_jumpList << QString::number(n) + QStringLiteral(": ÷÷÷÷÷÷");
            continue;
        }
        ++count;
        const QString caption = TStructureP::captionOf(*m_store, n);
        // The current page's editor is brought forward, or opened if it has none. This is how a
        // page made by NewPage gets opened.
        if (n == m_state.CurrentPage) {
            if (TStructureP *editor = findEditor(caption)) {
                m_mdi->setActiveSubWindow(subWindowOf(editor));
            } else {
                openEditor(n);
            }
        }
        m_jumpList << fromGbk(m_store->pageAttr(n, attr::Number)) + QStringLiteral(": ")
                          + fromGbk(m_store->pageAttr(n, attr::Name));
        addNode(group, caption, tree_image::Page);
    }
    m_tree->expandAll();
    // The tree nodes have just been recreated, so the active editor is activated again now that
    // its node exists.
    if (TStructureP *editor = activeEditor()) {
        editor->activate();
    }
    for (int n = kFirstReservedTarget; n < kFirstSystemPage; ++n) {
        m_jumpList << QString::number(n) + uiText(": 系统保留", ": Sys.Reserve");
    }
    for (const SystemPageText &t : kSystemPages) {
        m_jumpList << uiText(t.zh, t.en);
    }
    // Tab 0 shows the count of used pages.
    m_pageTabs->setTabText(0, uiText(" 画面数: ", " Window sum: ") + QString::number(count));
    // The jump list goes to the page attributes and function key dialogs once they exist.
    action("FileSaveItem")->setEnabled(true);
}

// The dialog is preloaded from the current page. After OK, the chosen page becomes current, so the
// refresh opens its editor. The name is converted with toGbk before the store receives it.
void TMainFrm::NewPage()
{
    if (!m_projectOpen) {
        return;
    }
    m_newPage->load(m_state.CurrentPage);
    if (runDialog(*m_newPage) != QDialog::Accepted) {
        return;
    }
    const int page = m_newPage->pageNumber();
    m_state.CurrentPage = page;
    m_store->InitPage(page, toGbk(m_newPage->pageName()));
    PageCountRefresh();
}

// Closes every editor showing the page, if there are several. The loop runs over a snapshot, so
// closing windows does not disturb it.
void TMainFrm::closeEditorsOfPage(int page)
{
    for (TStructureP *editor : editors()) {
        if (editor->pageNumber() == page) {
            if (QMdiSubWindow *w = subWindowOf(editor)) {
                w->close();
            }
        }
    }
}

// With fromTree set and a Page node selected, the page comes from the node's text, for example "7:
// Main" gives 7. In every other case it is CurrentPage. Root and PageGroup selections do nothing.
void TMainFrm::DeletePage(bool fromTree)
{
    const QTreeWidgetItem *selected = m_tree->currentItem();
    const int role = nodeRole(selected);
    if (!m_projectOpen || role == tree_image::Root || role == tree_image::PageGroup) {
        return;
    }
    // The page deleted and the editor closed are the same page.
    const int page = fromTree && role == tree_image::Page ? pageOfText(selected->text(0))
                                                          : m_state.CurrentPage;
    if (!m_store->IsPageUsed(page)) {
        return;
    }
    if (showMessage(this, uiText("您确定删除该画面 ？", "Are you sure you want to delete this window?"),
                    MessageIcon::Question, MessageButtons::YesNo)
        != MessageAnswer::Yes) {
        return;
    }
    // The page is removed from the store before the editors close and the refresh runs, so the
    // rebuilt tree and jump list no longer contain it.
    m_store->RemovePage(page);
    closeEditorsOfPage(page);
    // 0 lies outside the range 1..kMaxPage that the refresh walks, so no editor is reopened after
    // the delete.
    m_state.CurrentPage = 0;
    PageCountRefresh();
}

void TMainFrm::CutPage()
{
    // Cutting removes the page only after it is on the page clipboard; until that clipboard
    // exists, removing it would lose the page.
    notAvailable(uiText("剪切", "Cut"));
}

// The setup nodes trigger the same actions as their menu items, which createParameterDialogs
// points at the dialogs. Page nodes open their editor, and every other kind does nothing.
void TMainFrm::treeNodeClicked(QTreeWidgetItem *item)
{
    switch (nodeRole(item)) {
    case tree_image::SystemSetup:
        action("WorkParamItem")->trigger();
        return;
    case tree_image::AlarmSetup:
        action("AlarmItem")->trigger();
        return;
    case tree_image::ClockMacro:
        action("MacroItem")->trigger();
        return;
    case tree_image::Page:
        break;
    default:
        return;
    }
    LookupFrmShow(item->text(0), -1);
}

// The slot argument is ignored. An open editor is brought forward with its selection cleared.
// Otherwise the page number parsed from the caption is opened, but only if that page is used.
void TMainFrm::LookupFrmShow(const QString &caption, int /*slot*/)
{
    if (TStructureP *editor = findEditor(caption)) {
        m_mdi->setActiveSubWindow(subWindowOf(editor));
        editor->deselectAll();
        return;
    }
    const int page = pageOfText(caption);
    if (m_store->IsPageUsed(page)) {
        openEditor(page);
    }
}

// The clicked item is made current before any menu appears, because DeletePage(true) reads the
// page from currentItem(). A page node also opens its editor first. exec blocks until the menu
// closes.
void TMainFrm::treeContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = m_tree->itemAt(pos);
    if (!item) {
        return;
    }
    m_tree->setCurrentItem(item);
    const int role = nodeRole(item);
    if (role == tree_image::PageGroup) {
        m_treeGroupMenu->exec(m_tree->viewport()->mapToGlobal(pos));
    } else if (role == tree_image::Page) {
        treeNodeClicked(item);
        m_treePageMenu->exec(m_tree->viewport()->mapToGlobal(pos));
    }
}

void TMainFrm::selectOrganTool(int code)
{
    // While the project still has the untitled name, the picture tool is refused and a save is
    // started. OrganTool stays as it was, so the tool has to be chosen again.
    if (code == kPictureOrgan && m_projectFileName == QString::fromLatin1(kUntitledProjectName)) {
        // Pictures live in the project's picture database, which needs a project file.
        showMessage(this, uiText(" 请先保存此新工程 ！", " Please save this new project!"));
        FileSave();
        return;
    }
    m_state.OrganTool = code;
}

// Sets the menu checks, the config and the UI language before the language file is applied. If the
// file fails, the error is shown and retranslation still runs.
void TMainFrm::setLanguage(Language language)
{
    const bool english = language == Language::English;
    action("ChineseItem")->setChecked(!english);
    action("EnglishItem")->setChecked(english);
    m_config.chinese = !english;
    setUiLanguage(language);
    const char *file = english ? kEnglishLanguageFile : kChineseLanguageFile;
    try {
        applyLanguageFile(dataDir() / file);
    } catch (const LanguageError &e) {
        showMessage(this, QString::fromStdString(e.what()));
    }
    retranslateComposedTexts();
}

// Editors retranslate their own texts. The tree and the jump list are rebuilt only while a project
// is open, because PageCountRefresh reads the store.
void TMainFrm::retranslateComposedTexts()
{
    for (TStructureP *editor : editors()) {
        editor->retranslate();
    }
    clearStatusReady();
    if (m_projectOpen) {
        PageCountRefresh();
    }
}

} // namespace atelion
