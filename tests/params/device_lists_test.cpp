// Device lists of both links and the register limits that follow from them.
#include "model/record_db.h"
#include "model/settings_record.h"
#include "params/device_lists.h"
#include "params/register_limits.h"
#include "platform/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace atelion {
namespace {

class DeviceListsTest : public ::testing::Test
{
protected:
    // Each test starts from the settings of a new project, then changes only the settings it
    // needs.
    void SetUp() override { applyNewProjectSettings(store, "1234"); }
    PageStore store;
};

TEST_F(DeviceListsTest, proInitializeFillsBothLinksFromTheirProtocols)
{
    set(store, settings::Link1Protocol, std::uint16_t{3});
    const DeviceLists lists = ProInitialize(store);
    EXPECT_EQ(lists.LinkUseCount, (std::vector<std::string>{"Link 1", "Link 2"}));
    // Protocol 3 is read from table No4.
    EXPECT_EQ(lists.link1.W_DeviceName, loadLinkDevices(protocolDbPath(), 3).W_DeviceName);
    // Link 2 keeps the default word devices, whose first entry is 4X.
    EXPECT_EQ(lists.link2.W_DeviceName.front(), "4X");
    // The bit device names, bit counts and maxima are parallel lists, so their lengths must match.
    EXPECT_EQ(lists.link1.B_DeviceName.size(), lists.link1.B_DeviceBit.size());
    EXPECT_EQ(lists.link1.B_DeviceName.size(), lists.link1.B_DeviceMax.size());
}

TEST_F(DeviceListsTest, rs232PortResetsTheRs485IdSettings)
{
    set(store, settings::IdMode, 1u);
    set(store, settings::RegistersPerId, 5u);
    set(store, settings::Link1Port, 1u);
    // With Link1Port set to 1, ProInitialize leaves the ID settings alone. Port 0 resets both of
    // them to 0.
    ProInitialize(store);
    EXPECT_EQ(get(store, settings::IdMode), 1u);
    set(store, settings::Link1Port, 0u);
    ProInitialize(store);
    EXPECT_EQ(get(store, settings::IdMode), 0u);
    EXPECT_EQ(get(store, settings::RegistersPerId), 0u);
}

TEST_F(DeviceListsTest, missingDatabaseOrTableIsADatabaseErrorThatChangesNothing)
{
    set(store, settings::IdMode, 1u);
    set(store, settings::Link1Port, 0u);
    // A missing database file and an unknown protocol number both throw DbError.
    EXPECT_THROW(ProInitialize(store, TempDir() / "no-such-QVRes.Dat"), DbError);
    set(store, settings::Link1Protocol, std::uint16_t{200});
    EXPECT_THROW(ProInitialize(store), DbError);
    // Although port 0 would reset IdMode, the failed initializations leave it at 1, so nothing is
    // written before the error.
    EXPECT_EQ(get(store, settings::IdMode), 1u);
}

TEST_F(DeviceListsTest, registerLimitsFollowTheFirstWordDevice)
{
    DeviceLists lists;
    lists.link1.W_DeviceMax = {"4999", "255"};
    set(store, settings::PageRequestRegister, 5000u);
    set(store, settings::FastReadLength, 200u);
    set(store, settings::FastReadStart, 4900u);
    // registerMax is the maximum of the first word device, 4999. fastReadStartMax subtracts the
    // fast-read length: 4999 - 200 = 4799.
    RegisterLimits limits = registerLimits(lists, store);
    EXPECT_EQ(limits.registerMax, 4999);
    EXPECT_EQ(limits.fastReadStartMax, 4799);
    // The clamp returns true when it lowers a setting. A second call with nothing left to lower
    // returns false.
    EXPECT_TRUE(clampToRegisterLimits(store, limits));
    EXPECT_EQ(get(store, settings::PageRequestRegister), 4999u);
    EXPECT_EQ(get(store, settings::FastReadStart), 4799u);
    EXPECT_FALSE(clampToRegisterLimits(store, limits));

    lists.link1.W_DeviceMax = {"D?"}; // not a number counts as 0
    limits = registerLimits(lists, store);
    EXPECT_EQ(limits.registerMax, 0);
    EXPECT_EQ(limits.fastReadStartMax, 0);
}

TEST(LinkLimitsTest, numbersOfAtMostEightKinds)
{
    LinkDevices d;
    d.W_DeviceMax = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    d.B_DeviceMax = {"255", "x"};
    d.B_DeviceBit = {"0", "-1"};
    // Only the first 8 word maxima are kept. The text "x" reads as 0, and a bit count of -1 is
    // kept as it is.
    const LinkLimits l = linkLimits(d);
    EXPECT_EQ(l.wordMax.size(), 8u);
    EXPECT_EQ(l.bitMax, (std::vector<long>{255, 0}));
    EXPECT_EQ(l.bitCount, (std::vector<long>{0, -1}));
}

} // namespace
} // namespace atelion
