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

// The program's own drawing `name` (an SVG under :/atelion/icons, without ".svg"), sharp at any
// scale; a null icon when there is no such drawing or no SVG support is installed.
QIcon bundledIcon(const QString &name);

// The desktop theme's icon `themeName` (a freedesktop name) when the theme has it, else the
// program's own drawing `bundled`, else the letter tile. Either name may be empty.
QIcon themedIcon(const QString &themeName, const QString &bundled, const QString &glyph,
                 const QColor &tile, int size = 20);

// The program's icon: the installed theme's "atelion", else the drawing built into the program.
QIcon applicationIcon();

// Writes the icons drawn in this run to the cache (called once at the end of a run; nothing
// happens when every icon came from the cache).
void saveGlyphIconCache();

} // namespace atelion
