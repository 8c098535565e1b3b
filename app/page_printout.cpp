#include "app/page_printout.h"

#include "model/settings_record.h"

namespace atelion {

PageRenderOptions printoutOptions(const PageStore &store, std::optional<Language> language,
                                  bool bitOn)
{
    PageRenderOptions options;
    const Language shown = language.value_or(
        get(store, settings::PanelLanguage) == 1 ? Language::English : Language::Chinese);
    options.display.language = shown;
    options.display.interfaceLanguage = shown;
    options.display.bitOn = bitOn;
    options.grid.shown = false;
    return options;
}

} // namespace atelion
