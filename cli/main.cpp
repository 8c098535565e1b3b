// atelion-cli: the editor's core for scripts and production lines.
#include "cli/verbs.h"
#include "platform/file_io.h"
#include "platform/version.h"

#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

using namespace atelion::cli;

// argv[1] must equal name exactly. run receives the arguments after the verb, and synopsis serves
// both the full usage and the per-verb help.
struct Verb
{
    const char *name;
    const char *synopsis;
    int (*run)(const std::vector<std::string> &);
};

// The table order is both the order of the usage listing and the search order in main.
const Verb kVerbs[] = {
    {"new", "new PROJECT.QV3 [--force]       create a new project (--force: replace one)", runNew},
    {"info",
     "info PROJECT.QV3 [--json] [--lang zh|en]  settings summary, pages, organ types in words",
     runInfo},
    {"macro",
     "macro ACTION PROJECT.QV3 [FILE.Mac]  the clock macro (.M)\n"
     "      macro list PROJECT.QV3             the clock macro's lines, numbered\n"
     "      macro export PROJECT.QV3 FILE.Mac  write the macro exchange file\n"
     "      macro import PROJECT.QV3 FILE.Mac  check labels, then store the file's lines",
     runMacro},
    {"pictures",
     "pictures ACTION ... PROJECT.QV3   the picture library (.PIC)\n"
     "      pictures list PROJECT.QV3            numbers, names and sizes\n"
     "      pictures add FILE PROJECT.QV3        add a .bmp or .jpg (smallest free number)\n"
     "      pictures replace ID FILE PROJECT.QV3 replace a picture's file\n"
     "      pictures delete ID PROJECT.QV3       delete, then compact the library\n"
     "      pictures export ID FILE PROJECT.QV3  write FILE + the stored extension\n"
     "      pictures convert ID PROJECT.QV3      BMP <=> JPG\n"
     "      pictures compact PROJECT.QV3         compact the library file",
     runPictures},
    {"ports",
     "ports [--json] [--root DIR]     COM1..COM8 and the serial ports of this machine (USB\n"
     "                                  adapters get a free COMn, kept in Atelion.ini);\n"
     "                                  --root reads sys/ and dev/ under DIR (a mounted system)",
     runPorts},
    {"download",
     "download IMAGE.bin --port PORT  send an image to the panel (PORT: COMn or a device)\n"
     "                                  (--port again for more panels: one line per panel)",
     runDownload},
    {"flash",
     "flash (--firmware new|old | --firmware-file FILE) --port PORT\n"
     "                                  replace the panel's firmware through its bootloader\n"
     "                                  (--port again for more panels: one line per panel)",
     runFlash},
    {"check", "check PROJECT.QV3 [--lang zh|en]   compile check: one line per organ in error",
     runCheck},
    {"compile",
     "compile PROJECT.QV3 -o OUT.bin [--lang zh|en]  check, then write the download image",
     runCompile},
    {"decode", "decode IMAGE.bin [--json]       the download image's header, pages, organs and tables",
     runDecode},
    {"shift",
     "shift PROJECT.QV3 --device NAME --by N [--pages FIRST-LAST] [--link 1|2] [--word|--bit]\n"
     "      [--dry-run]                 add N to every address of one device (bits and octal\n"
     "                                  devices count as the multiple copy does); refused whole\n"
     "                                  when an organ would leave the device's range",
     runShift},
    // Project dumps and text tables.
    {"dump",
     "dump PROJECT.QV3 [--no-sidecars]  the project as stable, readable text\n"
     "                                  (--no-sidecars: without its .M and .PIC, for git)",
     runDump},
    {"diff",
     "diff A.QV3 B.QV3                what changed, one line per page, organ and field\n"
     "                                  (exit 0 also when they differ; no output: identical)",
     runDiff},
    {"texts",
     "texts ACTION PROJECT.QV3 FILE.csv  every text of the project as a UTF-8 table\n"
     "      texts export PROJECT.QV3 OUT.csv   write the table (widths beside the room)\n"
     "      texts import PROJECT.QV3 IN.csv    write the table's texts back, all or none",
     runTexts},
};

void printUsage(std::FILE *to)
{
    std::fprintf(to, "Usage: atelion-cli VERB [ARGS]   (atelion-cli VERB --help for details)\n"
                     "       atelion-cli --version       the version and build\n\n");
    for (const Verb &v : kVerbs) {
        std::fprintf(to, "  %s\n", v.synopsis);
    }
}

} // namespace

// Exit codes: kExitUsage for a missing or unknown verb and for usage errors, kExitRefused for any
// other exception, otherwise whatever the verb returns.
int main(int argc, char **argv)
{
    atelion::ignoreFileSizeSignal();
    // With no verb, the usage goes to stderr as an error. An explicit --help or -h prints it to
    // stdout and succeeds.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? kExitUsage : kExitOk;
    }
    if (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0) {
        std::printf("%s\n", atelion::versionLine("atelion-cli").c_str());
        return kExitOk;
    }
    // The verb's arguments exclude the program name and the verb itself.
    const std::vector<std::string> rest(argv + 2, argv + argc);
    for (const Verb &v : kVerbs) {
        if (std::strcmp(argv[1], v.name) != 0) {
            continue;
        }
        // A --help or -h anywhere after the verb prints only that verb's synopsis, even where it
        // would have been an option's value, such as "--device --help".
        for (const std::string &a : rest) {
            if (a == "--help" || a == "-h") {
                std::printf("Usage: atelion-cli %s\n", v.synopsis);
                return kExitOk;
            }
        }
        // UsageError is caught first so that it gets the verb's synopsis. Every other
        // std::exception prints only its message.
        try {
            return v.run(rest);
        } catch (const UsageError &e) {
            std::cerr << "atelion-cli " << v.name << ": " << terminalText(e.what())
                      << "\nUsage: atelion-cli "
                      << v.synopsis << "\n";
            return kExitUsage;
        } catch (const std::exception &e) {
            std::cerr << terminalText(e.what()) << "\n";
            return kExitRefused;
        }
    }
    // Reached only when no table name matched argv[1].
    std::cerr << "atelion-cli: unknown verb \"" << argv[1] << "\"\n";
    printUsage(stderr);
    return kExitUsage;
}
