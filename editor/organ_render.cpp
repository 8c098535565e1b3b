/*
 * Turns one organ slot of a page record into its preview image. Both renderOrgan overloads follow
 * the same path: the stored or given sides are repaired by previewSide, the store, page, slot and
 * sides are packed into a PreviewSlot, and the preview kind in the catalogue row of the slot's
 * organ type picks the family drawing. blankPreview and previewText are the helpers those drawings
 * share. preparePreview is a separate step, run first, that writes the scale, ellipse and line
 * colour repair into the record through a page edit.
 */
#include "editor/organ_render.h"

#include "editor/organ_render_constants.h"
#include "editor/organ_render_families.h"
#include "editor/page_background.h"
#include "model/project_editor.h"
#include "organs/organ_catalogue.h"
#include "ui/ui_text.h"

#include <algorithm>

namespace atelion {

using namespace preview;

namespace preview {

QImage blankPreview(const PreviewSlot &organ, std::uint32_t colour)
{
    QImage image(organ.width, organ.height, QImage::Format_RGB32);
    image.fill(colourFromStore(colour));
    return image;
}

QString previewText(std::string_view gbk)
{
    return fromGbk(gbk);
}

} // namespace preview

namespace {

int previewSide(int stored)
{
    // A stored side of 0 becomes kEmptySideReplacement, and any other value is kept within
    // 1..kMaxPreviewSide, so a side of -3 draws as 1 and one of 5000 as 4096.
    return stored == 0 ? kEmptySideReplacement : std::clamp(stored, 1, kMaxPreviewSide);
}

QImage drawByKind(PreviewKind kind, const PreviewSlot &organ, const OrganDisplay &display,
                  const PictureLibrary *pictures)
{
    switch (kind) {
    case PreviewKind::None:
        break;
    case PreviewKind::TextAndRegister:
        return TextAndRegisterRefresh(organ, display);
    case PreviewKind::Lamp:
        return LampRefresh(organ, display);
    case PreviewKind::Trend:
        return TrendRefresh(organ, display);
    case PreviewKind::Bar:
        return VirgateRefresh(organ, display);
    case PreviewKind::Picture:
        return BmpRefresh(organ, display, pictures);
    case PreviewKind::Rectangle:
        return DrawPicture20Refresh(organ);
    case PreviewKind::ScaleEllipseLine:
        return DrawPicture25Refresh(organ);
    case PreviewKind::BitSwitch:
        return BitManipulationRefresh(organ, display);
    }
    // PreviewKind::None, and any value outside the listed kinds, reaches this return and gives the
    // null image that marks a slot with no drawing.
    return {};
}

} // namespace

QImage renderOrgan(const PageStore &store, int page, int slot, const OrganDisplay &display,
                   const PictureLibrary *pictures)
{
    const QSize size(store.get(page, col::OrganWidth, slot),
                     store.get(page, col::OrganHeight, slot));
    return renderOrgan(store, page, slot, size, display, pictures);
}

QImage renderOrgan(const PageStore &store, int page, int slot, QSize size,
                   const OrganDisplay &display, const PictureLibrary *pictures)
{
    const PreviewSlot organ{store, page, slot, previewSide(size.width()),
                            previewSide(size.height())};
    return drawByKind(organRow(store.organType(page, slot)).preview, organ, display, pictures);
}

void preparePreview(ProjectEditor &project, int page, int slot)
{
    // A front colour of 0 would make the key colour white, which the shapes' own pixels may use.
    const PageStore &store = project.store();
    // Only a scale, ellipse or line kind whose front colour is exactly kBlack is rewritten; for
    // any other record no page edit is opened.
    if (organRow(store.organType(page, slot)).preview != PreviewKind::ScaleEllipseLine ||
        store.get(page, col::OrganFrontCol, slot) != kBlack) {
        return;
    }
    PageEdit edit = project.editPage(page);
    edit.store().set(page, col::OrganFrontCol, slot, std::uint32_t{1});
    edit.commit(page_change::Organs, UndoStep::Skip);
}

} // namespace atelion
