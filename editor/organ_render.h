#pragma once

#include "model/message.h"

#include <QImage>

// The image of one organ as the editor shows it, drawn from its slot of a page record. Used by
// the page editor, the page renderer and the tools' previews; needs no window.
namespace atelion {

class PageStore;
class PictureLibrary;
class ProjectEditor;

// What the main window chose for the drawing, beside the record itself.
struct OrganDisplay
{
    Language language = Language::Chinese;
    bool bitOn = false;            // lamps and bit switches drawn in their ON state
    bool fontOptimisation = false; // the editor's font-optimised text drawing
};

// The organ of `slot` on `page` at its stored size. `pictures` may be null (no library
// attached): picture organs then show their placeholder.
QImage renderOrgan(const PageStore &store, int page, int slot, const OrganDisplay &display,
                   const PictureLibrary *pictures);

// Writes what drawing an organ repairs in its record (a zero front colour of scale, ellipse and
// line becomes 1) through the project editor, without an undo step. Call before renderOrgan.
void preparePreview(ProjectEditor &project, int page, int slot);

} // namespace atelion
