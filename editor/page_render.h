#pragma once

#include "editor/editor_state.h"
#include "editor/organ_render.h"
#include "model/message.h"
#include "model/page_store.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <optional>
#include <stdexcept>

// A whole page as its editor window shows it, without a window: the page canvas with its
// background, border and grid, then every organ in slot order. For documentation, reviews and
// tests of whole pages (`atelion --render`).
namespace atelion {

class PictureLibrary;

struct PageRenderOptions
{
    OrganDisplay display;
    GridAttributes grid;
    // The page colour when the page names none; the system window colour when not given.
    std::optional<QColor> windowColour;
    // A running panel's choice per organ (its bit state, live bar and trend); nothing leaves the
    // organ out. Unset: every organ with `display`.
    std::function<std::optional<OrganDisplay>(int slot)> organDisplay;
};

// A page that cannot be drawn: not in use, or a size no editor window takes.
struct PageRenderError : std::runtime_error
{
    explicit PageRenderError(Message m) : std::runtime_error(m.en), message(std::move(m)) {}
    Message message;
};

// Where the editor puts the organ of `slot` on a page of `pageSize` (window coordinates, page
// pixel + 5): its stored geometry with the repairs the editor makes when it opens the page (a
// position beyond the page becomes 6, a size beyond it the page size, a size of 0 becomes 16).
QRect establishedGeometry(const PageStore &store, int page, int slot, Size pageSize);

// The page canvas (page size, as the editor window decides it) with every occupied slot drawn
// at its geometry. Throws PageRenderError.
QImage renderPage(const PageStore &store, int page, const PageRenderOptions &options,
                  const PictureLibrary *pictures);

} // namespace atelion
