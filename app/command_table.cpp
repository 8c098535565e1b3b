/*
 * Holds the static data of the main window's commands. There is one CommandEntry per command, plus
 * the menus, submenus and toolbars that list commands by objectName with separators between
 * groups. The draw and organ tools are not entries here: their names come from kDrawTools and
 * kOrganTools and feed the Draw and Organ menus and the organ toolbar. The menu and toolbar tables
 * are function-local statics built on first call. After that each call returns the same object, so
 * a caller may keep the reference.
 */
#include "app/command_table.h"

#include "app/organ_tools.h"

namespace atelion {
namespace {

using namespace command_flag;
// Tile colours for the letter icons, as plain RGB values. Entries without a glyph leave the tile
// at 0.
constexpr QRgb kGrey = 0x374750;
constexpr QRgb kOrange = 0xef6c00;
constexpr QRgb kBlue = 0x1565c0;
constexpr QRgb kPurple = 0x6a1b9a;
constexpr QRgb kGreen = 0x2e7d32;
constexpr QRgb kRed = 0xc62828;
constexpr QRgb kSlate = 0x455a64;

// Short aliases so that an entry reads Ctrl | Qt::Key_N; combining a modifier with a key yields
// the QKeyCombination the entry stores.
constexpr auto Ctrl = Qt::CTRL;
constexpr auto Shift = Qt::SHIFT;

// The fields run name, caption, shortcut, hint, glyph, tile, flags. Trailing fields left out take
// their defaults: no shortcut, no hint, no glyph, tile 0, no flags. Flags are combined with | from
// command_flag. Within the sets Style1Item–Style3Item, ChineseItem/EnglishItem and
// BitOffButton/BitOnButton, exactly one entry carries Checked. LastFileOpenItem has an empty
// caption and is Hidden. BitOffButton, BitOnButton, PaintButton, Function1Button,
// CalculatorButton, the align and size buttons and SendToBackButton appear on toolbars but in no
// menu. The Tree items appear in neither list here.
const CommandEntry kCommands[] = {
    // File
    {"FileNewItem", "新建(&N)...", Ctrl | Qt::Key_N, "新建", "新", kGrey},
    {"FileOpenItem", "打开(&O)...", Ctrl | Qt::Key_O, "打开", "开", kOrange},
    {"FileSaveItem", "保存(&S)...", Ctrl | Qt::Key_S, "保存", "存", kBlue},
    {"FileSaveAsItem", "另存为(&a)..."},
    {"FilePrintItem", "打印(&P)...", Ctrl | Qt::Key_P, "打印", "印", kGrey},
    {"FilePrintSetupItem", "打印机设置(&u)..."},
    {"FileExportItem", "输出图片(&E)...", Ctrl | Qt::Key_E},
    {"LastFileOpenItem", "", {}, nullptr, nullptr, 0, Hidden},
    {"ExampleOpenItem", "开例子库(&I)"},
    {"FileExitItem", "退出(&X)"},
    // Edit
    {"EditCutItem", "剪切(&T)", Ctrl | Qt::Key_X, "剪切", "剪", kGrey, Disabled},
    {"EditCopyItem", "复制(&C)", Ctrl | Qt::Key_C, "复制", "复", kGrey, Disabled},
    {"EditPasteItem", "粘贴(&P)", Ctrl | Qt::Key_V, "粘贴", "粘", kGrey, Disabled},
    {"MultiCopyItem", "多重复制(&I)...", {}, "多重复制", "多", kGrey, Disabled},
    {"UndoItem", "撤消(&U)", Ctrl | Qt::Key_Z, "撤消", "↶", kGrey, Disabled},
    {"RedoItem", "重复(&R)", Ctrl | Qt::Key_Y, "重复", "↷", kGrey, Disabled},
    {"PageCopyItem", "复制当前画面(&M)", Shift | Qt::Key_C, "复制当前画面", "复", kBlue},
    {"PagePasteItem", "粘贴新画面(&A)", Shift | Qt::Key_V, "粘贴新画面", "贴", kBlue, Disabled},
    {"LockItem", "锁定(&L)", Ctrl | Shift | Qt::Key_Z, "锁定", "锁", kGrey, Disabled},
    {"UnlockItem", "解锁(&U)", Ctrl | Shift | Qt::Key_Y, "解锁", "解", kGrey, Disabled},
    // View
    {"PreviewDataItem", "预览画面使用数据(&U)", Qt::Key_F2, "预览画面使用数据 F2", "览", kGrey},
    {"StandardBarItem", "标准工具栏(&T)", {}, nullptr, nullptr, 0, Checkable | Checked},
    {"OrganBarItem", "设计部件(&D)", {}, nullptr, nullptr, 0, Checkable | Checked},
    {"EditBarItem", "编辑工具(&E)", {}, nullptr, nullptr, 0, Checkable | Checked},
    {"StatusBarItem", "状态栏(&S)", {}, nullptr, nullptr, 0, Checkable | Checked},
    // Tools
    {"NewPageItem", "新画面(&N)...", {}, "创建新画面", "新", kBlue},
    {"PageAttrItem", "修改画面属性(&A)...", {}, "修改当前画面属性", "属", kBlue},
    {"DeletePageItem", "删除画面(&D)...", {}, "删除当前画面", "删", kBlue},
    {"RegisterLookupItem", "寄存器查找(&L)", Qt::Key_F3},
    {"OrganStatItem", "元件统计(&W)...", Qt::Key_F4, "元件统计 F4", "统", kPurple},
    // Text tables for translators
    {"TextExportItem", "导出文本表(&X)..."},
    {"TextImportItem", "导入文本表(&I)..."},
    {"PictureLibraryItem", "图形库(&G)..."},
    {"AddressShiftItem", "地址平移(&H)..."},
    // Apply
    {"PortSetItem", "下载端口设置(&S)", Qt::Key_F5, "下载端口设置 F5", "口", kPurple},
    {"DownloadItem", "下载(&U)", Qt::Key_F6, "下载 F6", "↓", kPurple},
    {"WorkParamItem", "设定工作参数(&W)...", Qt::Key_F7, "设置QV系列 F7", "参", kPurple},
    {"BatchModifyItem", "批量修改(&P)...", Qt::Key_F8, "批量修改 F8", "批", kPurple},
    {"KeyboardItem", "设定下键盘参数(&D)", {}, "设定下键盘参数", "键", kPurple},
    {"SaveBackupItem", "保存和备份(&B)..."},
    {"MacroItem", "Clock 宏(&M)", Qt::Key_F11},
    {"AlarmItem", "报警设置(&A)", {}, "报警设置", "警", kPurple},
    {"UpdatePackItem", "客户更新包提取(&C)", Qt::Key_F12},
    {"FirmwareItem", "固件升级(&F)"},
    // Debug
    {"OfflineSimItem", "离线模拟(&S)...", Qt::Key_F9, "离线模拟 F9", "离", kRed},
    {"OnlineSimItem", "在线模拟(&O)...", Qt::Key_F10, "在线模拟 F10", "在", kRed},
    // Personal
    {"N2", "显示格栅(&S)", {}, "显示格栅", "⋮", kGreen, Checkable | Checked},
    {"GridAttrItem", "格栅属性(&G)"},
    {"N23", "字体优化(&F)", {}, nullptr, nullptr, 0, Checkable},
    {"Style1Item", "风格一(&1)", {}, nullptr, nullptr, 0, Checkable | Checked},
    {"Style2Item", "风格二(&2)", {}, nullptr, nullptr, 0, Checkable},
    {"Style3Item", "风格三(&3)", {}, nullptr, nullptr, 0, Checkable},
    {"ChineseItem", "Chinese", {}, nullptr, nullptr, 0, Checkable | Checked},
    {"EnglishItem", "English", {}, nullptr, nullptr, 0, Checkable},
    // Window
    {"CascadeItem", "层叠(&C)", Shift | Qt::Key_Return, "层叠", "叠", kGrey},
    {"TileHorzItem", "横向平铺(&H)", Ctrl | Qt::Key_Return, "横向平铺", "横", kGrey},
    {"TileVertItem", "纵向平铺(&V)", {}, "纵向平铺", "纵", kGrey},
    {"CloseAllItem", "全部关闭(&L)"},
    // Help
    {"HelpTopicsItem", "帮助主题(&H)", Qt::Key_F1, "帮助主题", "?", kBlue},
    {"AboutItem", "版本信息 (&A)..."},
    // Toolbar buttons without a menu item
    {"BitOffButton", "OFF", {}, "位元件表示OFF", nullptr, 0, Checkable | Checked},
    {"BitOnButton", "ON", {}, "位元件表示ON", nullptr, 0, Checkable},
    {"PaintButton", "打开画图", {}, "打开画图", "画", kOrange},
    {"Function1Button", "编写 function1 函数", {}, "编写 function1 函数", "ƒ", kPurple},
    {"CalculatorButton", "打开计算器", {}, "打开计算器", "算", kRed},
    {"AlignLeftButton", "水平左对齐", {}, "水平左对齐", "⇤", kSlate, Disabled},
    {"AlignHCenterButton", "水平居中对齐", {}, "水平居中对齐", "↔", kSlate, Disabled},
    {"AlignRightButton", "水平右对齐", {}, "水平右对齐", "⇥", kSlate, Disabled},
    {"AlignTopButton", "垂直顶对齐", {}, "垂直顶对齐", "⤒", kSlate, Disabled},
    {"AlignVCenterButton", "垂直居中对齐", {}, "垂直居中对齐", "↕", kSlate, Disabled},
    {"AlignBottomButton", "垂直底对齐", {}, "垂直底对齐", "⤓", kSlate, Disabled},
    {"SameWidthButton", "使等宽", {}, "使等宽", "W", kSlate, Disabled},
    {"SameHeightButton", "使等高", {}, "使等高", "H", kSlate, Disabled},
    {"SameSizeButton", "使等宽高", {}, "使等宽高", "WH", kSlate, Disabled},
    {"SendToBackButton", "移至底层", {}, "移至底层", "底", kGrey, Disabled},
    // Page tree context menus
    {"TreeNewItem", "新建(&N)"},
    {"TreePasteItem", "粘贴(&P)", {}, nullptr, nullptr, 0, Disabled},
    {"TreeCutItem", "剪切"},
    {"TreeCopyItem", "复制"},
    {"TreeDeleteItem", "删除"},
    {"TreeAttrItem", "属性(&A)"},
};

// Copies only the name pointers, in the tools' own order, so the Draw and Organ menus list the
// tools as their tables do.
std::vector<const char *> toolNames(std::span<const OrganToolItem> tools)
{
    std::vector<const char *> names;
    for (const OrganToolItem &t : tools) {
        names.push_back(t.name);
    }
    return names;
}

// Groups of at most this many organ tools, so that each group's bar fits the window with its
// captions beside the icons (the toolbars wrap by whole bars).
constexpr std::size_t kOrganToolGroup = 6;

// Puts the draw tools first and then the organ tools, with a separator before organ tools 0, 6, 12
// and so on. With, say, four draw tools D1–D4 and fourteen organ tools, the result is D1–D4,
// separator, O1–O6, separator, O7–O12, separator, O13, O14. Because index 0 also triggers a
// separator, one always divides the draw tools from the organ tools.
std::vector<const char *> organToolBarItems()
{
    std::vector<const char *> items = toolNames(kDrawTools);
    const std::vector<const char *> organs = toolNames(kOrganTools);
    for (std::size_t i = 0; i < organs.size(); ++i) {
        if (i % kOrganToolGroup == 0) {
            items.push_back(kSeparator);
        }
        items.push_back(organs[i]);
    }
    return items;
}

} // namespace

// A span over the static array; valid for the whole run.
std::span<const CommandEntry> commandTable()
{
    return kCommands;
}

const std::vector<MenuEntry> &menuTable()
{
    // A function-local static, so it is built once, thread-safely, on the first call. A submenu
    // names its parent menu by name: StyleMenu and LanguageMenu both name PersonalMenu. The Draw
    // and Organ menus take their items from the tool tables, so the menus and the organ toolbar
    // show the same tool names.
    static const std::vector<MenuEntry> menus = {
        {"FileMenu",
         "文件(&F)",
         nullptr,
         {"FileNewItem", "FileOpenItem", "FileSaveItem", "FileSaveAsItem", kSeparator,
          "FilePrintItem", "FilePrintSetupItem", "FileExportItem", kSeparator, "LastFileOpenItem",
          "ExampleOpenItem", kSeparator, "FileExitItem"}},
        {"EditMenu",
         "编辑(&E)",
         nullptr,
         {"EditCutItem", "EditCopyItem", "EditPasteItem", "MultiCopyItem", kSeparator, "UndoItem",
          "RedoItem", kSeparator, "PageCopyItem", "PagePasteItem", kSeparator, "LockItem",
          "UnlockItem"}},
        {"ViewMenu",
         "视图(&V)",
         nullptr,
         {"PreviewDataItem", kSeparator, "StandardBarItem", "OrganBarItem", "EditBarItem",
          "StatusBarItem"}},
        {"ToolsMenu",
         "工具(&T)",
         nullptr,
         {"NewPageItem", "PageAttrItem", "DeletePageItem", kSeparator, "RegisterLookupItem",
          "OrganStatItem", "AddressShiftItem", kSeparator, "PictureLibraryItem", kSeparator,
          "TextExportItem", "TextImportItem"}},
        {"DrawMenu", "绘图(&D)", nullptr, toolNames(kDrawTools)},
        {"OrganMenu", "元件(&O)", nullptr, toolNames(kOrganTools)},
        {"ApplyMenu",
         "应用(&A)",
         nullptr,
         {"PortSetItem", "DownloadItem", "WorkParamItem", "BatchModifyItem", "KeyboardItem",
          "SaveBackupItem", "MacroItem", "AlarmItem", "UpdatePackItem", "FirmwareItem"}},
        {"DebugMenu", "调试(&L)", nullptr, {"OfflineSimItem", "OnlineSimItem"}},
        {"PersonalMenu", "个性化(&I)", nullptr, {"N2", "GridAttrItem", "N23"}},
        {"StyleMenu", "界面风格", "PersonalMenu", {"Style1Item", "Style2Item", "Style3Item"}},
        {"LanguageMenu", "语言选择(&L)", "PersonalMenu", {"ChineseItem", "EnglishItem"}},
        {"WindowMenu",
         "窗口(&W)",
         nullptr,
         {"CascadeItem", "TileHorzItem", "TileVertItem", "CloseAllItem"}},
        {"HelpMenu", "帮助(&H)", nullptr, {"HelpTopicsItem", "AboutItem"}},
    };
    return menus;
}

const std::vector<ToolBarEntry> &toolBarTable()
{
    // Built once on first call, which is also the only time organToolBarItems runs. OrganToolBar
    // is the only bar with breakBefore set, so it starts a new row. StandardToolBar opens the
    // first row, and OrganToolBar2 and EditToolBar follow OrganToolBar without a row break of
    // their own.
    static const std::vector<ToolBarEntry> bars = {
        {"StandardToolBar", "标准工具栏", false, {"FileNewItem",     "FileOpenItem",
                                                  "FilePrintItem",   kSeparator,
                                                  "EditCutItem",     "EditCopyItem",
                                                  "EditPasteItem",   kSeparator,
                                                  "NewPageItem",     "PageAttrItem",
                                                  "PageCopyItem",    "PagePasteItem",
                                                  "DeletePageItem",  "FileSaveItem",
                                                  "UndoItem",        "RedoItem",
                                                  kSeparator,        "OrganStatItem",
                                                  "WorkParamItem",   "BatchModifyItem",
                                                  "KeyboardItem",    "AlarmItem",
                                                  "PortSetItem",     "DownloadItem",
                                                  kSeparator,        "N2",
                                                  "BitOffButton",    "BitOnButton",
                                                  "PreviewDataItem", kSeparator,
                                                  "CascadeItem",     "TileHorzItem",
                                                  "TileVertItem",    "PaintButton",
                                                  "HelpTopicsItem",  "Function1Button"}},
        {"OrganToolBar", "设计部件", true, organToolBarItems()},
        {"OrganToolBar2",
         "设计部件2",
         false,
         {"OfflineSimItem", "OnlineSimItem", "CalculatorButton"}},
        {"EditToolBar",
         "编辑工具",
         false,
         {"AlignLeftButton", "AlignHCenterButton", "AlignRightButton", "AlignTopButton",
          "AlignVCenterButton", "AlignBottomButton", kSeparator, "SameWidthButton",
          "SameHeightButton", "SameSizeButton", kSeparator, "LockItem", "UnlockItem",
          "SendToBackButton", "MultiCopyItem"}},
    };
    return bars;
}

} // namespace atelion
