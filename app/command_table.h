#pragma once

#include <QKeyCombination>
#include <QRgb>

#include <span>
#include <vector>

// Every command of the main window in one table: its objectName (which the language files and
// the tests use), the Chinese caption, shortcut, toolbar hint and icon. Menus and toolbars list
// the names they show; the command classes bind handlers to the names.
namespace atelion {

namespace command_flag {
inline constexpr unsigned Checkable = 1u << 0;
inline constexpr unsigned Checked = 1u << 1;
inline constexpr unsigned Hidden = 1u << 2;
inline constexpr unsigned Disabled = 1u << 3;
} // namespace command_flag

struct CommandEntry
{
    const char *name;
    const char *caption; // menu text with its accelerator
    QKeyCombination shortcut = {};
    const char *hint = nullptr;  // toolbar hint; the caption without accelerator when empty
    const char *glyph = nullptr; // toolbar icon text; no icon when empty
    QRgb tile = 0;
    unsigned flags = 0;
};

// A menu of the menu bar (parent nullptr) or a submenu of another menu. "-" is a separator.
struct MenuEntry
{
    const char *name;
    const char *caption;
    const char *parent;
    std::vector<const char *> items;
};

// A toolbar; `breakBefore` starts a new toolbar row. "-" is a separator.
struct ToolBarEntry
{
    const char *name;
    const char *title;
    bool breakBefore;
    std::vector<const char *> items;
};

inline constexpr char kSeparator[] = "-"; // one object: items are told apart by its address

std::span<const CommandEntry> commandTable();
const std::vector<MenuEntry> &menuTable();
const std::vector<ToolBarEntry> &toolBarTable();

} // namespace atelion
