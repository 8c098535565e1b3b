#pragma once

#include <cstdint>
#include <vector>

// Editing state shared by the main window and every page editor; none of it is saved with the
// project.
namespace atelion {

class OrganDialogHost;
class PictureLibrary;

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
    // The group selection of the current page (slots), the slots picked with Shift+click, and
    // the member the group is aligned to (-1 = none).
    std::vector<int> GroupSelection;
    std::vector<int> PickList;
    int GroupReference = -1;
    // The value the main window's Lock and Unlock commands last set; a group takes it.
    bool lockValue = false;
    // Set by the main window: the property dialogs (null until there are any) and the picture
    // library of the open project (null when none is attached).
    OrganDialogHost *dialogs = nullptr;
    const PictureLibrary *pictures = nullptr;
};

} // namespace atelion
