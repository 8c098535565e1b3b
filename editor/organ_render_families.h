#pragma once

#include "editor/organ_render.h"
#include "model/page_store.h"

#include <QImage>
#include <QString>

#include <string_view>

// The eight drawing operations of the organ previews, one per family, and what they read.
namespace atelion::preview {

// One slot of a page record as a drawing reads it, at the size the preview is drawn.
struct PreviewSlot
{
    const PageStore &store;
    int page = 0;
    int slot = 0;
    int width = 0;
    int height = 0;

    template <typename T> T get(Column<T> column) const { return store.get(page, column, slot); }
    std::string_view text(TextColumn column) const { return store.text(page, column, slot); }
};

// A W x H preview in one colour to draw on (a key colour, or a background).
QImage blankPreview(const PreviewSlot &organ, std::uint32_t colour = 0xFFFFFF);
// The GBK text as the preview font draws it.
QString previewText(std::string_view gbk);

QImage TextAndRegisterRefresh(const PreviewSlot &organ, const OrganDisplay &display);
QImage LampRefresh(const PreviewSlot &organ, const OrganDisplay &display);
QImage TrendRefresh(const PreviewSlot &organ, const OrganDisplay &display);
QImage VirgateRefresh(const PreviewSlot &organ, const OrganDisplay &display);
QImage BmpRefresh(const PreviewSlot &organ, const OrganDisplay &display,
                  const PictureLibrary *pictures);
QImage DrawPicture20Refresh(const PreviewSlot &organ);
QImage DrawPicture25Refresh(const PreviewSlot &organ);
QImage BitManipulationRefresh(const PreviewSlot &organ, const OrganDisplay &display);

} // namespace atelion::preview
