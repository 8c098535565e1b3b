/*
 * Chooses the picture source for each main-window command by its objectName. A static table pairs
 * each name with an optional freedesktop theme name and an optional bundled drawing. commandIcon
 * finds the entry by a linear string comparison and passes both sources, the command's glyph text
 * and its tile colour to themedIcon. A name missing from the table can only get a letter tile from
 * its glyph, and gets an empty icon when it has no glyph either.
 */
#include "app/command_icons.h"

#include "ui/icons.h"

#include <cstring>

namespace atelion {
namespace {

// Each entry lists name, theme name, bundled drawing. Lookup is a linear scan that stops at the
// first match, so a repeated name would hide every later entry. No entry here has both sources
// null; the entries with a null theme rely on the bundled drawing and the letter tile alone.
const CommandIcon kIcons[] = {
    // The usual actions: the desktop's look, the program's drawing where the theme has none.
    {"FileNewItem", "document-new", "document-new"},
    {"FileOpenItem", "document-open", "document-open"},
    {"FileSaveItem", "document-save", "document-save"},
    {"FileSaveAsItem", "document-save-as", nullptr},
    {"FilePrintItem", "document-print", "document-print"},
    {"FileExitItem", "application-exit", nullptr},
    {"EditCutItem", "edit-cut", "edit-cut"},
    {"EditCopyItem", "edit-copy", "edit-copy"},
    {"EditPasteItem", "edit-paste", "edit-paste"},
    {"UndoItem", "edit-undo", "edit-undo"},
    {"RedoItem", "edit-redo", "edit-redo"},
    {"DeletePageItem", "edit-delete", "edit-delete"},
    {"PreviewDataItem", "zoom-in", "zoom-in"},
    {"HelpTopicsItem", "help-contents", "help-contents"},
    {"AboutItem", "help-about", nullptr},
    {"CalculatorButton", "accessories-calculator", "calculator"},
    // The program's own commands: no theme has them.
    {"NewPageItem", nullptr, "page-new"},
    {"PageAttrItem", nullptr, "page-properties"},
    {"PageCopyItem", nullptr, "page-copy"},
    {"PagePasteItem", nullptr, "page-paste"},
    {"OrganStatItem", nullptr, "organ-statistics"},
    {"WorkParamItem", nullptr, "work-parameters"},
    {"BatchModifyItem", nullptr, "batch-modify"},
    {"KeyboardItem", nullptr, "keyboard-leds"},
    {"AlarmItem", nullptr, "alarm"},
    {"PortSetItem", nullptr, "download-port"},
    {"DownloadItem", nullptr, "download"},
    {"CascadeItem", nullptr, "window-cascade"},
    {"TileHorzItem", nullptr, "window-tile-horizontal"},
    {"TileVertItem", nullptr, "window-tile-vertical"},
    {"PaintButton", nullptr, "paint"},
    {"Function1Button", nullptr, "clock-macro"},
    {"OfflineSimItem", nullptr, "simulate-offline"},
    {"OnlineSimItem", nullptr, "simulate-online"},
    {"LockItem", nullptr, "lock"},
    {"UnlockItem", nullptr, "unlock"},
    {"SendToBackButton", nullptr, "send-to-back"},
    {"MultiCopyItem", nullptr, "multiple-copy"},
    {"N2", nullptr, "grid-shown"}, // "grid-hidden" while the grid is off
    // The page editor's own tools: no theme has them.
    {"DrawRectangleItem", nullptr, "draw-rectangle"},
    {"DrawEllipseItem", nullptr, "draw-ellipse"},
    {"DrawScaleItem", nullptr, "draw-scale"},
    {"DrawLineItem", nullptr, "draw-line"},
    {"OrganTextItem", nullptr, "organ-text"},
    {"OrganRegisterItem", nullptr, "organ-register"},
    {"OrganLampItem", nullptr, "organ-lamp"},
    {"OrganBitSwitchItem", nullptr, "organ-bit-switch"},
    {"OrganTrendItem", nullptr, "organ-trend"},
    {"OrganBarGraphItem", nullptr, "organ-bar-graph"},
    {"OrganPictureItem", nullptr, "organ-picture"},
    {"OrganDynamicTextItem", nullptr, "organ-dynamic-text"},
    {"OrganFunctionKeyItem", nullptr, "organ-function-key"},
    {"OrganAsciiItem", nullptr, "organ-ascii"},
    {"OrganDateItem", nullptr, "organ-date"},
    {"OrganTimeItem", nullptr, "organ-time"},
    {"AlignLeftButton", nullptr, "align-left"},
    {"AlignHCenterButton", nullptr, "align-hcenter"},
    {"AlignRightButton", nullptr, "align-right"},
    {"AlignTopButton", nullptr, "align-top"},
    {"AlignVCenterButton", nullptr, "align-vcenter"},
    {"AlignBottomButton", nullptr, "align-bottom"},
    {"SameWidthButton", nullptr, "same-width"},
    {"SameHeightButton", nullptr, "same-height"},
    {"SameSizeButton", nullptr, "same-size"},
};

// Table fields may be nullptr. These become a null QString, so themedIcon is told that a source is
// absent rather than given an empty name.
QString latin1(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

} // namespace

// The span views the static array directly, so it stays valid for the whole run and needs no copy.
std::span<const CommandIcon> commandIcons()
{
    return kIcons;
}

// Scans all entries with strcmp, so `name` must point to a terminated string. The result points
// into the static table and never needs freeing.
const CommandIcon *findCommandIcon(const char *name)
{
    for (const CommandIcon &icon : kIcons) {
        if (std::strcmp(icon.name, name) == 0) {
            return &icon;
        }
    }
    return nullptr;
}

QIcon commandIcon(const char *name, const char *glyph, QRgb tile)
{
    const CommandIcon *icon = findCommandIcon(name);
    // A command without glyph text leaves `letters` empty, which takes the letter tile away as a
    // fallback.
    const QString letters = glyph ? QString::fromUtf8(glyph) : QString();
    if (!icon) {
        // Without a table entry the glyph is the only source. For example, FileExportItem has
        // neither an entry nor a glyph, so it gets a null QIcon; a command with a glyph but no
        // entry gets its letter tile in the tile colour.
        return letters.isEmpty() ? QIcon() : glyphIcon(letters, QColor::fromRgb(tile));
    }
    // Either name may arrive as a null QString. For example, AboutItem passes the theme name
    // help-about with no bundled drawing, and NewPageItem passes only its bundled page-new.
    return themedIcon(latin1(icon->theme), latin1(icon->bundled), letters, QColor::fromRgb(tile));
}

} // namespace atelion
