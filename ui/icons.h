#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// Small drawn icons for toolbar buttons and tree nodes: a coloured tile with one or two
// characters, so the program needs no image files.
namespace atelion {

QIcon glyphIcon(const QString &glyph, const QColor &tile, int size = 20);

} // namespace atelion
