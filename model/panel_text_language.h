#pragma once

#include "model/message.h"
#include "model/settings_record.h"

namespace atelion {

// Which of an organ's two texts the panel shows: language two when the project's language
// selection is 1, language one otherwise. Previews follow it, not the interface language.
inline Language panelTextLanguage(const PageStore &store)
{
    return get(store, settings::PanelLanguage) == 1 ? Language::English : Language::Chinese;
}

} // namespace atelion
