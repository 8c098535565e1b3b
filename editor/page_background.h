#pragma once

#include "editor/editor_state.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <string_view>

// Painting of a page's background: fill, dotted border and grid dots.
namespace atelion {

// 0x00BBGGRR as stored in the project and the configuration.
QColor colourFromStore(std::uint32_t bgr);
std::uint32_t colourToStore(const QColor &colour);

// The page colour `PageAttr`[5]: a decimal number; anything else (or a value outside 24 bits)
// gives `fallback`, the system window colour.
QColor pageBackgroundColour(std::string_view attrText, const QColor &fallback);

// Background filled, border drawn dotted in the grid colour, and when the grid is shown one
// dot every griY pixels across and every griX pixels down. Dots that fall on or beyond the
// canvas edge are left out.
QImage paintPageBackground(QSize pageSize, const QColor &background, const GridAttributes &grid);

} // namespace atelion
