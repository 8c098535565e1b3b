#pragma once

#include "model/message.h"

#include <Qt>

// How the editor looks: toolbars and status bar shown or hidden, toolbar style, grid, font
// optimisation, the bit display state, the interface language and the arrangement of the
// page editors.
namespace atelion {

class TMainFrm;

class ViewCommands
{
public:
    explicit ViewCommands(TMainFrm &frame);

    void setGridShown(bool shown);
    // 位元件表示 OFF / ON: lamps and bit switches drawn in that state.
    void setBitDisplay(bool on);
    void setFontOptimisation(bool on);
    void setLanguage(Language language);
    void tileEditors(Qt::Orientation orientation);
    // A window made after a language file was applied gets that file's texts too.
    void translateNewWindow();
    // The view menu's check marks follow the toolbars' visibility.
    void updateBarCheckMarks();

private:
    void refreshEditors();
    void setToolButtonStyle(Qt::ToolButtonStyle style);
    void bindBarToggle(const char *item, const std::initializer_list<const char *> &bars);
    void retranslateComposedTexts();
    void applyCurrentLanguageFile();

    TMainFrm &m_frame;
    bool m_languageApplied = false;
};

} // namespace atelion
