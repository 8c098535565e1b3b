#include "ui/icons.h"

#include "ui/glyph_icon_cache.h"

#include <QPixmap>
#include <QStandardPaths>

namespace atelion {
namespace {

// Part of the cache's file name: a change of the drawing starts a new cache.
constexpr int kDrawingVersion = 2;

GlyphIconCache &cache()
{
    static GlyphIconCache instance([] {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        return folder.isEmpty() ? QString()
                                : folder + QStringLiteral("/Atelion/glyph-icons-%1-qt%2.dat")
                                               .arg(kDrawingVersion)
                                               .arg(QString::fromLatin1(qVersion()));
    }());
    return instance;
}

} // namespace

QIcon glyphIcon(const QString &glyph, const QColor &tile, int size)
{
    return QIcon(QPixmap::fromImage(cache().image(glyph, tile, size)));
}

void saveGlyphIconCache()
{
    cache().save();
}

} // namespace atelion
