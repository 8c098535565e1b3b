// Menus, toolbars, page tree and status bar of the main window.
#include "app/main_window.h"

#include "app/external_programs.h"
#include "ui/icons.h"
#include "app/organ_tools.h"
#include "ui/ui_text.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace atelion {

// Every command is a QAction owned by the window. Its object name is the key that action() looks
// up. A null menu gives an action that only a toolbar shows. A null handler routes the trigger to
// notAvailable with the caption.
QAction *TMainFrm::addItem(QMenu *menu, const char *name, const char *caption,
                           const QKeySequence &key, std::function<void()> handler)
{
    auto *a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    a->setToolTip(withoutAccelerator(a->text()));
    if (menu) {
        menu->addAction(a);
    }
    if (handler) {
        connect(a, &QAction::triggered, this, std::move(handler));
    } else {
        // One place for every command whose window comes later.
        connect(a, &QAction::triggered, this, [this, a] { notAvailable(a->text()); });
    }
    return a;
}

namespace {
// Sets the object name so that menu() can find the menu.
QMenu *addMenu(QMenuBar *bar, const char *name, const char *caption)
{
    QMenu *m = bar->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    return m;
}
} // namespace

// Object names are lookup keys used elsewhere: readConfiguration reads N2, N23, ChineseItem,
// EnglishItem and LastFileOpenItem, and FileSave uses FileSaveItem. Renaming an item breaks those
// lookups, and buildToolbars fetches its buttons by the same names.
void TMainFrm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *file = addMenu(bar, "FileMenu", "文件(&F)");
    addItem(file, "FileNewItem", "新建(&N)...", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { FileNew(); });
    // Clearing m_openRequest makes FileOpen show the file dialog.
    addItem(file, "FileOpenItem", "打开(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        m_openRequest = false;
        FileOpen();
    });
    addItem(file, "FileSaveItem", "保存(&S)...", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { FileSave(); });
    addItem(file, "FileSaveAsItem", "另存为(&a)...", {}, [this] { FileSaveAs(); });
    file->addSeparator();
    addItem(file, "FilePrintItem", "打印(&P)...", QKeySequence(Qt::CTRL | Qt::Key_P));
    addItem(file, "FilePrintSetupItem", "打印机设置(&u)...");
    addItem(file, "FileExportItem", "输出图片(&E)...", QKeySequence(Qt::CTRL | Qt::Key_E));
    file->addSeparator();
    // Created empty and hidden; readConfiguration sets its caption and makes it visible when a
    // recent file exists.
    QAction *recent = addItem(file, "LastFileOpenItem", "", {}, [this] { LastFileOpen(); });
    recent->setVisible(false);
    addItem(file, "ExampleOpenItem", "开例子库(&I)", {}, [this] { OpenExample(); });
    file->addSeparator();
    addItem(file, "FileExitItem", "退出(&X)", {}, [this] { close(); });

    QMenu *edit = addMenu(bar, "EditMenu", "编辑(&E)");
    addItem(edit, "EditCutItem", "剪切(&T)", QKeySequence(Qt::CTRL | Qt::Key_X));
    addItem(edit, "EditCopyItem", "复制(&C)", QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem(edit, "EditPasteItem", "粘贴(&P)", QKeySequence(Qt::CTRL | Qt::Key_V));
    addItem(edit, "MultiCopyItem", "多重复制(&I)...");
    edit->addSeparator();
    addItem(edit, "UndoItem", "撤消(&U)", QKeySequence(Qt::CTRL | Qt::Key_Z));
    addItem(edit, "RedoItem", "重复(&R)", QKeySequence(Qt::CTRL | Qt::Key_Y));
    edit->addSeparator();
    addItem(edit, "PageCopyItem", "复制当前画面(&M)", QKeySequence(Qt::SHIFT | Qt::Key_C));
    addItem(edit, "PagePasteItem", "粘贴新画面(&A)", QKeySequence(Qt::SHIFT | Qt::Key_V));
    edit->addSeparator();
    addItem(edit, "LockItem", "锁定(&L)", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    addItem(edit, "UnlockItem", "解锁(&U)", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y));

    QMenu *view = addMenu(bar, "ViewMenu", "视图(&V)");
    addItem(view, "PreviewDataItem", "预览画面使用数据(&U)", QKeySequence(Qt::Key_F2));
    view->addSeparator();
    // The empty handlers keep these items from reporting "not available". The showing and hiding
    // are connected to `toggled` in buildToolbars.
    for (auto [name, caption] : {std::pair{"StandardBarItem", "标准工具栏(&T)"},
                                 std::pair{"OrganBarItem", "设计部件(&D)"},
                                 std::pair{"EditBarItem", "编辑工具(&E)"},
                                 std::pair{"StatusBarItem", "状态栏(&S)"}}) {
        QAction *a = addItem(view, name, caption, {}, [] {});
        a->setCheckable(true);
        a->setChecked(true);
    }

    QMenu *tools = addMenu(bar, "ToolsMenu", "工具(&T)");
    addItem(tools, "NewPageItem", "新画面(&N)...", {}, [this] { NewPage(); });
    addItem(tools, "PageAttrItem", "修改画面属性(&A)...");
    // The Tools menu passes false to DeletePage; the page tree's Delete passes true.
    addItem(tools, "DeletePageItem", "删除画面(&D)...", {}, [this] { DeletePage(false); });
    tools->addSeparator();
    addItem(tools, "RegisterLookupItem", "寄存器查找(&L)", QKeySequence(Qt::Key_F3));
    addItem(tools, "OrganStatItem", "元件统计(&W)...", QKeySequence(Qt::Key_F4));

    QMenu *draw = addMenu(bar, "DrawMenu", "绘图(&D)");
    // Each entry of the draw and organ tables becomes one action that selects its tool code.
    // buildToolbars puts these same actions on the organ toolbar.
    for (const OrganToolItem &t : kDrawTools) {
        QAction *a = addItem(draw, t.name, t.caption, {}, [this, code = t.code] { selectOrganTool(code); });
        a->setIcon(glyphIcon(QString::fromUtf8(t.glyph), QColor(0x45, 0x5a, 0x64)));
    }
    QMenu *organs = addMenu(bar, "OrganMenu", "元件(&O)");
    for (const OrganToolItem &t : kOrganTools) {
        QAction *a = addItem(organs, t.name, t.caption, {}, [this, code = t.code] { selectOrganTool(code); });
        a->setIcon(glyphIcon(QString::fromUtf8(t.glyph), QColor(0x00, 0x69, 0x5c)));
    }

    QMenu *apply = addMenu(bar, "ApplyMenu", "应用(&A)");
    addItem(apply, "PortSetItem", "下载端口设置(&S)", QKeySequence(Qt::Key_F5));
    addItem(apply, "DownloadItem", "下载(&U)", QKeySequence(Qt::Key_F6));
    addItem(apply, "WorkParamItem", "设定工作参数(&W)...", QKeySequence(Qt::Key_F7));
    addItem(apply, "BatchModifyItem", "批量修改(&P)...", QKeySequence(Qt::Key_F8));
    addItem(apply, "KeyboardItem", "设定下键盘参数(&D)");
    addItem(apply, "SaveBackupItem", "保存和备份(&B)...", {}, [this] { SaveBackupSettings(); });
    addItem(apply, "MacroItem", "Clock 宏(&M)", QKeySequence(Qt::Key_F11));
    addItem(apply, "AlarmItem", "报警设置(&A)");
    addItem(apply, "UpdatePackItem", "客户更新包提取(&C)", QKeySequence(Qt::Key_F12));
    addItem(apply, "FirmwareItem", "固件升级(&F)");

    QMenu *debug = addMenu(bar, "DebugMenu", "调试(&L)");
    addItem(debug, "OfflineSimItem", "离线模拟(&S)...", QKeySequence(Qt::Key_F9));
    addItem(debug, "OnlineSimItem", "在线模拟(&O)...", QKeySequence(Qt::Key_F10));

    QMenu *personal = addMenu(bar, "PersonalMenu", "个性化(&I)");
    // The handler runs after the check state has flipped, so it reads the new state.
    QAction *grid = addItem(personal, "N2", "显示格栅(&S)", {}, [this] {
        setGridShown(action("N2")->isChecked());
    });
    grid->setCheckable(true);
    grid->setChecked(true);
    addItem(personal, "GridAttrItem", "格栅属性(&G)");
    QAction *font = addItem(personal, "N23", "字体优化(&F)", {}, [this] {
        setFontOptimisation(action("N23")->isChecked());
    });
    font->setCheckable(true);
    QMenu *style = personal->addMenu(QStringLiteral("界面风格"));
    style->setObjectName(QStringLiteral("StyleMenu"));
    // A QActionGroup is exclusive by default, so only one style stays checked. Each style is
    // applied to all four toolbars created in buildToolbars.
    auto *styles = new QActionGroup(this);
    const Qt::ToolButtonStyle kStyles[] = {Qt::ToolButtonIconOnly, Qt::ToolButtonTextUnderIcon,
                                           Qt::ToolButtonTextBesideIcon};
    const char *styleNames[] = {"Style1Item", "Style2Item", "Style3Item"};
    const char *styleCaptions[] = {"风格一(&1)", "风格二(&2)", "风格三(&3)"};
    // 3 is the length of the three parallel arrays.
    for (int i = 0; i < 3; ++i) {
        QAction *a = addItem(style, styleNames[i], styleCaptions[i], {}, [this, s = kStyles[i]] {
            for (QToolBar *b : {m_standardBar, m_organBar, m_organBar2, m_editBar}) {
                b->setToolButtonStyle(s);
            }
        });
        a->setCheckable(true);
        a->setChecked(i == 0);
        styles->addAction(a);
    }
    QMenu *language = personal->addMenu(QStringLiteral("语言选择(&L)"));
    language->setObjectName(QStringLiteral("LanguageMenu"));
    // The two language items are not grouped. readConfiguration sets both check marks explicitly,
    // and only Chinese starts checked here.
    QAction *zh = addItem(language, "ChineseItem", "Chinese", {}, [this] { setLanguage(Language::Chinese); });
    QAction *en = addItem(language, "EnglishItem", "English", {}, [this] { setLanguage(Language::English); });
    zh->setCheckable(true);
    en->setCheckable(true);
    zh->setChecked(true);

    QMenu *window = addMenu(bar, "WindowMenu", "窗口(&W)");
    addItem(window, "CascadeItem", "层叠(&C)", QKeySequence(Qt::SHIFT | Qt::Key_Return),
            [this] { m_mdi->cascadeSubWindows(); });
    addItem(window, "TileHorzItem", "横向平铺(&H)", QKeySequence(Qt::CTRL | Qt::Key_Return),
            [this] { tileEditors(Qt::Horizontal); });
    addItem(window, "TileVertItem", "纵向平铺(&V)", {}, [this] { tileEditors(Qt::Vertical); });
    addItem(window, "CloseAllItem", "全部关闭(&L)", {}, [this] { m_mdi->closeAllSubWindows(); });

    QMenu *help = addMenu(bar, "HelpMenu", "帮助(&H)");
    addItem(help, "HelpTopicsItem", "帮助主题(&H)", QKeySequence(Qt::Key_F1));
    addItem(help, "AboutItem", "版本信息 (&A)...");
}

