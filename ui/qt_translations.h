#pragma once

#include "model/message.h"

// Qt's own texts (standard buttons, the file, colour and message dialogs) in the interface
// language: the system's Qt translations are installed for Chinese and removed for English.
namespace atelion {

// Without the translation files (package qt6-translations-l10n) Qt keeps its English texts.
void useQtTranslations(Language language);

} // namespace atelion
