/*
 * Implements the pictures verb: it looks the action up in kActions, checks the number of
 * positionals against it, connects a PictureLibrary to the project and runs the action.
 * Positionals are the action, then its arguments, then the project last, and run receives only the
 * middle ones. A PictureLibraryError from any action becomes a message on stderr and kExitRefused.
 */
#include "cli/verbs.h"
#include "organs/picture_library.h"
#include "platform/text_codec.h"

#include <charconv>
#include <iostream>

namespace atelion::cli {
namespace {

// Parses a non-negative decimal id. Empty text, trailing characters, a leading plus, overflow or a
// negative value raise UsageError; e.g. "12x" and "-3" are both refused.
long long pictureId(const std::string &text)
{
    long long id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size() || id < 0) {
        throw UsageError("\"" + text + "\" is not a picture number");
    }
    return id;
}

void printList(const PictureLibrary &lib)
{
    for (const ListedPicture &p : lib.list()) {
        std::cout << p.id << "\t" << terminalText(gbkToUtf8(p.fileName)) << "\t";
        // A picture whose details cannot be shown gets the error text in place of its size line,
        // and the listing goes on.
        try {
            std::cout << lib.showPicture(p.id).sizeLine;
        } catch (const PictureLibraryError &e) {
            std::cout << e.message.en;
        }
        std::cout << "\n";
    }
}

// The action's arguments between the action name and the project file.
struct Action
{
    const char *name;
    std::size_t arguments;
    const char *what;
};

// Each action expects arguments + 2 positionals, counting the name and the project; e.g. replace
// expects "replace ID FILE PROJECT.QV3", four in all.
constexpr Action kActions[] = {
    {"list", 0, ""},          {"add", 1, "FILE"},   {"replace", 2, "ID FILE"}, {"delete", 1, "ID"},
    {"export", 2, "ID FILE"}, {"convert", 1, "ID"}, {"compact", 0, ""},
};

int run(PictureLibrary &lib, const std::string &action, const std::vector<std::string> &a)
{
    if (action == "list") {
        printList(lib);
    } else if (action == "add") {
        // The file path is passed as given, and the library returns the new id.
        const long long id = lib.add(a[0]);
        std::cout << "Added picture " << id << "\n";
    } else if (action == "replace") {
        lib.replace(pictureId(a[0]), a[1]);
        // The message echoes the id text as typed, which pictureId has already accepted.
        std::cout << "Replaced picture " << a[0] << "\n";
    } else if (action == "delete") {
        lib.remove(pictureId(a[0]));
        std::cout << "Deleted picture " << a[0] << "\n";
    } else if (action == "export") {
        const std::filesystem::path written = lib.exportPicture(pictureId(a[0]), a[1]);
        std::cout << "Wrote " << written.string() << "\n";
    } else if (action == "convert") {
        const long long id = pictureId(a[0]);
        lib.convert(id);
        std::cout << "Picture " << id << " is now " << gbkToUtf8(lib.row(id)->note) << "\n";
    } else if (action == "compact") {
        lib.compact();
        std::cout << "Compacted " << lib.file().string() << "\n";
    }
    return kExitOk;
}

} // namespace

int runPictures(const std::vector<std::string> &argv)
{
    const Args args(argv, {});
    const std::string &name = args.require(0, "an action");
    const Action *action = nullptr;
    for (const Action &a : kActions) {
        if (name == a.name) {
            action = &a;
        }
    }
    if (action == nullptr) {
        throw UsageError("unknown action \"" + name + "\"");
    }
    const auto &pos = args.positional();
    // A wrong count gives a usage line built from the table entry, e.g. "pictures delete takes ID
    // PROJECT.QV3".
    if (pos.size() != action->arguments + 2) {
        throw UsageError(std::string("pictures ") + action->name + " takes " + action->what +
                         (action->arguments ? " " : "") + "PROJECT.QV3");
    }
    const std::string &project = pos.back();
    std::error_code ec;
    // The project is checked as a regular file before requireProject and before the library
    // connects to it.
    if (!std::filesystem::is_regular_file(project, ec)) {
        std::cerr << "Project file not found: " << project << "\n";
        return kExitRefused;
    }
    requireProject(project);
    PictureLibrary lib;
    lib.ADOConnected(project);
    try {
        // The action name and the trailing project path are stripped, so a[0] is the action's
        // first argument.
        return run(lib, action->name, std::vector<std::string>(pos.begin() + 1, pos.end() - 1));
    } catch (const PictureLibraryError &e) {
        std::cerr << e.message.en << "\n";
        return kExitRefused;
    }
}

} // namespace atelion::cli
