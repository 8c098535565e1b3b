#include "cli/comm_run.h"
#include "cli/verbs.h"
#include "comm/download_session.h"
#include "comm/termios_device.h"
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

    TermiosDevice device;
    SystemClock driverClock;
    TQorCommDriver port(device, driverClock);
    choosePort(port, *portName);
    const int code = runCommSession([&](SessionHooks &hooks) {
        return DownloadSession(port, hooks).run(image);
    }, true);
    port.Close();
    return code;
}

} // namespace atelion::cli
