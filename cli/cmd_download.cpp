/*
 * Implements the download verb: it reads a compiled device image, capped at kMaxDownloadImageSize,
 * and runs a DownloadSession on each port named by --port through runCommSessions.
 */
#include "cli/comm_run.h"
#include "cli/verbs.h"
#include "comm/download_session.h"
#include "compiler/device_image.h"
#include "platform/file_io.h"

namespace atelion::cli {

// The build fails if the download cap and the compiler's maximum image size ever differ.
static_assert(kMaxDownloadImageSize == kMaxImageSize, "the panel takes what the compiler makes");

int runDownload(const std::vector<std::string> &argv)
{
    const Args args(argv, {"--port"});
    const std::string &imagePath = args.require(0, "IMAGE.bin");
    const std::vector<std::string> portNames = args.values("--port");
    // At least one --port is required, and several may be given.
    if (portNames.empty()) {
        throw UsageError("missing --port");
    }
    // Refused before the port is touched, without reading more than an image can hold.
    const std::vector<std::uint8_t> image = readFile(imagePath, kMaxDownloadImageSize);
    return runCommSessions(
        portNames,
        [&](TQorCommDriver &port, SessionHooks &hooks) {
            return DownloadSession(port, hooks).run(image);
        },
        true, image.size());
}

} // namespace atelion::cli
