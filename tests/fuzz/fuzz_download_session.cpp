// The download state machine against the panel emulator, with every reply, open and write of
// the line in the fuzzer's hands (see fuzzed_serial_link.h), in virtual time. Whatever the line
// does, the session ends, says how in its last label, leaves the port closed (except after a
// failed synchronisation, where the caller closes it), and reports success only when the panel
// holds the whole image, unless some reply was forged.
#include "comm/comm_labels.h"
#include "comm/download_session.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzzed_serial_link.h"
#include "tests/support/panel_emulator.h"

#include <chrono>

namespace {

using namespace atelion;
using namespace atelion::test;
using atelion::fuzz::same;

// Longer than any run of the protocol on the shortest images used here: a session still
// running after this much virtual time is stuck.
constexpr auto kVirtualTimeLimit = std::chrono::hours(1);
constexpr std::size_t kMaxImageBytes = 3 * kDownloadBlockSize;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::vector<std::uint8_t> image =
        fuzz::patternBytes(input.ConsumeIntegralInRange<std::size_t>(1, kMaxImageBytes));
    const int probeEntry = input.ConsumeIntegralInRange<int>(0, kSearchAttempts - 1);
    PanelEmulator panel(PanelEmulator::lineOfEntry(probeEntry),
                        PanelEmulator::lineOfEntry(kTransferLineEntry));

    FuzzedPort line(panel, input);
    TQorCommDriver &port = line.port;

    Message lastLabel;
    int lastProgress = 0;
    DownloadSession session(port, {line.clock,
                                   line.stop,
                                   {},
                                   [&](const Message &m) { lastLabel = m; },
                                   [&](int p) {
                                       FUZZ_CHECK(p >= 0 && p <= 100);
                                       if (p != 0) {
                                           lastProgress = p;
                                       }
                                   }});
    const SessionResult result = session.run(image);

    FUZZ_CHECK(line.clock.now() < kVirtualTimeLimit);
    FUZZ_CHECK(same(result.label, lastLabel));
    const bool syncFailed = same(result.label, labels::kSyncFailed);
    FUZZ_CHECK(!port.IsOpen() || syncFailed);
    switch (result.outcome) {
    case SessionOutcome::Finished:
        FUZZ_CHECK(lastProgress == 100);
        FUZZ_CHECK(line.link.substituted || panel.receivedImage(image.size()) == image);
        break;
    case SessionOutcome::Cancelled:
        FUZZ_CHECK(line.stop);
        FUZZ_CHECK(same(result.label, labels::kDownloadCancelled));
        break;
    case SessionOutcome::Failed:
        FUZZ_CHECK(same(result.label, labels::kOpenFailed) ||
                   same(result.label, labels::kSearchFailed) || syncFailed ||
                   same(result.label, labels::kTransferFailed));
        break;
    }
    return 0;
}
