/*
 * Carries out the main window's commands that compile the project and pass the result on, plus
 * printing, picture export, help and the about box. The constructor binds each action name to a
 * method. The download, firmware and about windows are built lazily by their getters, as is the
 * compile check window. Every compiling command goes through checkAndCompile: the compile check,
 * an existing initial page and a saved project, then compileImage. compileImage compiles a copy of
 * the page store, writes what the compiler changed back without an undo step, and writes the image
 * to TempDir. Programs are started and folders opened only through m_desktop, and the printer is
 * created once and reused.
 */
#include "app/application_commands.h"

#include "app/about_box.h"
#include "app/compile_check_window.h"
#include "app/file_commands.h"
#include "app/language_applier.h"
#include "app/main_window.h"
#include "app/online_sim_dialog.h"
#include "app/page_commands.h"
#include "app/page_printout.h"
#include "app/parameter_commands.h"
#include "app/view_commands.h"
#include "comm/ui/download_form.h"
#include "comm/ui/firmware_form.h"
#include "compiler/build_nx_data.h"
#include "compiler/compile_check.h"
#include "compiler/initial_page.h"
#include "editor/structure_page.h"
#include "model/project_file.h"
#include "organs/device_help.h"
#include "platform/file_io.h"
#include "platform/temp_dir.h"
#include "ui/help_window.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"
#include "ui/wait_cursor.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace atelion {
namespace {

// File in TempDir that the simulator is started on; each successful compile rewrites it.
constexpr const char *kImageFileName = "QV.bin";
// Looked up beside the editor by besideProgram, which tries the name both with and without ".exe".
constexpr const char *kSimulatorName = "atelion-sim";
constexpr const char *kUpdaterName = "NXUpdate.exe";
// The image's name inside an update package folder, beside the copied updater.
constexpr const char *kPackageImageName = "Dat.bin";
// Appended to the status text after a compile for simulation or an update package.
constexpr const char *kCompiledMark = "\u3000\u221A";

std::filesystem::path toPath(const QString &s)
{
    return std::filesystem::path(s.toStdString());
}

QString fromPath(const std::filesystem::path &p)
{
    return QString::fromStdString(p.string());
}

// One mark however often the user compiles: the status text is not a log.
QString withCompiledMark(const QString &status)
{
    const QString mark = QString::fromUtf8(kCompiledMark);
    // "Ready" becomes "Ready" plus the mark; a second call returns that text unchanged, because it
    // already ends with the mark.
    return status.endsWith(mark) ? status : status + mark;
}

} // namespace

ApplicationCommands::ApplicationCommands(TMainFrm &frame) : m_frame(frame)
{
    // Default services forward to Qt; desktop() lets them be replaced.
    m_desktop.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    m_desktop.startProgram = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    // Each action name must match an action of the frame; the command runs whenever that action is
    // triggered.
    frame.bind("DownloadItem", [this] { Download(); });
    frame.bind("OfflineSimItem", [this] { Simulation(); });
    frame.bind("OnlineSimItem", [this] { OnlineSimulation(); });
    frame.bind("UpdatePackItem", [this] { UpdatePackage(); });
    frame.bind("FirmwareItem", [this] { FirmwareUpgrade(); });
    frame.bind("HelpTopicsItem", [this] { HelpTopics(); });
    frame.bind("FilePrintItem", [this] { Print(); });
    frame.bind("FilePrintSetupItem", [this] { PrinterSetup(); });
    frame.bind("FileExportItem", [this] { ExportPicture(); });
    frame.bind("AboutItem", [this] { About(); });
    // The three windows the getters below build on first use.
    for (const char *window : {"DownloadForm", "FirmwareFrm", "AboutBox"}) {
        deferWindow(QString::fromLatin1(window));
    }
}

ApplicationCommands::~ApplicationCommands() = default;

TDownloadForm *ApplicationCommands::downloadForm()
{
    // The frame becomes the Qt parent and owner, and the view's translateNewWindow step runs right
    // after creation; the same form is then reused on every later call. firmwareForm and aboutBox
    // follow the same pattern.
    if (!m_download) {
        m_download = new TDownloadForm(&m_frame);
        m_frame.view().translateNewWindow();
    }
    return m_download;
}

TFirmwareFrm *ApplicationCommands::firmwareForm()
{
    if (!m_firmware) {
        m_firmware = new TFirmwareFrm(&m_frame);
        m_frame.view().translateNewWindow();
    }
    return m_firmware;
}

