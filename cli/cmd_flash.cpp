/*
 * Implements the flash verb: it takes a firmware image that is either built in (new or old) or
 * read from a file, then runs a FirmwareSession on every --port through runCommSessions.
 */
#include "cli/comm_run.h"
#include "cli/verbs.h"
#include "comm/comm_constants.h"
#include "comm/firmware_images.h"
#include "comm/firmware_session.h"
#include "platform/file_io.h"

namespace atelion::cli {

int runFlash(const std::vector<std::string> &argv)
{
    const Args args(argv, {"--firmware", "--firmware-file", "--port"});
    const auto choice = args.value("--firmware");
    const auto file = args.value("--firmware-file");
    const std::vector<std::string> portNames = args.values("--port");
    // Exactly one source must be named; giving both options or neither is a usage error.
    if (choice.has_value() == file.has_value()) {
        throw UsageError("give either --firmware new|old or --firmware-file FILE");
    }
    if (choice && *choice != "new" && *choice != "old") {
        throw UsageError("--firmware is new or old");
    }
    if (portNames.empty()) {
        throw UsageError("missing --port");
    }
    // fromFile owns the bytes read from disk and must stay alive while the sessions run, because
    // image is only a span over it.
    std::vector<std::uint8_t> fromFile;
    std::span<const std::uint8_t> image;
    if (file) {
        // A firmware file is read with kMaxFirmwareFileSize as its cap.
        fromFile = readFile(*file, kMaxFirmwareFileSize);
        image = fromFile;
    } else {
        image = firmwareImage(*choice == "new" ? FirmwareChoice::New : FirmwareChoice::Old);
    }
    // The labels show the progress ("Write progress: n%").
    return runCommSessions(
        portNames,
        [&](TQorCommDriver &port, SessionHooks &hooks) {
            return FirmwareSession(port, hooks).run(image);
        },
        false, image.size());
}

} // namespace atelion::cli
