#pragma once

#include <cstdint>

// Editing state shared by the main window and every page editor; none of it is saved with the
// project.
namespace atelion {

struct GridAttributes
{
    int griX = 32;                   // vertical distance between dot rows
    int griY = 16;                   // horizontal distance between dots
    std::uint32_t colour = 0x808080; // 0x00BBGGRR
    bool shown = true;
};

struct EditorState
{
    int CurrentPage = 0;
    int SelectedSlot = -1;
    int OrganTool = 0; // organ type the next click places, 0 = none
    int DisplayWidth = 0;
    int DisplayHeight = 0;
    bool BulkRefresh = false;
    bool fontOptimisation = false;
    bool bitDisplayOn = false; // lamps and bit switches drawn in their ON state
    GridAttributes grid;
};

} // namespace atelion
