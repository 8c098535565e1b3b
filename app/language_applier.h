#pragma once

#include "model/language_file.h"

#include <QString>

#include <filesystem>
#include <vector>

class QObject;

// Applies a language file to the live windows: each key is a path of objectNames from a
// window down to a text property ("MainFrm.FileNewItem.Caption").
namespace atelion {

// The windows are found by objectName among the application's top-level widgets. The first
// bad line ends the application with a LanguageError naming the line; the lines before it
// stay applied.
void applyLanguageLines(const std::vector<LanguageLine> &lines);
void applyLanguageFile(const std::filesystem::path &file);

// Windows that are made on first use: until they exist, the lines that name them are skipped
// (applyLanguageFile again once such a window is made).
void deferWindow(const QString &objectName);

// The current value of the text a key names (a list as its lines joined with "\n" pieces).
// Throws LanguageError like applying does.
QString languageValue(const QString &key);

} // namespace atelion
