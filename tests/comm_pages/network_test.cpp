#include "comm/pages/network/network_ids.h"
#include "comm/policy/network_policy.h"
#include "comm_pages/management_test.h"

namespace {

class NetworkPage : public ManagementTest {
protected:
    TestSheet& Open() { return OpenPage("*:DRIVER/NETWORK_SETTINGS"); }
    NetworkPolicy Policy() { return NetworkPolicy(Printer().Name()); }
};

}  // namespace

TEST_F(NetworkPage, StoresSharingAndNeverANetworkLevelBelowTheLocalOne) {
    StartMonitor();
    TestSheet& page = Open();
    page.CheckLayout("network_settings");
    page.Choose(IDC_NETWORK_LOCAL_LEVEL, "Administrators");
    page.Choose(IDC_NETWORK_NETWORK_LEVEL, "Everyone");
    page.Check(IDC_NETWORK_SHARE_DOCUMENTS);
    page.Check(IDC_NETWORK_SHARED, false);
    page.Apply();
    EXPECT_EQ(Policy().GetNetworkAccessLevel(), 3);
    EXPECT_EQ(page.Text(IDC_NETWORK_NETWORK_LEVEL), "Administrators");
    EXPECT_TRUE(Policy().GetShareSettingsBetweenUsers());
    EXPECT_FALSE(Policy().IsConfigurationShared());
    EXPECT_FALSE(page.CanApply());

    page.Check(IDC_NETWORK_SHARE_USERS, false);
    EXPECT_FALSE(page.IsChecked(IDC_NETWORK_SHARE_DOCUMENTS));
}

TEST_F(NetworkPage, SetupClampsItsNumbersAndCanSwitchTcpOff) {
    StartMonitor();
    TestSheet& page = Open();
    ExpectDialog([](DialogDriver& setup) {
        EXPECT_TRUE(setup.Text(IDC_NETWORK_SETUP_REPORT).Contains("5130"));
        setup.CheckLayout("network_setup_connection");
        setup.Enter(IDC_NETWORK_SETUP_PORT, "70000");
        setup.Enter(IDC_NETWORK_SETUP_TIMEOUT, "0");
        setup.Enter(IDC_NETWORK_SETUP_RETRIES, "20000");
        EXPECT_EQ(setup.Text(IDC_NETWORK_SETUP_PORT), "65535");

        setup.SelectTab("Advanced");
        setup.Check(IDC_NETWORK_SETUP_FORCE);
        setup.Type(IDC_NETWORK_SETUP_SERVER, "10.0.0.5");
        setup.CheckLayout("network_setup_advanced");
        setup.Check(IDC_NETWORK_SETUP_TCP_OFF);
        setup.SelectTab("Connection");
        EXPECT_FALSE(setup.IsEnabled(IDC_NETWORK_SETUP_PORT));
        EXPECT_EQ(setup.Text(IDC_NETWORK_SETUP_PORT), "");
        setup.Ok();
    });
    page.Click(IDC_NETWORK_SETUP);
    const NetworkPolicy policy = Policy();
    EXPECT_EQ(std::tuple(policy.GetTCPPort(), policy.GetTCPTimeout(), policy.GetTCPRetries()),
              std::tuple(65535u, 1u, 10000u));
    EXPECT_EQ(policy.GetForceServerName(), "10.0.0.5");
    EXPECT_FALSE(page.IsEnabled(IDC_NETWORK_ENABLED));
}

TEST_F(NetworkPage, SaysSoWhenTheMonitorStopsAndThenKeepsTheStoredSharing) {
    StartMonitor();
    TestSheet& page = Open();
    EXPECT_EQ(page.Text(IDC_NETWORK_STATE), String(IDS_NETWORK_SERVING));
    StopMonitor();
    EXPECT_TRUE(PumpUntil([&] { return page.Text(IDC_NETWORK_STATE) == String(IDS_NETWORK_NOT_SERVING); }));
    ExpectDialog(
        [](DialogDriver& setup) { EXPECT_TRUE(setup.Text(IDC_NETWORK_SETUP_REPORT).EndsWith("Not connected\r\n")); });
    page.Click(IDC_NETWORK_SETUP);

    Open().Ok();
    EXPECT_TRUE(Printer().Registry().GetBool("SECURITY:Configuration Sharing", true));
}

TEST_F(NetworkPage, ARestrictedUserChangesNothing) {
    RestrictUser();
    const TestSheet& page = Open();
    for (const int id : {IDC_NETWORK_ENABLED, IDC_NETWORK_SHARED, IDC_NETWORK_SETUP, IDC_NETWORK_LOCAL_LEVEL})
        EXPECT_FALSE(page.IsEnabled(id)) << id;
}
