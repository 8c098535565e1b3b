// The firmware upgrade's state machine against the bootloader emulator, with every reply, open
// and write of the line in the fuzzer's hands (see fuzzed_serial_link.h), in virtual time.
// Whatever the line does, the session ends, says how in its last label, closes the port, and
// reports success only when the flash holds the image, unless some reply was forged.
#include "comm/comm_labels.h"
#include "comm/firmware_session.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzzed_serial_link.h"
#include "tests/support/bootloader_emulator.h"

#include <algorithm>
#include <chrono>

namespace {

using namespace atelion;
using namespace atelion::test;
using atelion::fuzz::same;

// Three attempts of a few seconds each plus the writes of the largest image used here: a
// session still running after this much virtual time is stuck.
constexpr auto kVirtualTimeLimit = std::chrono::hours(1);
constexpr std::size_t kMaxImageBytes = 3000;
constexpr std::uint16_t kMinFlashKb = 4; // holds the largest image
constexpr std::uint16_t kMaxFlashKb = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::vector<std::uint8_t> image =
        fuzz::patternBytes(input.ConsumeIntegralInRange<std::size_t>(1, kMaxImageBytes));
    // Usually a flash that holds the image; now and then one that does not.
    const auto flashKb = static_cast<std::uint16_t>(
        input.ConsumeBool() ? input.ConsumeIntegralInRange<int>(1, kMinFlashKb)
                            : input.ConsumeIntegralInRange<int>(kMinFlashKb, kMaxFlashKb));
    BootloaderEmulator bootloader(flashKb);

    FuzzedPort line(bootloader, input);
    TQorCommDriver &port = line.port;

    Message lastLabel;
    FirmwareSession session(port, {line.clock,
                                   line.stop,
                                   {},
                                   [&](const Message &m) { lastLabel = m; },
                                   [&](int p) { FUZZ_CHECK(p >= 0 && p <= 100); }});
    const SessionResult result = session.run(image);

    FUZZ_CHECK(line.clock.now() < kVirtualTimeLimit);
    FUZZ_CHECK(!port.IsOpen());
    FUZZ_CHECK(same(result.label, lastLabel) || !result.boxText.empty());
    switch (result.outcome) {
    case SessionOutcome::Finished:
        FUZZ_CHECK(same(result.label, labels::kUploadDone));
        FUZZ_CHECK(line.link.substituted ||
                   std::equal(image.begin(), image.end(), bootloader.flash.begin()));
        break;
    case SessionOutcome::Cancelled:
        FUZZ_CHECK(line.stop);
        FUZZ_CHECK(same(result.label, labels::kFirmwareCancelled));
        break;
    case SessionOutcome::Failed:
        FUZZ_CHECK(!same(result.label, labels::kUploadDone));
        break;
    }
    return 0;
}
