/*
 * Runs the verbs that need no window. `--help` prints the usage text. `--render` parses its own
 * arguments into a RenderRequest, opens the project and its optional picture library, draws one
 * page with renderPage and writes it as a PNG file. Every refusal travels as an exception up to
 * runRender, which prints it on stderr and returns 1. The order of steps matters. Arguments are
 * parsed before the offscreen QGuiApplication exists. The output name is checked against the
 * project's own files before the project is opened or anything is written.
 */
#include "app/command_line.h"

#include "editor/page_render.h"
#include "macro/macro_table.h"
#include "model/panel_text_language.h"
#include "model/project_file.h"
#include "model/settings_record.h"
#include "organs/picture_library.h"
#include "platform/file_io.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace atelion {
namespace {

// The two exit codes the usage text promises.
constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;

// Printed both for a bare `--help` or `-h` and for `--help` given after `--render`.
constexpr const char *kUsage =
    "Usage: atelion [PROJECT.QV3]\n"
    "       atelion --render PROJECT.QV3 --page N -o PAGE.png [--lang zh|en] [--on]\n"
    "\n"
    "Without a verb the editor starts, on PROJECT.QV3 when one is named.\n"
    "\n"
    "  --render    write page N of the project as the page editor shows it (page size,\n"
    "              background, every organ in slot order) to a PNG file; needs no display\n"
    "  --page N    the page to draw (1..240, a page in use)\n"
    "  -o FILE     the PNG file to write\n"
    "  --lang      which texts the organs show: zh the first language, en the second\n"
    "              (default: the project's own choice)\n"
    "  --on        lamps and bit switches in their ON state (default OFF)\n"
    "  --help      this text\n"
    "\n"
    "Exit codes: 0 written, 1 refused (the reason on stderr).\n";

// Carries a message for the user. runRender catches it together with every other std::exception,
// so the distinct type only marks where a message is written for the user.
struct Refused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// `page` stays 0 until parsed, and an empty `language` means the project's own choice is used.
struct RenderRequest
{
    std::filesystem::path project;
    std::filesystem::path output;
    int page = 0;
    std::optional<Language> language;
    bool on = false;
    bool help = false;
};

// from_chars must consume the whole text. "12a" stops before the 'a' and is refused. "0", a number
// above kMaxPage, and a number too large for int (out-of-range error) are refused too.
int parsePage(const std::string &text)
{
    int page = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, page);
    if (error != std::errc() || stop != end || page < 1 || page > kMaxPage) {
        throw Refused("--page takes a page number 1.." + std::to_string(kMaxPage) + ", not \"" +
                      text + "\"");
    }
    return page;
}

// Case-sensitive, exact match: "EN" is refused.
Language parseLanguage(const std::string &text)
{
    if (text == "zh") {
        return Language::Chinese;
    }
    if (text == "en") {
        return Language::English;
    }
    throw Refused("--lang takes zh or en, not \"" + text + "\"");
}

// `args` excludes the program name and the verb. The `value` lambda advances `i`, so an option's
// value is never taken as the project name. A repeated option keeps its last value. A lone "-"
// counts as positional because of the size check. Unknown options and a bad `--lang` throw inside
// the loop, so "--help --bogus" is refused, not answered.
RenderRequest parseRender(const std::vector<std::string> &args)
{
    RenderRequest r;
    std::vector<std::string> positional;
    std::optional<std::string> page;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const auto value = [&]() -> const std::string & {
            if (i + 1 >= args.size()) {
                throw Refused(a + " needs a value");
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            r.help = true;
        } else if (a == "--page") {
            page = value();
        } else if (a == "-o" || a == "--output") {
            r.output = value();
        } else if (a == "--lang") {
            r.language = parseLanguage(value());
        } else if (a == "--on") {
            r.on = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw Refused("unknown option \"" + a + "\"");
        } else {
            positional.push_back(a);
        }
    }
    // Help skips the checks for the project, page and output, so `--render --help` alone prints
    // the usage.
    if (r.help) {
        return r;
    }
    if (positional.size() != 1) {
        throw Refused("name one project file (PROJECT.QV3)");
    }
    if (!page) {
        throw Refused("--page N is missing");
    }
    if (r.output.empty()) {
        throw Refused("-o PAGE.png is missing");
    }
    r.project = positional.front();
    // The page is kept as text until here, so its range is checked only once help has been ruled
    // out.
    r.page = parsePage(*page);
    return r;
}

// Turns every CR in a message into LF, e.g. "a\rb" becomes "a\nb", so each line of a message
// starts on its own line in the terminal.
std::string terminalText(std::string text)
{
    for (char &c : text) {
        if (c == '\r') {
            c = '\n';
        }
    }
    return text;
}

