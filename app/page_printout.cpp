/*
 * Builds the render options for a printed or rendered page. The language is the one asked for, or
 * else the project's panel language, and it is used for both display and interface text. bitOn
 * passes through unchanged, and the grid is hidden.
 */
#include "app/page_printout.h"

#include "model/panel_text_language.h"

namespace atelion {

PageRenderOptions printoutOptions(const PageStore &store, std::optional<Language> language,
                                  bool bitOn)
{
    PageRenderOptions options;
    const Language shown = language.value_or(panelTextLanguage(store));
    options.display.language = shown;
    options.display.interfaceLanguage = shown;
    options.display.bitOn = bitOn;
    options.grid.shown = false;
    return options;
}

} // namespace atelion
