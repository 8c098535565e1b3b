/*
 * Caches drawn glyph tiles as raw premultiplied ARGB bytes in a hash keyed by glyph, tile colour
 * and size, and keeps the whole hash in one file through QDataStream. image() wraps cached bytes
 * whose length fits the size; otherwise it draws the tile, inserts it and marks the cache dirty.
 * save() writes only when dirty, through QSaveFile. load() runs once from the constructor and
 * replaces the empty hash only when the stream reads cleanly to its end within the entry limit.
 */
#include "ui/glyph_icon_cache.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QSaveFile>

namespace atelion {
namespace {

constexpr qsizetype kMaxCachedIcons = 4096; // a damaged or foreign file is not trusted beyond
// Raw pixels rather than PNG: decoding is most of what loading would cost otherwise.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
constexpr int kBytesPerPixel = 4;

QImage drawGlyph(const QString &glyph, const QColor &tile, int size)
{
    QImage image(size, size, kFormat);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(tile.darker(140));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), size / 5.0, size / 5.0);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(glyph.size() > 1 ? size * 9 / 20 : size * 13 / 20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return image;
}

} // namespace

GlyphIconCache::GlyphIconCache(QString file) : m_file(std::move(file))
{
    if (!m_file.isEmpty()) {
        load();
    }
}

QImage GlyphIconCache::image(const QString &glyph, const QColor &tile, int size)
{
    // Example: glyph A, tile #ff0000, size 16 gives the key "A|#ff0000|16". name() drops alpha, so
    // tiles that differ only in alpha share a key.
    const QString key =
        glyph + QLatin1Char('|') + tile.name() + QLatin1Char('|') + QString::number(size);
    auto it = m_images.constFind(key);
    // At size 16 an entry must hold 16*16*4 = 1024 bytes; an entry of any other length is drawn
    // again and replaced.
    if (it != m_images.constEnd() && it->size() == qsizetype(size) * size * kBytesPerPixel) {
        // The pixels as they were drawn; the bytes stay owned by the cache.
        return QImage(reinterpret_cast<const uchar *>(it->constData()), size, size,
                      size * kBytesPerPixel, kFormat);
    }
    const QImage drawn = drawGlyph(glyph, tile, size);
    // ARGB32 rows are whole 4-byte words, so sizeInBytes is exactly size*size*4 and fits the check
    // above.
    m_images.insert(
        key, QByteArray(reinterpret_cast<const char *>(drawn.constBits()), drawn.sizeInBytes()));
    m_dirty = true;
    ++m_drawn;
    return drawn;
}

bool GlyphIconCache::save()
{
    if (!m_dirty) {
        return true;
    }
    // The same limit that load enforces, so the file never holds more entries than load would
    // accept.
    if (m_file.isEmpty() || m_images.size() > kMaxCachedIcons) {
        return false;
    }
    QDir().mkpath(QFileInfo(m_file).path());
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QDataStream out(&file);
    out << m_images;
    // commit replaces the file only after a complete write; on failure the previous file stays and
    // the cache remains dirty.
    if (out.status() != QDataStream::Ok || !file.commit()) {
        return false;
    }
    m_dirty = false;
    return true;
}

void GlyphIconCache::load()
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    QDataStream in(&file);
    QHash<QString, QByteArray> images;
    in >> images;
    // atEnd refuses a file with bytes after the hash.
    if (in.status() == QDataStream::Ok && in.atEnd() && images.size() <= kMaxCachedIcons) {
        m_images = std::move(images);
    }
}

} // namespace atelion