// Must run after buildMenus: button() fetches existing actions through action(), so a toolbar
// button and its menu item share one QAction, with the same enabled and checked state and the same
// handler.
void TMainFrm::buildToolbars()
{
    const auto bar = [this](const char *name, const char *title) {
        QToolBar *b = addToolBar(QString::fromUtf8(title));
        b->setObjectName(QString::fromLatin1(name));
        b->setIconSize(QSize(20, 20));
        return b;
    };
    const auto button = [this](QToolBar *b, const char *actionName, const char *hint,
                               const QIcon &icon) {
        QAction *a = action(actionName);
        a->setToolTip(QString::fromUtf8(hint));
        // An icon is set only when the action has none, so the draw and organ glyphs given in
        // buildMenus stay.
        if (a->icon().isNull()) {
            a->setIcon(icon);
        }
        b->addAction(a);
        return a;
    };
    // Icons are glyphs drawn in a colour; the default is a dark grey.
    const auto glyph = [](const char *g, QColor c = QColor(0x37, 0x47, 0x4f)) {
        return glyphIcon(QString::fromUtf8(g), c);
    };

    m_standardBar = bar("StandardToolBar", "标准工具栏");
    button(m_standardBar, "FileNewItem", "新建", glyph("新"));
    button(m_standardBar, "FileOpenItem", "打开", glyph("开", QColor(0xef, 0x6c, 0x00)));
    button(m_standardBar, "FilePrintItem", "打印", glyph("印"));
    m_standardBar->addSeparator();
    button(m_standardBar, "EditCutItem", "剪切", glyph("剪"));
    button(m_standardBar, "EditCopyItem", "复制", glyph("复"));
    button(m_standardBar, "EditPasteItem", "粘贴", glyph("粘"));
    m_standardBar->addSeparator();
    const QColor page(0x15, 0x65, 0xc0);
    button(m_standardBar, "NewPageItem", "创建新画面", glyph("新", page));
    button(m_standardBar, "PageAttrItem", "修改当前画面属性", glyph("属", page));
    button(m_standardBar, "PageCopyItem", "复制当前画面", glyph("复", page));
    button(m_standardBar, "PagePasteItem", "粘贴新画面", glyph("贴", page));
    button(m_standardBar, "DeletePageItem", "删除当前画面", glyph("删", page));
    button(m_standardBar, "FileSaveItem", "保存", glyph("存", QColor(0x15, 0x65, 0xc0)));
    button(m_standardBar, "UndoItem", "撤消", glyph("↶"));
    button(m_standardBar, "RedoItem", "重复", glyph("↷"));
    m_standardBar->addSeparator();
    const QColor apply(0x6a, 0x1b, 0x9a);
    button(m_standardBar, "OrganStatItem", "元件统计 F4", glyph("统", apply));
    button(m_standardBar, "WorkParamItem", "设置QV系列 F7", glyph("参", apply));
    button(m_standardBar, "BatchModifyItem", "批量修改 F8", glyph("批", apply));
    button(m_standardBar, "KeyboardItem", "设定下键盘参数", glyph("键", apply));
    button(m_standardBar, "AlarmItem", "报警设置", glyph("警", apply));
    button(m_standardBar, "PortSetItem", "下载端口设置 F5", glyph("口", apply));
    button(m_standardBar, "DownloadItem", "下载 F6", glyph("↓", apply));
    m_standardBar->addSeparator();
    button(m_standardBar, "N2", "显示格栅", glyph("⋮", QColor(0x2e, 0x7d, 0x32)));
    // OFF and ON appear only on the toolbar, form an exclusive group and set m_state.bitDisplayOn;
    // OFF starts checked.
    auto *bits = new QActionGroup(this);
    QAction *off = addItem(nullptr, "BitOffButton", "OFF", {}, [this] { m_state.bitDisplayOn = false; });
    QAction *on = addItem(nullptr, "BitOnButton", "ON", {}, [this] { m_state.bitDisplayOn = true; });
    off->setToolTip(QStringLiteral("位元件表示OFF"));
    on->setToolTip(QStringLiteral("位元件表示ON"));
    for (QAction *a : {off, on}) {
        a->setCheckable(true);
        bits->addAction(a);
        m_standardBar->addAction(a);
    }
    off->setChecked(true);
    button(m_standardBar, "PreviewDataItem", "预览画面使用数据 F2", glyph("览"));
    m_standardBar->addSeparator();
    button(m_standardBar, "CascadeItem", "层叠", glyph("叠"));
    button(m_standardBar, "TileHorzItem", "横向平铺", glyph("横"));
    button(m_standardBar, "TileVertItem", "纵向平铺", glyph("纵"));
    // The paint and calculator buttons start external programs and have no menu item.
    QAction *paint = addItem(nullptr, "PaintButton", "打开画图", {}, [] { startPaintProgram(); });
    paint->setIcon(glyph("画", QColor(0xef, 0x6c, 0x00)));
    m_standardBar->addAction(paint);
    button(m_standardBar, "HelpTopicsItem", "帮助主题", glyph("?", QColor(0x15, 0x65, 0xc0)));
    // No handler, so triggering it reports that the command is not available.
    QAction *function1 = addItem(nullptr, "Function1Button", "编写 function1 函数");
    function1->setIcon(glyph("ƒ", apply));
    m_standardBar->addAction(function1);

    // The break places the organ toolbar on a new row under the standard bar.
    addToolBarBreak();
    m_organBar = bar("OrganToolBar", "设计部件");
    for (const OrganToolItem &t : kDrawTools) {
        m_organBar->addAction(action(t.name));
    }
    m_organBar->addSeparator();
    for (const OrganToolItem &t : kOrganTools) {
        m_organBar->addAction(action(t.name));
    }
    m_organBar2 = bar("OrganToolBar2", "设计部件2");
    const QColor sim(0xc6, 0x28, 0x28);
    button(m_organBar2, "OfflineSimItem", "离线模拟 F9", glyph("离", sim));
    button(m_organBar2, "OnlineSimItem", "在线模拟 F10", glyph("在", sim));
    QAction *calc = addItem(nullptr, "CalculatorButton", "打开计算器", {}, [] { startCalculator(); });
    calc->setIcon(glyph("算", sim));
    m_organBar2->addAction(calc);

    m_editBar = bar("EditToolBar", "编辑工具");
    const char *alignNames[] = {"AlignLeftButton", "AlignHCenterButton", "AlignRightButton",
                                "AlignTopButton", "AlignVCenterButton", "AlignBottomButton",
                                "SameWidthButton", "SameHeightButton", "SameSizeButton"};
    const char *alignHints[] = {"水平左对齐", "水平居中对齐", "水平右对齐", "垂直顶对齐",
                                "垂直居中对齐", "垂直底对齐", "使等宽", "使等高", "使等宽高"};
    const char *alignGlyphs[] = {"⇤", "↔", "⇥", "⤒", "↕", "⤓", "W", "H", "WH"};
    // Nine alignment and sizing buttons, indexed across the three parallel arrays. Each has no
    // handler and starts disabled.
    for (int i = 0; i < 9; ++i) {
        QAction *a = addItem(nullptr, alignNames[i], alignHints[i]);
        a->setToolTip(QString::fromUtf8(alignHints[i]));
        a->setIcon(glyph(alignGlyphs[i], QColor(0x45, 0x5a, 0x64)));
        a->setEnabled(false); // enabled by a group selection
        m_editBar->addAction(a);
    }
    button(m_editBar, "LockItem", "锁定", glyph("锁"));
    button(m_editBar, "UnlockItem", "解锁", glyph("解"));
    QAction *back = addItem(nullptr, "SendToBackButton", "移至底层");
    back->setIcon(glyph("底"));
    m_editBar->addAction(back);
    button(m_editBar, "MultiCopyItem", "多重复制", glyph("多"));

    // The view menu's check marks show and hide the bars.
    const auto bindToggle = [this](const char *item, std::initializer_list<QWidget *> targets) {
        QAction *a = action(item);
        std::vector<QWidget *> list(targets);
        connect(a, &QAction::toggled, this, [list](bool shown) {
            for (QWidget *w : list) {
                w->setVisible(shown);
            }
        });
    };
    // The status bar item hides the whole status bar.
    bindToggle("StandardBarItem", {m_standardBar});
    bindToggle("OrganBarItem", {m_organBar, m_organBar2});
    bindToggle("EditBarItem", {m_editBar});
    bindToggle("StatusBarItem", {statusBar()});
}

