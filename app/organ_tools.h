#pragma once

// The organ types offered by the drawing and organ menus and the organ toolbar. The captions
// are the built-in Chinese ones; English comes from the language file.
namespace atelion {

struct OrganToolItem
{
    const char *name;    // objectName of the menu item and toolbar button
    int code;            // value of OrganTool
    const char *caption; // menu caption; the toolbar hint is the caption without "(&X)"
    const char *glyph;   // toolbar icon text
};

inline constexpr int kPictureOrgan = 6;

inline constexpr OrganToolItem kDrawTools[] = {
    {"DrawRectangleItem", 20, "长方形(&R)", "□"},
    {"DrawEllipseItem", 26, "椭圆(&E)", "○"},
    {"DrawScaleItem", 25, "刻度(&G)", "刻"},
    {"DrawLineItem", 27, "线(&L)", "╲"},
};

inline constexpr OrganToolItem kOrganTools[] = {
    {"OrganTextItem", 1, "文本(&T)", "文"},
    {"OrganRegisterItem", 2, "寄存器(&R)", "寄"},
    {"OrganLampItem", 3, "指示灯(&L)", "灯"},
    {"OrganBitSwitchItem", 34, "位操作开关(&B)", "位"},
    {"OrganTrendItem", 4, "趋势图(&Q)", "趋"},
    {"OrganBarGraphItem", 5, "棒状图(&S)", "棒"},
    {"OrganPictureItem", 6, "图片(&P)", "图"},
    {"OrganDynamicTextItem", 7, "动态文本(&D)", "动"},
    {"OrganFunctionKeyItem", 8, "功能键(&F)", "键"},
    {"OrganAsciiItem", 9, "ASCII中文(&A)", "A"},
    {"OrganDateItem", 10, "日期(&D)", "日"},
    {"OrganTimeItem", 11, "时间(&T)", "时"},
};

} // namespace atelion
