/*
 * Opens the macro editor and the picture library window for the main window, and only after
 * checking that the project is open and saved. Both windows are made on first use, passed the
 * frame, and given the current language texts through translateNewWindow. Before either picture
 * path shows its window, the picture library is attached to the project's picture database. The
 * frame's shared picture pointer is set or cleared as the library is attached or taken up by a
 * worker. closeWindows lets other commands close the macro editor first; it returns false when the
 * editor stays open.
 */
#include "app/tool_window_commands.h"

#include "app/external_programs.h"
#include "app/file_commands.h"
#include "app/language_applier.h"
#include "app/image_size_meter.h"
#include "app/main_window.h"
#include "app/parameter_commands.h"
#include "app/view_commands.h"
#include "macro/ui/macro_edit_window.h"
#include "model/project_file.h"
#include "organs/ui/picture_library_window.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"

namespace atelion {
namespace {

std::filesystem::path projectPath(const TMainFrm &frame)
{
    return std::filesystem::path(frame.projectFileName().toStdString());
}

} // namespace

ToolWindowCommands::ToolWindowCommands(TMainFrm &frame) : m_frame(frame)
{
    // The menu item and the Function1 button open the same editor.
    frame.bind("MacroItem", [this] { MacroEditor(); });
    frame.bind("Function1Button", [this] { MacroEditor(); });
    frame.bind("PictureLibraryItem", [this] { PictureLibraryWindow(); });
    for (const char *window : {"MacroEditFrm", "MetaFileFrm"}) {
        deferWindow(QString::fromLatin1(window));
    }
}

ToolWindowCommands::~ToolWindowCommands()
{
    delete m_pictures;
}

bool ToolWindowCommands::requireSavedProject()
{
    // An open project with an empty file name is refused with no message.
    if (!m_frame.projectOpen() || m_frame.projectFileName().isEmpty()) {
        return false; // no project: the databases would have no place
    }
    // Any name other than the untitled placeholder counts as saved.
    if (m_frame.projectFileName() != QString::fromLatin1(kUntitledProjectName)) {
        return true;
    }
    showMessage(&m_frame, uiText(" 请先保存此新工程 ！", " Please save this new project ！"));
    // Save is started, but the command returns false either way, so the user runs the command
    // again after saving.
    m_frame.files().FileSave();
    return false;
}

void ToolWindowCommands::MacroEditor()
{
    if (!requireSavedProject()) {
        return;
    }
    const std::filesystem::path project = projectPath(m_frame);
    if (!m_macro) {
        // Made once and then reused; later calls only load it again.
        m_macro = new TMacroEditFrm(&m_frame);
        m_frame.view().translateNewWindow();
    }
    // A window still open on this project keeps its unsaved lines; another project's window
    // is closed first, with its question.
    if (m_macro->isVisible() && m_macro->project() == project) {
        m_macro->raise();
        m_macro->activateWindow();
        return;
    }
    // If the window shows another project and close() is refused, the editor stays on that project
    // and nothing is loaded.
    if (m_macro->isVisible() && !m_macro->close()) {
        return;
    }
    // The register kind comes from link1 of the device lists, and the window is shown only when
    // load succeeds.
    if (m_macro->load(project, macroRegisterKind(m_frame.params().deviceLists().link1))) {
        m_macro->show();
        m_macro->raise();
    }
}

bool ToolWindowCommands::closeWindows()
{
    // True when there is no editor, when it is hidden, or when close() accepts.
    return !m_macro || !m_macro->isVisible() || m_macro->close();
}

TMetaFileFrm *ToolWindowCommands::pictureWindow()
{
    if (!m_pictures) {
        m_pictures = new TMetaFileFrm(m_frame.pictures(), &m_frame);
        m_pictures->startPaint = [this] { startPaintProgram(m_pictures); };
        QObject::connect(m_pictures, &TMetaFileFrm::libraryChanged, m_frame.sizeMeter(),
                         &ImageSizeMeter::libraryChanged);
        // While a worker stores a picture the page editors leave the library alone.
        QObject::connect(m_pictures, &TMetaFileFrm::libraryInUse, &m_frame, [this](bool inUse) {
            PictureLibrary &library = m_frame.pictures();
            // state().pictures is null while a worker uses the library or while the library is
            // closed, so page editors cannot reach it then.
            m_frame.state().pictures = inUse || !library.isOpen() ? nullptr : &library;
        });
        m_frame.view().translateNewWindow();
    }
    return m_pictures;
}

bool ToolWindowCommands::attachPictures()
{
    PictureLibrary &library = m_frame.pictures();
    const std::filesystem::path project = projectPath(m_frame);
    // A library already open on this project's picture database is kept; one open on another file
    // is connected anew below.
    if (library.isOpen() && library.file() == pictureDbPathFor(project)) {
        return true;
    }
    try {
        library.ADOConnected(project);
        m_frame.state().pictures = &library;
        return true;
    } catch (const std::exception &e) {
        // On failure the library is closed before the message is shown, and false keeps the window
        // from opening.
        library.close();
        showMessage(&m_frame, uiText("图形库无法打开: ", "The picture library cannot be opened: ") +
                                  QString::fromUtf8(e.what()));
        return false;
    }
}

void ToolWindowCommands::PictureLibraryWindow()
{
    if (!requireSavedProject() || !attachPictures()) {
        return;
    }
    runDialog(*pictureWindow());
}

long long ToolWindowCommands::choosePicture(long long chosen)
{
    if (!requireSavedProject() || !attachPictures()) {
        return chosen;
    }
    TMetaFileFrm *window = pictureWindow();
    // The window opens on `chosen`, and what it holds after runDialog is returned.
    window->setChosenPicture(chosen);
    runDialog(*window);
    return window->chosenPicture();
}

} // namespace atelion