TAboutBox *ApplicationCommands::aboutBox()
{
    if (!m_about) {
        m_about = new TAboutBox(&m_frame);
        m_frame.view().translateNewWindow();
    }
    return m_about;
}

// Made at the first check: most sessions never show it, and it is costly to build at start.
TCompileCheckFrm *ApplicationCommands::compileCheckWindow()
{
    if (!m_check) {
        m_check = new TCompileCheckFrm(&m_frame);
        // Docked at the bottom and hidden at once; only showResult in StartCheck decides whether
        // it appears.
        m_frame.addDockWidget(Qt::BottomDockWidgetArea, m_check);
        m_check->hide();
        // A chosen hint goes to status field 0; a chosen organ is shown through the pages' lookup
        // for that caption and slot.
        QObject::connect(m_check, &TCompileCheckFrm::hintChosen, &m_frame,
                         [this](const QString &hint) { m_frame.setStatusText(0, hint); });
        QObject::connect(m_check, &TCompileCheckFrm::organChosen, &m_frame,
                         [this](const QString &caption, int slot) {
                             m_frame.pages().LookupFrmShow(caption, slot);
                         });
    }
    return m_check;
}

void ApplicationCommands::retranslate()
{
    // Only windows that already exist are retranslated; the ones not yet built are translated when
    // their getters create them.
    if (m_check) {
        m_check->retranslate();
    }
    if (THelpWindow *help = existingHelpWindow()) {
        help->retranslate();
    }
}

// Key and LED registers above the protocol's range are lowered in one settings scope; the
// organs are checked against the device lists of the current protocols.
bool ApplicationCommands::StartCheck()
{
    // Declared outside the block so that the settings edit has ended before any message or window
    // appears; the edit is committed only when the check changed something.
    CheckResult result;
    {
        SettingsEdit edit = m_frame.project().editSettings();
        result = atelion::StartCheck(edit.store(), m_frame.params().deviceLists());
        if (edit.changed()) {
            edit.commit();
        }
    }
    // A clamp is reported as an error, and then the parameters' KeyLedSettings command is run.
    if (result.registersClamped) {
        showMessage(&m_frame, uiText(result.clampMessage()), MessageIcon::Error);
        m_frame.params().KeyLedSettings();
    }
    TCompileCheckFrm *check = compileCheckWindow();
    check->showResult(result);
    if (!result.ok()) {
        showMessage(&m_frame, uiText(result.summary()), MessageIcon::Error);
    }
    // The verdict is the window's visibility after showResult, not result.ok(); the caller goes on
    // only when the window stayed hidden.
    return check->isHidden();
}

std::optional<std::vector<std::uint8_t>> ApplicationCommands::checkAndCompile()
{
    if (!StartCheck()) {
        return std::nullopt;
    }
    const PageStore &store = m_frame.store();
    // Without the initial page nothing is compiled: the message names the page that is set, and
    // the work parameters are opened.
    if (!initialPageExists(store)) {
        showMessage(&m_frame, uiText(missingInitialPageMessage(initialPage(store))));
        m_frame.params().WorkParameters();
        return std::nullopt;
    }
    // An untitled project is never compiled: the save command starts, and the user has to run the
    // compiling command again afterwards.
    if (m_frame.projectFileName() == QString::fromLatin1(kUntitledProjectName)) {
        showMessage(&m_frame, uiText(" 请先保存此新工程 ！", " Please save this new project ！"));
        m_frame.files().FileSave();
        return std::nullopt;
    }
    return compileImage();
}