// Refuses an output that names the project file, its macro database or its picture database.
// sameFile catches files that already exist. The weakly_canonical comparison also catches a path
// spelled differently, and it counts only when both conversions succeeded.
void refuseProjectFiles(const RenderRequest &r)
{
    requireOutputName(r.output);
    for (const std::filesystem::path &own :
         {r.project, macroDbPathFor(r.project), pictureDbPathFor(r.project)}) {
        std::error_code ec1;
        std::error_code ec2;
        const bool sameName = std::filesystem::weakly_canonical(r.output, ec1) ==
                              std::filesystem::weakly_canonical(own, ec2);
        if (sameFile(r.output, own) || (!ec1 && !ec2 && sameName)) {
            throw Refused(r.output.string() + " is the project file or one of its databases");
        }
    }
}

// The project's library when it has one; a render never creates or takes over library files.
std::optional<PictureLibrary> openPictures(const std::filesystem::path &project)
{
    std::error_code ec;
    // Without an existing library file the render goes on without one, and no file is created.
    if (!std::filesystem::is_regular_file(pictureDbPathFor(project), ec)) {
        return std::nullopt;
    }
    // A library that fails to connect is reported but does not refuse the render: pictures then
    // draw as placeholders.
    try {
        std::optional<PictureLibrary> library(std::in_place);
        library->ADOConnected(project);
        return library;
    } catch (const std::exception &e) {
        std::cerr << "atelion --render: the picture library is not used (" << e.what()
                  << "); pictures show their placeholder\n";
        return std::nullopt;
    }
}

// Encodes into memory, so the output file is touched only after encoding has succeeded.
QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw Refused("the page could not be encoded as PNG");
    }
    return png;
}

// The project's existence and the output name are checked before openProject, so a refused request
// has opened and written nothing.
void render(const RenderRequest &r)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(r.project, ec)) {
        throw Refused(r.project.string() + ": no such project file");
    }
    refuseProjectFiles(r);
    PageStore store;
    const OpenResult opened = openProject(store, r.project);
    if (!opened.outcome.ok) {
        throw Refused("cannot open " + r.project.string() + ": " + opened.outcome.detail);
    }
    const std::optional<PictureLibrary> pictures = openPictures(r.project);
    PageRenderOptions options;
    // `--lang` wins; otherwise the project's own panel text language is used. The same value
    // drives both the organ texts and the interface texts of the drawing.
    const Language language = r.language.value_or(panelTextLanguage(store));
    options.display.language = language;
    options.display.interfaceLanguage = language;
    options.display.bitOn = r.on;
    // Dots of the grid depend on each user's preferences: a page drawn for others leaves them out.
    options.grid.shown = false;
    try {
        const QByteArray png =
            pngOf(renderPage(store, r.page, options, pictures ? &*pictures : nullptr));
        // The whole PNG goes through writeFileAtomic in one call.
        writeFileAtomic(r.output, std::span(reinterpret_cast<const std::uint8_t *>(png.data()),
                                            static_cast<std::size_t>(png.size())));
    } catch (const PageRenderError &e) {
        throw Refused(e.message.en);
    }
}

// argv + 2 skips the program name and "--render"; runCommandLineVerb only calls this when argv[1]
// is the verb.
int runRender(int argc, char **argv)
{
    try {
        const RenderRequest request = parseRender(std::vector<std::string>(argv + 2, argv + argc));
        if (request.help) {
            std::cout << kUsage;
            return kExitOk;
        }
        // Drawing needs a GUI application, never a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps a reference to the argument count, so `qtArgc` must outlive `app`;
        // both end with this scope.
        int qtArgc = 1; // the verb's own arguments are not Qt's
        QGuiApplication app(qtArgc, argv);
        render(request);
        return kExitOk;
    } catch (const std::exception &e) {
        std::cerr << "atelion --render: " << terminalText(e.what()) << "\n";
        return kExitRefused;
    }
}

bool isHelp(const char *arg)
{
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

} // namespace

// Only argv[1] is examined, so "atelion file.qv3 --render" starts the editor on that file.
bool isCommandLineVerb(int argc, char **argv)
{
    return argc >= 2 && (std::strcmp(argv[1], "--render") == 0 || isHelp(argv[1]));
}

// Expects isCommandLineVerb to have returned true, so argv[1] exists and is either help or
// --render.
int runCommandLineVerb(int argc, char **argv)
{
    if (isHelp(argv[1])) {
        std::cout << kUsage;
        return kExitOk;
    }
    return runRender(argc, argv);
}

} // namespace atelion
