#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// Small drawn icons for toolbar buttons and tree nodes: a coloured tile with one or two
// characters, so the program needs no image files.
namespace atelion {

// Drawing a CJK character loads and rasterises the font, which costs more than the whole rest
// of the editor's start; so each icon is drawn once and then kept in the user's cache folder.
QIcon glyphIcon(const QString &glyph, const QColor &tile, int size = 20);

// Writes the icons drawn in this run to the cache (called once at the end of a run; nothing
// happens when every icon came from the cache).
void saveGlyphIconCache();

} // namespace atelion
