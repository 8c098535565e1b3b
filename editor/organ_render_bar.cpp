// VirgateRefresh: a bar graph showing half its range in its fill pattern and direction.
#include "editor/organ_paint.h"
#include "editor/organ_render_constants.h"
#include "editor/organ_render_families.h"
#include "editor/page_background.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <optional>

namespace atelion::preview {
namespace {

// By the low byte of OrganFormat; values past the table fill solid like 0 and 1.
constexpr std::array<Qt::BrushStyle, 8> kBarPatterns{
    Qt::SolidPattern,    // 0 solid
    Qt::SolidPattern,    // 1 solid as well
    Qt::HorPattern,      // 2 horizontal hatch
    Qt::VerPattern,      // 3 vertical hatch
    Qt::FDiagPattern,    // 4 diagonal hatch falling to the right
    Qt::BDiagPattern,    // 5 diagonal hatch rising to the right
    Qt::CrossPattern,    // 6 cross hatch
    Qt::DiagCrossPattern // 7 diagonal cross hatch
};

enum BarDirection : int { Up = 0, Down = 1, Right = 2, Left = 3 };

struct Box
{
    int left, top, right, bottom;
};

// The part of the bar that `fill` (0..1; half for the design sample) takes, or nothing for an
// unknown direction.
std::optional<Box> filledBar(int direction, int w, int h, double fill)
{
    const int fw = static_cast<int>(w * fill + 0.5);
    const int fh = static_cast<int>(h * fill + 0.5);
    switch (direction) {
    case Up:
        return Box{0, h - fh, w, h};
    case Down:
        return Box{0, 0, w, fh};
    case Right:
        return Box{0, 0, fw, h};
    case Left:
        return Box{w - fw, 0, w, h};
    default:
        return std::nullopt;
    }
}

constexpr double kSampleFill = 0.5;

} // namespace

QImage VirgateRefresh(const PreviewSlot &organ, const OrganDisplay &display)
{
    const std::uint16_t format = organ.get(col::OrganFormat);
    const std::size_t pattern = format & 0xFF;
    const Qt::BrushStyle style =
        pattern < kBarPatterns.size() ? kBarPatterns[pattern] : Qt::SolidPattern;

    QImage image = blankPreview(organ);
    QPainter painter(&image);
    painter.setPen(colourFromStore(kBlack));
    painter.setBrush(colourFromStore(organ.get(col::OrganBackCol)));
    rectangle(painter, 0, 0, organ.width, organ.height);
    const double fill = std::clamp(display.barFill.value_or(kSampleFill), 0.0, 1.0);
    if (const std::optional<Box> bar = filledBar(format >> 8, organ.width, organ.height, fill)) {
        // Hatch lines over the background; the gaps are left as they are.
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setBrush(QBrush(colourFromStore(organ.get(col::OrganFrontCol)), style));
        rectangle(painter, bar->left, bar->top, bar->right, bar->bottom);
    }
    return image;
}

} // namespace atelion::preview