// The compiler writes defaults back into some organs (lamps): it works on a copy, and what it
// changed reaches the project through the project editor, without an undo step.
std::optional<std::vector<std::uint8_t>> ApplicationCommands::compileImage()
{
    // The compiler's scratch store; the project's own store stays untouched until
    // writeBackCompilerChanges.
    auto copy = std::make_unique<PageStore>();
    std::ranges::copy(m_frame.store().bytes(), copy->bytes().begin());
    ImageBytes image;
    const BuildResult result = compileDeviceImage(*copy, toPath(m_frame.projectFileName()), image);
    // Runs before result.ok is looked at, so changes made by a failed compile reach the project as
    // well.
    writeBackCompilerChanges(*copy);
    // One message per warning, whether the compile succeeds or not.
    for (const Message &warning : result.warnings) {
        showMessage(&m_frame, uiText(warning));
    }
    if (!result.ok) {
        reportCompileFailure(result);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(image.begin(), image.end());
    // The simulator reads the file; the download and the package use the bytes compiled here,
    // so another instance writing the same file later cannot change what is sent.
    try {
        // A failure here stops the command even though the compile succeeded, and the error text
        // goes on a second line.
        writeFileAtomic(TempDir() / kImageFileName, bytes);
    } catch (const std::exception &e) {
        showMessage(&m_frame, uiText(compilerFailedMessage()) + QLatin1Char('\n') +
                                  QString::fromStdString(e.what()));
        return std::nullopt;
    }
    return bytes;
}

// The compiler's own reason first (the size limit under its own title), then the command's
// "compile failed", so that the user knows nothing was sent or packed.
void ApplicationCommands::reportCompileFailure(const BuildResult &result)
{
    const Message failed = compilerFailedMessage();
    // Over the size limit, the compiler's message appears as a warning under the build title.
    // Otherwise it appears only if it is not empty and its Chinese text differs from the generic
    // one, so the same text is never shown twice. The generic "compile failed" always follows,
    // with any detail on a new line.
    if (result.overSizeLimit) {
        showMessage(&m_frame, uiText(result.message), MessageIcon::Warning, MessageButtons::Ok,
                    QString::fromLatin1(kBuildTitle));
    } else if (!result.message.empty() && result.message.zh != failed.zh) {
        showMessage(&m_frame, uiText(result.message));
    }
    QString text = uiText(failed);
    if (!result.detail.empty()) {
        text += QLatin1Char('\n') + QString::fromStdString(result.detail);
    }
    showMessage(&m_frame, text);
}

void ApplicationCommands::writeBackCompilerChanges(const PageStore &compiled)
{
    const PageStore &store = m_frame.store();
    // Compares pages 1 to kMaxPage one record at a time. Only a page that differs gets its own
    // PageEdit, committed as an organ change with UndoStep::Skip. The memcmp relies on both
    // stores' records having the same size.
    for (int page = 1; page <= kMaxPage; ++page) {
        const auto before = store.record(page);
        const auto after = compiled.record(page);
        if (std::memcmp(before.data(), after.data(), before.size()) != 0) {
            PageEdit edit = m_frame.project().editPage(page);
            std::ranges::copy(after, edit.store().record(page).begin());
            edit.commit(page_change::Organs, UndoStep::Skip);
        }
    }
}

void ApplicationCommands::Download()
{
    std::optional<std::vector<std::uint8_t>> image = checkAndCompile();
    if (!image) {
        return;
    }
    m_frame.setStatusText(0, uiText("编译成功!", "Compiler Succeed!"));
    TDownloadForm *form = downloadForm();
    // The bytes are moved into the form, which is reused from one download to the next.
    form->setImage(std::move(*image));
    form->setComPort(m_frame.config().comPort);
    runDialog(*form);
}

void ApplicationCommands::Simulation()
{
    startSimulator(false);
}

void ApplicationCommands::OnlineSimulation()
{
    startSimulator(true);
}

void ApplicationCommands::startSimulator(bool online)
{
    // The device settings are loaded from the config and written back only when the dialog is
    // accepted.
    if (online) {
        // The device first: a cancelled choice compiles nothing.
        OnlineSimDialog device(&m_frame);
        device.load(m_frame.config());
        if (runDialog(device) != QDialog::Accepted) {
            return;
        }
        device.store(m_frame.config());
    }
    std::optional<std::vector<std::uint8_t>> image;
    {
        // The wait cursor covers the check and the compile only, and it is back to normal before
        // the simulator is started.
        WaitCursor wait;
        image = checkAndCompile();
    }
    if (!image) {
        return;
    }
    // The mark is added to whatever status field 0 holds after the compile.
    m_frame.setStatusText(0, withCompiledMark(m_frame.statusText(0)));
    const QString simulator = besideProgram(QString::fromLatin1(kSimulatorName));
    // When no simulator is found, the command ends here without a message; the image stays in
    // TempDir.
    if (!simulator.isEmpty()) {
        // The image path, then "--lang en" or "--lang zh" from the UI language; the online case
        // adds the arguments from the configured device.
        QStringList arguments{fromPath(TempDir() / kImageFileName), QStringLiteral("--lang"),
                              uiLanguage() == Language::English ? QStringLiteral("en") : QStringLiteral("zh")};
        if (online) {
            arguments << onlineSimArguments(m_frame.config());
        }
        m_desktop.startProgram(simulator, arguments);
    }
}

void ApplicationCommands::UpdatePackage()
{
    std::optional<std::vector<std::uint8_t>> image = checkAndCompile();
    if (!image) {
        return;
    }
    m_frame.setStatusText(0, withCompiledMark(m_frame.statusText(0)));
    const QString updater = besideProgram(QString::fromLatin1(kUpdaterName));
    // The message gives the path of the image that was compiled, so the user still has the result.
    if (updater.isEmpty()) {
        // A package without its updater cannot be installed by the customer: say so rather
        // than hand out a folder that looks complete.
        showMessage(&m_frame, uiText("本程序不含更新程序 NXUpdate.exe，无法生成客户更新包。\n"
                                     "编译好的下载文件: ",
                                     "This build does not include the updater program "
                                     "NXUpdate.exe, so no customer update package can be made.\n"
                                     "The compiled download image: ") +
                                  fromPath(TempDir() / kImageFileName));
        return;
    }
    FileDialogRequest request;
    request.save = true;
    request.title = uiText("保存项目文件", "Save project file");
    request.filter = QStringLiteral("Dat文件 (*.Dat);;All Files (*.*)");
    // Drops the last four characters of the project file name, e.g. "/work/demo.abc" becomes
    // "/work/demo".
    request.proposed = m_frame.projectFileName().chopped(4);
    // The name the user picks is used as a folder that will hold the package, not as a file.
    const QString folder = chooseFile(&m_frame, request);
    // An empty name means the dialog was cancelled; a failed write has already been reported
    // inside writeUpdatePackage.
    if (folder.isEmpty() || !writeUpdatePackage(folder, updater, *image)) {
        return;
    }
    // The package is complete either way; only a folder that cannot be opened is reported, and as
    // information only.
    if (!m_desktop.openUrl(QUrl::fromLocalFile(folder))) {
        // The package is written; only the file manager is missing.
        showMessage(&m_frame,
                    uiText("更新包已生成，但无法打开文件夹: 没有可用的文件管理器。\n文件夹: ",
                           "The update package was written, but its folder could not be shown: "
                           "no file manager is available.\nFolder: ") +
                        folder,
                    MessageIcon::Information);
    }
}

// A package that could not be written whole is reported and not shown: a folder holding a
// stale "Dat.bin" would be handed to a customer.
bool ApplicationCommands::writeUpdatePackage(const QString &folder, const QString &updater,
                                             const std::vector<std::uint8_t> &image)
{
    // Shows what failed and, when there is one, the reason on a second line, then returns false so
    // that each failure ends the write.
    const auto refuse = [this](const QString &what, const QString &detail) {
        showMessage(&m_frame, uiText("更新包写入失败: ", "The update package was not written: ") +
                                  what +
                                  (detail.isEmpty() ? QString() : QLatin1Char('\n') + detail));
        return false;
    };
    // Both must hold: the path exists, or could be made, and it is a directory.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        return refuse(folder, QString());
    }
    const QDir dir(folder);
    const QString target = dir.filePath(QString::fromLatin1(kUpdaterName));
    // QFile::copy does not overwrite an existing file, so an updater already in the folder is
    // removed first.
    QFile::remove(target);
    QFile source(updater);
    if (!source.copy(target)) {
        return refuse(target, source.errorString());
    }
    const QString data = dir.filePath(QString::fromLatin1(kPackageImageName));
    try {
        // Written after the updater; when this fails the copied updater stays, but the package is
        // reported as not written.
        writeFileAtomic(toPath(data), image);
    } catch (const std::exception &e) {
        return refuse(data, QString::fromStdString(e.what()));
    }
    return true;
}

