#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string_view>

class QPainter;

// Drawing pieces the organ previews share. Shapes follow the platform's pixel rules that the
// preview geometry is written in: a rectangle or ellipse given as (left, top)-(right, bottom)
// covers left..right-1 and top..bottom-1, and a line from a to b covers a but not b. All drawing
// is aliased so that a pixel is either a colour of the record or a frame shade.
namespace atelion::preview {

// The four shades of three-dimensional frames: white and three system colours. Taken from the
// application palette when a QApplication exists, otherwise the fixed classic values.
struct FrameShades
{
    QColor white;
    QColor scrollBar;
    QColor buttonShadow;
    QColor darkShadow;
};
FrameShades frameShades();
// The system window colour, the page colour when a page names none.
QColor systemWindowColour();

enum class Frame {
    Raised,
    SunkenText,      // sunken frame of the text-like organs
    SunkenRectangle, // sunken frame of the rectangle shape
};

// The frame pieces on a W x H preview, solid or dotted.
void drawFrame(QPainter &painter, int width, int height, Frame frame, bool dotted = false);

// Rectangle and ellipse with the painter's pen and brush (a pen of Qt::NoPen only fills).
void rectangle(QPainter &painter, int left, int top, int right, int bottom);
void ellipse(QPainter &painter, int left, int top, int right, int bottom);
// A line from a up to, not including, b, in the painter's pen (dash patterns kept on
// horizontal and vertical lines).
void line(QPainter &painter, QPoint a, QPoint b);
QPen dottedPen(const QColor &colour);

// Font index 0..7 from a stored value (larger values take the largest font).
int fontIndex(int stored);
// The preview font of index `index`; smooth (anti-aliased) only with font optimisation.
const QFont &previewFont(int index, bool smooth);
// The family the previews draw with (kPreviewFontFamily or its installed stand-in).
QString previewFontFamily();
// Draws `text` with its cell's top-left corner at (x, y), on an opaque background of `fill`.
void drawCellText(QPainter &painter, int x, int y, const QString &text, const QColor &colour,
                  const QColor &fill);

// The complement of a stored colour within 24 bits.
std::uint32_t complement(std::uint32_t colour);
// `wanted` as key colour unless the preview also draws it in one of `drawn` (its pixels would
// vanish); then the first of white, black, magenta and green that nothing drawn uses.
std::uint32_t keyColourAvoiding(std::uint32_t wanted, std::initializer_list<std::uint32_t> drawn);
// The picture with every pixel of `key` transparent.
QImage withTransparentKey(const QImage &image, std::uint32_t key);

// pThinColor on an RGB32 preview: every pixel to the nearer of the two colours; size unchanged.
void thinColours(QImage &image, std::uint32_t front, std::uint32_t back);

} // namespace atelion::preview
