#pragma once

#include "organs/organ_catalogue.h"

#include <vector>

// The organ types offered by the drawing and organ menus and the organ toolbar: a view over the
// tool entries of the organ catalogue (organs/organ_catalogue.h), in menu order. The captions
// are the built-in Chinese ones; English comes from the language file.
namespace atelion {

struct OrganToolItem
{
    const char *name;    // objectName of the menu item and toolbar button
    int code;            // value of OrganTool
    const char *caption; // menu caption; the toolbar hint is the caption without "(&X)"
    const char *glyph;   // toolbar icon text
};

// The picture tool needs a saved project first (its pictures live beside the project file).
inline constexpr int kPictureOrgan = organ::Picture;

namespace organ_tools_detail {
inline std::vector<OrganToolItem> items(ToolMenu menu)
{
    std::vector<OrganToolItem> items;
    for (const OrganTypeRow *row : organTools(menu)) {
        items.push_back({row->tool.objectName, row->code, row->tool.caption, row->tool.glyph});
    }
    return items;
}
} // namespace organ_tools_detail

inline const std::vector<OrganToolItem> kDrawTools = organ_tools_detail::items(ToolMenu::Draw);
inline const std::vector<OrganToolItem> kOrganTools = organ_tools_detail::items(ToolMenu::Organ);

} // namespace atelion