// The simulator and the updater sit beside the editor, with or without ".exe".
QString ApplicationCommands::besideProgram(const QString &name) const
{
    // A folder set with setProgramFolder wins over the application's own folder.
    const QDir dir(m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                             : m_programFolder);
    // "NXUpdate.exe" is tried first as "NXUpdate" and then as "NXUpdate.exe"; the first regular
    // file found wins, as an absolute path.
    QString bare = name;
    if (bare.endsWith(QLatin1String(".exe"))) {
        bare.chop(4);
    }
    for (const QString &candidate : {bare, bare + QStringLiteral(".exe")}) {
        const QFileInfo info(dir.filePath(candidate));
        if (info.isFile()) {
            return info.absoluteFilePath();
        }
    }
    // Empty means not found; every caller checks for isEmpty.
    return QString();
}

void ApplicationCommands::FirmwareUpgrade()
{
    TFirmwareFrm *form = firmwareForm();
    // The port is read from the config on each call, so a changed setting reaches the reused form.
    form->setComPort(m_frame.config().comPort);
    runDialog(*form);
}

// In the program's own window: a desktop without a browser showed nothing at all.
void ApplicationCommands::HelpTopics()
{
    const std::filesystem::path index = helpContents();
    // A missing help index is reported with its full path, and no window is opened.
    if (!QFileInfo::exists(fromPath(index))) {
        showMessage(&m_frame, uiText("找不到帮助文件: ", "The help pages were not found: ") +
                                  fromPath(index));
        return;
    }
    helpWindow(&m_frame).showPage(index, index);
}

