// BmpRefresh: the picture organ's picture from the project's library, stretched or clipped.
#include "editor/organ_paint.h"
#include "editor/organ_render_constants.h"
#include "editor/organ_render_families.h"
#include "editor/page_background.h"
#include "organs/picture_library.h"

#include <QPainter>

#include <exception>

namespace atelion::preview {
namespace {

constexpr std::uint16_t kTransparentFlag = 1u << 0;
constexpr std::uint16_t kStretchFlag = 1u << 1;
constexpr int kPlaceholderMargin = 2;

QImage toQImage(const RgbImage &picture)
{
    const QImage view(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                      QImage::Format_RGB888);
    return view.convertToFormat(QImage::Format_RGB32);
}

// The library's stand-in for a picture it does not list: a framed card with its text.
QImage placeholder(const PreviewSlot &organ, const Message &text, const OrganDisplay &display)
{
    QImage image = blankPreview(organ, kWhite);
    QPainter painter(&image);
    painter.setPen(colourFromStore(kBlack));
    painter.setBrush(Qt::NoBrush);
    rectangle(painter, 0, 0, organ.width, organ.height);
    painter.setFont(previewFont(0, display.fontOptimisation));
    const QRect inside(kPlaceholderMargin, kPlaceholderMargin, organ.width - 2 * kPlaceholderMargin,
                       organ.height - 2 * kPlaceholderMargin);
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere,
                     QString::fromStdString(text.in(display.interfaceLanguage)));
    return image;
}

QImage gainedPicture(const PreviewSlot &organ, const OrganDisplay &display,
                     const PictureLibrary *pictures)
{
    if (display.picture != nullptr) {
        return toQImage(*display.picture);
    }
    // Without a library (none attached) every number is unlisted: the placeholder.
    const PictureLibrary none;
    const PictureLibrary &library = pictures != nullptr ? *pictures : none;
    const long long number = organ.get(col::OrganParamB);
    GainedImage gained = none.GainImage(number);
    try {
        gained = library.GainImage(number);
    } catch (const std::exception &) {
        // A library that fails to answer shows the placeholder, like a missing picture.
    }
    return gained.picture ? toQImage(*gained.picture)
                          : placeholder(organ, gained.placeholder, display);
}

} // namespace

QImage BmpRefresh(const PreviewSlot &organ, const OrganDisplay &display,
                  const PictureLibrary *pictures)
{
    const std::uint16_t flags = organ.get(col::OrganFlags);
    const QImage picture = gainedPicture(organ, display, pictures);
    // What the picture does not cover shows the page, as an unfilled preview does.
    QImage image(organ.width, organ.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        if (flags & kStretchFlag) {
            painter.drawImage(QRect(0, 0, organ.width, organ.height), picture);
        } else {
            painter.drawImage(0, 0, picture);
        }
    }
    if (flags & kTransparentFlag) {
        return withTransparentKey(image, organ.get(col::OrganBackCol));
    }
    return image;
}

} // namespace atelion::preview
