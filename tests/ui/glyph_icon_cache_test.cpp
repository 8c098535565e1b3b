/*
 * Checks that GlyphIconCache keeps drawn icons in a file across instances and falls back to
 * drawing when that file cannot be used. Each test gets its own ScratchDir, so no file from
 * another test is read. A cache object is saved and destroyed inside its own scope before the next
 * one opens the same path, and drawnCount tells how many icons an instance actually drew rather
 * than took from memory or file. Damaged content is produced either by overwriting the whole file
 * or by streaming the stored hash back with one entry cut short.
 */
#include "ui/glyph_icon_cache.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>

namespace atelion {
namespace {

QString fileIn(const test::ScratchDir &dir)
{
    return QString::fromStdString((dir.path() / "cache" / "icons.dat").string());
}

TEST(GlyphIconCache, IconsDrawnOnceComeBackFromTheFileInTheNextRun)
{
    test::ScratchDir dir;
    QImage first;
    {
        GlyphIconCache cache(fileIn(dir));
        // copy() takes a deep copy, so `first` keeps the pixels as drawn whatever the cache later
        // does with its own image.
        first = cache.image(QStringLiteral("新"), QColor(0x15, 0x65, 0xc0), 20).copy();
        // The same glyph, colour and size again is served without drawing, so the count stays at
        // 1.
        cache.image(QStringLiteral("新"), QColor(0x15, 0x65, 0xc0), 20);
        EXPECT_EQ(cache.drawnCount(), 1);
        ASSERT_TRUE(cache.save());
    }
    GlyphIconCache next(fileIn(dir));
    const QImage again = next.image(QStringLiteral("新"), QColor(0x15, 0x65, 0xc0), 20);
    EXPECT_EQ(next.drawnCount(), 0);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again.size(), QSize(20, 20));
    // Another colour or size is another icon.
    next.image(QStringLiteral("新"), QColor(0xc6, 0x28, 0x28), 20);
    next.image(QStringLiteral("新"), QColor(0x15, 0x65, 0xc0), 16);
    // Two new keys (other colour, other size) are each drawn once; the icon loaded from the file
    // still adds nothing.
    EXPECT_EQ(next.drawnCount(), 2);
}

TEST(GlyphIconCache, DamagedOrForeignFilesAreDrawnAgain)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not a cache", QByteArray("hello, this is no cache at all")},
        {"empty", QByteArray()},
        {"huge count", QByteArray::fromHex("7fffffff")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        const QString file = fileIn(dir);
        {
            // A valid file is written first so each case overwrites a real cache file rather than
            // a missing one.
            GlyphIconCache writer(file);
            writer.image(QStringLiteral("开"), QColor(0xef, 0x6c, 0x00), 20);
            ASSERT_TRUE(writer.save());
        }
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        GlyphIconCache cache(file);
        const QImage image = cache.image(QStringLiteral("开"), QColor(0xef, 0x6c, 0x00), 20);
        // Whatever the bytes, the icon is drawn anew at the requested size instead of failing.
        EXPECT_EQ(cache.drawnCount(), 1);
        EXPECT_EQ(image.size(), QSize(20, 20));
    }
}

TEST(GlyphIconCache, PixelsOfTheWrongSizeAreNotUsed)
{
    test::ScratchDir dir;
    const QString file = fileIn(dir);
    {
        GlyphIconCache writer(file);
        writer.image(QStringLiteral("印"), QColor(0x37, 0x47, 0x50), 20);
        ASSERT_TRUE(writer.save());
    }
    // Rewrite the entry with too few bytes for a 20x20 icon.
    QHash<QString, QByteArray> images;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file is read as a QHash of key to pixel bytes, the same form the test writes back.
        QDataStream in(&f);
        in >> images;
    }
    ASSERT_EQ(images.size(), 1);
    // Ten bytes are far fewer than a 20 by 20 image needs.
    images.begin().value().truncate(10);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QDataStream out(&f);
        out << images;
    }
    GlyphIconCache cache(file);
    EXPECT_EQ(cache.image(QStringLiteral("印"), QColor(0x37, 0x47, 0x50), 20).size(),
              QSize(20, 20));
    // The short entry is ignored and the icon drawn again.
    EXPECT_EQ(cache.drawnCount(), 1);
}

} // namespace
} // namespace atelion