QImage ApplicationCommands::editorImage()
{
    TStructureP *editor = m_frame.activeEditor();
    if (!editor) {
        return QImage();
    }
    // Clearing the selection before the grab keeps selection marks out of the picture. It also
    // leaves the editor with nothing selected.
    editor->deselectAll();
    return editor->grab().toImage();
}

QPrinter &ApplicationCommands::printer()
{
    if (!m_printer) {
        // High resolution. Created only once, so choices made in the setup dialog stay for later
        // printing.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

// Without an installed printer the page goes to a PDF file beside the project (an untitled
// one: in the home folder), which the print dialog offers as "print to file" anyway.
void ApplicationCommands::preparePrinter()
{
    // With any printer installed, the printer is left exactly as the user set it.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        return;
    }
    const QFileInfo project(m_frame.projectFileName());
    // A project name that is not absolute (an untitled one) puts the PDF in the home folder;
    // "/work/demo.abc" gives "/work/demo.pdf".
    const QDir folder(project.isAbsolute() ? project.absolutePath() : QDir::homePath());
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(folder.filePath(project.completeBaseName() + QStringLiteral(".pdf")));
}

bool ApplicationCommands::printImage(QPrinter &printer, const QImage &image)
{
    // A null image returns false before any painter is started on the printer.
    if (image.isNull()) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const QRect page = painter.viewport();
    // Fits the page and keeps the aspect ratio, drawn from the top-left corner; for example,
    // 800×600 on a 4000×5000 viewport is drawn at 4000×3000.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), size), image);
    // The printed page is finished only when end succeeds, so its result is returned.
    return painter.end();
}

QImage ApplicationCommands::printout()
{
    TStructureP *editor = m_frame.activeEditor();
    if (!editor) {
        return QImage();
    }
    const PageRenderOptions options =
        printoutOptions(m_frame.store(), std::nullopt, m_frame.state().bitDisplayOn);
    try {
        return renderPage(m_frame.store(), editor->pageNumber(), options, m_frame.state().pictures);
    } catch (const PageRenderError &e) {
        showMessage(&m_frame, uiText(e.message));
        return QImage();
    }
}

// The preview first; its print button leads to the print dialog (printers and PDF).
void ApplicationCommands::Print()
{
    const QImage image = printout();
    if (image.isNull()) {
        return;
    }
    preparePrinter();
    QPrintPreviewDialog preview(&printer(), &m_frame);
    // Starts true. Every paint request, for the preview and for the real print, overwrites it, so
    // it holds the result of the last one. The lambda captures locals by reference, which holds
    // because the preview lives only within this function.
    bool printed = true;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&image, &printed](QPrinter *target) {
                         printed = printImage(*target, image);
                     });
    runDialog(preview);
    // One message after the preview closes, whatever number of paints failed.
    if (!printed) {
        showMessage(&m_frame, uiText("打印失败 ！", "Printing failed!"));
    }
}

void ApplicationCommands::PrinterSetup()
{
    preparePrinter();
    QPrintDialog dialog(&printer(), &m_frame);
    runDialog(dialog);
}

void ApplicationCommands::ExportPicture()
{
    TStructureP *editor = m_frame.activeEditor();
    if (!editor) {
        return;
    }
    const QImage image = editorImage();
    FileDialogRequest request;
    request.save = true;
    request.title = uiText("输出图形为BMP格式", "Graphics output format for the BMP");
    request.filter = QStringLiteral("Bitmap file (*.bmp);;All files (*.*)");
    // The proposed name is page attribute 1, converted from GBK, followed by the localized suffix.
    request.proposed =
        fromGbk(m_frame.store().pageAttr(editor->pageNumber(), 1)) + uiText("号画面", "#Window");
    QString path = chooseFile(&m_frame, request);
    if (path.isEmpty()) {
        return;
    }
    // A name without a suffix gets ".bmp"; the format is BMP in every case, whatever suffix was
    // typed.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".bmp");
    }
    if (!image.save(path, "BMP")) {
        showMessage(&m_frame, uiText("图片保存失败: ", "The picture was not saved: ") + path);
    }
}

void ApplicationCommands::About()
{
    runDialog(*aboutBox());
}

} // namespace atelion
