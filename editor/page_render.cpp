/*
 * Draws a page without an editor window. It validates the page, paints its background, and then
 * draws each occupied slot in ascending order, so later slots lie over earlier ones. Each organ's
 * position follows the same repairs establishedGeometry makes for the editor.
 */
#include "editor/page_render.h"

#include "editor/organ_paint.h"
#include "editor/organ_render_constants.h"
#include "editor/page_background.h"
#include "editor/structure_page.h"
#include "model/page_store.h"

#include <QPainter>

#include <string>

namespace atelion {

QRect establishedGeometry(const PageStore &store, int page, int slot, Size pageSize)
{
    // Only values above the limit are replaced. Negative positions pass through unchanged.
    const auto repaired = [](int stored, int limit, int beyond) {
        return stored > limit ? beyond : stored;
    };
    // The size is clamped to the page first, then a 0 is replaced. Example: stored width 1000 on
    // an 800-wide page gives 800, and a stored 0 gives kEmptySideReplacement.
    const auto side = [&](int stored, int limit) {
        const int s = repaired(stored, limit, limit);
        return s == 0 ? preview::kEmptySideReplacement : s;
    };
    constexpr int kRepairedPosition = TStructureP::kCanvasOffset + 1;
    return QRect(repaired(store.get(page, col::OrganLeft, slot), pageSize.width, kRepairedPosition),
                 repaired(store.get(page, col::OrganTop, slot), pageSize.height, kRepairedPosition),
                 side(store.get(page, col::OrganWidth, slot), pageSize.width),
                 side(store.get(page, col::OrganHeight, slot), pageSize.height));
}

QImage renderPage(const PageStore &store, int page, const PageRenderOptions &options,
                  const PictureLibrary *pictures)
{
    const std::string number = std::to_string(page);
    // Errors carry both a Chinese and an English message. The runtime_error text is the English
    // one.
    if (page < 1 || page > kMaxPage || !store.IsPageUsed(page)) {
        throw PageRenderError(
            {"画面 " + number + " 未使用 ！", "Page " + number + " is not in use."});
    }
    const Size size = store.PageSize(page);
    if (size.width <= 0 || size.height <= 0 || size.width > TStructureP::kMaxPageSide ||
        size.height > TStructureP::kMaxPageSide) {
        throw PageRenderError({"画面 " + number + " 的尺寸超出范围 ！",
                               "The size of page " + number + " is out of range."});
    }
    const QColor background =
        pageBackgroundColour(store.pageAttr(page, attr::Background),
                             options.windowColour.value_or(preview::systemWindowColour()));
    QImage canvas = paintPageBackground(QSize(size.width, size.height), background, options.grid);
    QPainter painter(&canvas);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (store.organType(page, slot) == 0) {
            continue;
        }
        // A per-slot callback takes precedence over the shared display. A nullopt from it omits
        // that organ.
        const std::optional<OrganDisplay> display =
            options.organDisplay ? options.organDisplay(slot) : options.display;
        if (!display) {
            continue;
        }
        const QRect at = establishedGeometry(store, page, slot, size);
        const QImage organ = renderOrgan(store, page, slot, at.size(), *display, pictures);
        if (!organ.isNull()) {
            // The geometry is in window coordinates, where the canvas sits kCanvasOffset in from
            // the corner. Subtracting the offset converts it to canvas pixels.
            painter.drawImage(at.topLeft() -
                                  QPoint(TStructureP::kCanvasOffset, TStructureP::kCanvasOffset),
                              organ);
        }
    }
    return canvas;
}

} // namespace atelion
