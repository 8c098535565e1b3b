#include "editor/organ_render.h"

#include "editor/page_background.h"
#include "model/page_store.h"
#include "model/project_editor.h"

#include <QPainter>

namespace atelion {

// Until the family drawings exist every organ shows as its back colour inside a plain frame.
QImage renderOrgan(const PageStore &store, int page, int slot, const OrganDisplay &,
                   const PictureLibrary *)
{
    const int width = store.get(page, col::OrganWidth, slot);
    const int height = store.get(page, col::OrganHeight, slot);
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(colourFromStore(store.get(page, col::OrganBackCol, slot)));
    QPainter painter(&image);
    painter.setPen(colourFromStore(store.get(page, col::OrganFrontCol, slot)));
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    return image;
}

void preparePreview(ProjectEditor &, int, int)
{
}

} // namespace atelion
