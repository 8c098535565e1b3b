#include "ui/icons.h"

#include "ui/glyph_icon_cache.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QStandardPaths>

// The icons' resource sits in a static library: nothing refers to it, so it is registered here.
static void registerIconResource()
{
    Q_INIT_RESOURCE(icons);
}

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
    QIcon icon(QPixmap::fromImage(cache().image(glyph, tile, size)));
    // Drawn again at twice the size for screens scaled to 200 %, instead of enlarged.
    QPixmap large = QPixmap::fromImage(cache().image(glyph, tile, size * 2));
    large.setDevicePixelRatio(2.0);
    icon.addPixmap(large);
    return icon;
}

QIcon bundledIcon(const QString &name)
{
    static const bool svg = [] {
        registerIconResource();
        return QImageReader::supportedImageFormats().contains("svg");
    }();
    const QString file = QStringLiteral(":/atelion/icons/") + name + QStringLiteral(".svg");
    if (!svg || name.isEmpty() || !QFile::exists(file)) {
        return {};
    }
    return QIcon(file);
}

QIcon themedIcon(const QString &themeName, const QString &bundled, const QString &glyph,
                 const QColor &tile, int size)
{
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName)) {
        return QIcon::fromTheme(themeName);
    }
    if (QIcon own = bundledIcon(bundled); !own.isNull()) {
        return own;
    }
    return glyph.isEmpty() ? QIcon() : glyphIcon(glyph, tile, size);
}

QIcon applicationIcon()
{
    return QIcon::fromTheme(QStringLiteral("atelion"), bundledIcon(QStringLiteral("atelion")));
}

void saveGlyphIconCache()
{
    cache().save();
}

} // namespace atelion
