#pragma once

#include "model/message.h"
#include "platform/picture_codec.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <vector>

// The image of one organ as the editor shows it, drawn from its slot of a page record. Used by
// the page editor, the page renderer and the tools' previews; needs no window, only a
// QGuiApplication (any platform, offscreen included).
namespace atelion {

class PageStore;
class PictureLibrary;
class ProjectEditor;

// What the main window chose for the drawing, beside the record itself.
struct OrganDisplay
{
    // Which of an organ's two texts show: Chinese = language one, English = language two (the
    // project's language selection, SettingsRecord OrganOperand[0] = 1).
    Language language = Language::Chinese;
    bool bitOn = false;            // lamps and bit switches drawn in their ON state
    bool fontOptimisation = false; // the editor's font-optimised text drawing
    // The language of texts the editor composes itself (the missing-picture placeholder).
    Language interfaceLanguage = Language::Chinese;
    // Live values of a running panel (the simulator) in place of the design samples: the part
    // of a bar's range its value fills (0..1), and a trend's samples (0..1, oldest first).
    std::optional<double> barFill = std::nullopt;
    const std::vector<double> *trendSamples = nullptr;
    // The picture a running panel holds for a picture organ, in place of the library's.
    const RgbImage *picture = nullptr;
};

// The organ of `slot` on `page` at its stored size (a side of 0 drawn as 16, as the editor
// repairs it). `pictures` may be null (no library attached): picture organs then show their
// placeholder. Transparent previews come as ARGB32 with alpha 0 where the page shows through,
// opaque ones as RGB32; a slot without a drawing (free, or a type the editor does not draw)
// gives a null image.
QImage renderOrgan(const PageStore &store, int page, int slot, const OrganDisplay &display,
                   const PictureLibrary *pictures);
// The same at a given size (the page renderer's repaired geometry); sides are kept to 1..4096.
QImage renderOrgan(const PageStore &store, int page, int slot, QSize size,
                   const OrganDisplay &display, const PictureLibrary *pictures);

// Writes what drawing an organ repairs in its record (a zero front colour of scale, ellipse and
// line becomes 1) through the project editor, without an undo step. Call before renderOrgan.
void preparePreview(ProjectEditor &project, int page, int slot);

} // namespace atelion
