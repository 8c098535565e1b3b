#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

// The drawn glyph icons of earlier runs, kept in one file: drawing a CJK character loads and
// rasterises the font, which costs more than the rest of the editor's start. A file that cannot
// be read, or holds anything unexpected, only means that the icons are drawn again.
namespace atelion {

class GlyphIconCache
{
public:
    // An empty `file` keeps nothing between runs.
    explicit GlyphIconCache(QString file);

    // The icon from the cache, or drawn now and remembered.
    QImage image(const QString &glyph, const QColor &tile, int size);
    // Writes the file when icons were drawn since it was read (atomically; failures are
    // ignored). Returns true when the file holds every icon afterwards.
    bool save();
    int drawnCount() const { return m_drawn; }

private:
    void load();

    QString m_file;
    QHash<QString, QByteArray> m_images; // key -> pixels, checked against the size on use
    bool m_dirty = false;
    int m_drawn = 0;
};

} // namespace atelion
