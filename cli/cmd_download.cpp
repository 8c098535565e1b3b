#include "cli/comm_run.h"
#include "cli/verbs.h"
#include "comm/download_session.h"
#include "platform/file_io.h"

namespace atelion::cli {

int runDownload(const std::vector<std::string> &argv)
{
    const Args args(argv, {"--port"});
    const std::string &imagePath = args.require(0, "IMAGE.bin");
    const auto portName = args.value("--port");
    if (!portName) {
        throw UsageError("missing --port");
    }
    const std::vector<std::uint8_t> image = readFile(imagePath);
    return runCommSession(
        *portName,
        [&](TQorCommDriver &port, SessionHooks &hooks) {
            return DownloadSession(port, hooks).run(image);
        },
        true);
}

} // namespace atelion::cli
