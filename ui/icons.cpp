#include "ui/icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace atelion {

QIcon glyphIcon(const QString &glyph, const QColor &tile, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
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
    }
    return QIcon(pixmap);
}

} // namespace atelion
