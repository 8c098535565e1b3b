#pragma once

// The main window's side of the clock macro editor and the picture library window: both need a
// saved project, since the macro and the pictures live in databases beside the project file.
// The windows are made on first use and kept as long as the main window.
namespace atelion {

class TMacroEditFrm;
class TMainFrm;
class TMetaFileFrm;

class ToolWindowCommands
{
public:
    explicit ToolWindowCommands(TMainFrm &frame);
    // Waits for a picture still being stored, while the library it is stored into exists.
    ~ToolWindowCommands();
    ToolWindowCommands(const ToolWindowCommands &) = delete;
    ToolWindowCommands &operator=(const ToolWindowCommands &) = delete;

    // Clock 宏 (F11, "编写 function1 函数", the "Clock宏" node): an untitled project is saved
    // first instead; otherwise the editor shows the saved program, not modal.
    void MacroEditor();
    // The picture library window, modal; refused like the macro editor for an untitled project.
    void PictureLibraryWindow();
    // The same window as the picture organ dialog's chooser: opens on `chosen` and returns the
    // number chosen when it closes (`chosen` unchanged when refused or cancelled).
    long long choosePicture(long long chosen);

    // Before the program ends: the macro editor asks about unsaved lines. False when it stays
    // open.
    bool closeWindows();

    TMacroEditFrm *macroEditor() const { return m_macro; }
    TMetaFileFrm *pictureWindow();

private:
    // True when the project has a file; otherwise says so and starts Save.
    bool requireSavedProject();
    // The library follows the project file; attaches it when it is not attached to this one.
    bool attachPictures();

    TMainFrm &m_frame;
    TMacroEditFrm *m_macro = nullptr;
    TMetaFileFrm *m_pictures = nullptr;
};

} // namespace atelion
