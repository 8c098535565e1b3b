/*
 * Turns a line's stored position and size into the end points its dialog shows, and builds the
 * OrganFlags word that the shape dialog writes.
 */
#include "organs/shape_rules.h"

#include "organs/organ_types.h"

namespace atelion {

LineEnds dialogLineEnds(int storedLeft, int storedTop, int width, int height, bool rising)
{
    // The canvas margin is removed first. For example, a rising line stored at margin+10,
    // margin+20 with width 30 and height 40 shows the end points (11,59) and (39,21).
    const int l = storedLeft - kCanvasMargin;
    const int t = storedTop - kCanvasMargin;
    if (rising) {
        return {l + 1, t - 1 + height, l - 1 + width, t + 1};
    }
    return {l + 1, t + 2, l - 1 + width, t - 1 + height};
}

std::uint16_t shapeFlags(bool fillOrAxis, int device, bool link2)
{
    // The fill or axis box becomes bit value 1 or 0, packed together with the device and link.
    return OrganFlagsOperand::make(fillOrAxis ? 1 : 0, device, link2);
}

} // namespace atelion