// The page tree sits in the single tab of a tab widget inside a panel limited to 170–260 pixels
// wide. Two context menus are built here for treeContextMenu: one for groups and one for pages.
void TMainFrm::buildPageTree()
{
    m_treePanel = new QWidget(this);
    m_treePanel->setObjectName(QStringLiteral("Panel2"));
    m_pageTabs = new QTabWidget(m_treePanel);
    m_pageTabs->setObjectName(QStringLiteral("PageControl1"));
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    // CustomContextMenu makes the tree emit customContextMenuRequested instead of showing a
    // default menu.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pageTabs->addTab(m_tree, QString());
    auto *layout = new QVBoxLayout(m_treePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageTabs);
    m_treePanel->setMinimumWidth(170);
    m_treePanel->setMaximumWidth(260);

    m_treeGroupMenu = new QMenu(this);
    m_treeGroupMenu->setObjectName(QStringLiteral("TreeGroupMenu"));
    addItem(m_treeGroupMenu, "TreeNewItem", "新建(&N)", {}, [this] { NewPage(); });
    QAction *paste = addItem(m_treeGroupMenu, "TreePasteItem", "粘贴(&P)");
    // Created disabled and without a handler.
    paste->setEnabled(false); // follows the page clipboard
    m_treePageMenu = new QMenu(this);
    m_treePageMenu->setObjectName(QStringLiteral("TreePageMenu"));
    addItem(m_treePageMenu, "TreeCutItem", "剪切", {}, [this] { CutPage(); });
    addItem(m_treePageMenu, "TreeCopyItem", "复制");
    addItem(m_treePageMenu, "TreeDeleteItem", "删除", {}, [this] { DeletePage(true); });
    addItem(m_treePageMenu, "TreeAttrItem", "属性(&A)");

    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { treeNodeClicked(item); });
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &TMainFrm::treeContextMenu);
}

// Panel 0 stretches across the free space (stretch 1). Panels 1 to 4 are permanent widgets on the
// right with the minimum widths below; widths[0] is not used. Panel 3 starts with the coordinate
// read-out " X: 0  Y: 0".
void TMainFrm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const int widths[kStatusPanelCount] = {0, 90, 230, 110, 170};
    for (int i = 0; i < kStatusPanelCount; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        if (i == 0) {
            bar->addWidget(m_panels[i], 1);
        } else {
            m_panels[i]->setMinimumWidth(widths[i]);
            bar->addPermanentWidget(m_panels[i]);
        }
    }
    m_panels[3]->setText(QStringLiteral(" X: 0  Y: 0"));
}

} // namespace atelion
