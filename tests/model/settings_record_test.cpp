/*
 * Checks the defaults a new project gets and the repair of device settings. Each test builds an
 * empty PageStore and changes it through applyNewProjectSettings, set or repairSettings. It then
 * reads the fields back with get or text. The first test also shows that record 0 is cleared
 * before the defaults go in, and the second that repair replaces only a zero device.
 */
#include "model/settings_record.h"

#include <gtest/gtest.h>
#include <memory>

namespace atelion {
namespace {

TEST(SettingsRecord, NewProjectDefaults)
{
    auto store = std::make_unique<PageStore>();
    store->record(0)[5000] = 0x77; // stale byte from an earlier project
    applyNewProjectSettings(*store, "1234");
    struct Case
    {
        const char *name;
        std::uint32_t actual, expected;
    };
    using namespace settings;
    const PageStore &s = *store;
    // Every get runs here, after applyNewProjectSettings, so each row holds a value already read
    // back, paired with its expected default.
    const Case cases[] = {
        {"link1 parity", get(s, Link1Parity), 2},
        {"link1 data bits", get(s, Link1DataBits), 1},
        {"link2 data bits", get(s, Link2DataBits), 2},
        {"link1 protocol", get(s, Link1Protocol), 10},
        {"link2 protocol", get(s, Link2Protocol), 1},
        {"model", get(s, PanelModel), 1},
        {"led register", get(s, LedRegister), 2100},
        {"alarm kind", get(s, AlarmKind), 1},
        {"alarm start", get(s, AlarmStart), 100},
        {"check word", get(s, CheckWord), 9595},
        {"check byte", get(s, CheckByte), 168},
        {"reserved A2", get(s, ReservedOptionA2), 1},
        {"link1 timeout", get(s, Link1Timeout), 200},
        {"screen saver", get(s, ScreenSaver), 6},
        {"focus colour", get(s, FocusColour), 255},
        {"page request", get(s, PageRequestRegister), 2180},
        {"current page register", get(s, CurrentPageRegister), 1180},
        {"link2 baud", get(s, Link2Baud), 3},
        {"page background", get(s, PageBackground), 0xFFFF00},
        {"fast read device", get(s, FastReadDevice), 8},
        {"reserved device", get(s, ReservedDevice), 8},
        {"slave own id", get(s, SlaveOwnId), 201},
        {"slave code 6", get(s, SlaveCode6), 200},
        {"link2 for organs", get(s, Link2ForOrgans), 0},
    };
    for (const Case &c : cases) {
        // All rows share one EXPECT_EQ, so the trace names the row that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    // The password given to applyNewProjectSettings is stored as text in the OrganText1 column of
    // record 0.
    EXPECT_EQ(s.text(0, col::OrganText1, PasswordText), "1234");
    EXPECT_EQ(s.record(0)[5000], 0);
}

TEST(SettingsRecord, RepairReadsZeroDevicesAsEight)
{
    auto store = std::make_unique<PageStore>();
    set(*store, settings::FastReadDevice, std::uint32_t{0});
    set(*store, settings::ReservedDevice, std::uint32_t{3});
    // Only the zero device is replaced by 8; the nonzero 3 must come through the repair unchanged.
    repairSettings(*store);
    EXPECT_EQ(get(*store, settings::FastReadDevice), 8u);
    EXPECT_EQ(get(*store, settings::ReservedDevice), 3u);
}

} // namespace
} // namespace atelion
