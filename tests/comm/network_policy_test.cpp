#include <gmock/gmock.h>

#include <sddl.h>

#include <atomic>
#include <future>

#include "comm/policy/network_policy.h"
#include "core/base/base64.h"
#include "core/base/lz77.h"
#include "core/encoders/rfid_settings.h"
#include "core/printer/user_info.h"
#include "core/registry/registry_read_scope.h"
#include "support/child_test.h"
#include "support/plain_user.h"
#include "support/sample_printer.h"
#include "support/scripted_monitor.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

class Policy : public testing::Test {
protected:
    size_t StateRequests() const { return monitor.Commands("Monitor Version").size(); }

    // The lines of each push so far.
    std::vector<OStringArray> PushedLines() const {
        std::vector<OStringArray> pushes;
        for (const std::string& command : monitor.Commands("action='update'")) {
            const size_t start = command.find("lz77'>") + 6;
            const auto block = Base64::Decode(command.substr(start, command.find("</encode>") - start));
            pushes.emplace_back().Unpack(OBuffer<char>(LZ77::Decode(block.value()).value()));
        }
        return pushes;
    }
    // The key paths of each push so far.
    std::vector<OString> Pushes() const {
        std::vector<OString> pushes;
        for (const OStringArray& lines : PushedLines()) {
            OString& keys = pushes.emplace_back();
            for (const OString& line : lines)
                keys << (line.StartsWith("[") ? line : OString());
        }
        return pushes;
    }

    SamplePrinter printer;
    ScriptedMonitor monitor;
    NetworkPolicy policy{printer.Name()};
};

}  // namespace

TEST_F(Policy, ReadsTheMonitorsStateOnceUntilItIsInvalidated) {
    EXPECT_TRUE(policy.IsConfigurationShared());
    EXPECT_TRUE(policy.IsPortBidirectional());
    EXPECT_FALSE(policy.IsPortDisconnected());
    EXPECT_EQ(policy.GetPortType(), "USB");
    EXPECT_EQ(policy.GetMonitorVersion(), "8.1");
    EXPECT_EQ(policy.GetConnectionType(), 1);
    EXPECT_EQ(StateRequests(), 1u);

    monitor.AnswerState("7.0.1;;0;1;COM;0;1");
    policy.InvalidateNetworkState();
    EXPECT_TRUE(policy.IsPortDisconnected());
    EXPECT_EQ(policy.GetMonitorVersion(), "7.0.1");
}

TEST_F(Policy, AShortReplyClearsTheStateAndStaysCached) {
    ASSERT_TRUE(policy.RefreshNetworkState());
    monitor.AnswerState("7.0.1;8.1;1;1;USB;1");
    EXPECT_FALSE(policy.RefreshNetworkState());
    EXPECT_FALSE(policy.IsMonitoringSupported());
    EXPECT_EQ(policy.GetPortType(), "");
    EXPECT_EQ(StateRequests(), 2u);
}

TEST_F(Policy, SendsNothingWhileBidirectionalSupportIsOff) {
    printer.SetBidirectional(false);
    EXPECT_TRUE(policy.RefreshNetworkState());
    EXPECT_FALSE(policy.IsMonitoringSupported());
    EXPECT_EQ(policy.XPML_Command("<job action='cancel'/>"), 0);
    policy.SetTCPPort(6000);
    EXPECT_THAT(monitor.Commands(), IsEmpty());

    printer.SetBidirectional(true);
    EXPECT_TRUE(policy.IsMonitoringSupported());
}

// A user whom the guard keeps from the printer's networking changes none of it, and no networking restarts.
TEST_F(Policy, ARefusedNetworkSettingIsReportedAndRestartsNothing) {
    const auto refuse = std::make_shared<const ORegistry::WriteGuard>([](ORegistry::SharedRoot) { return false; });
    policy.GuardChanges(refuse);
    EXPECT_FALSE(policy.SetServerTCPEnabled(false));
    EXPECT_FALSE(policy.SetTCPPort(6000));
    EXPECT_FALSE(policy.SetTCPTimeout(3000));
    EXPECT_FALSE(policy.SetTCPRetries(7));
    EXPECT_FALSE(policy.SetForceServer(true));
    EXPECT_FALSE(policy.SetForceServerName("elsewhere"));
    EXPECT_THAT(monitor.Commands(), IsEmpty());
    EXPECT_TRUE(policy.GetServerTCPEnabled());
    EXPECT_NE(policy.GetTCPPort(), 6000u);
    EXPECT_FALSE(policy.GetForceServer());
    EXPECT_EQ(policy.GetForceServerName(), "");

    const auto allow = std::make_shared<const ORegistry::WriteGuard>([](ORegistry::SharedRoot) { return true; });
    policy.GuardChanges(allow);
    EXPECT_TRUE(policy.SetTCPPort(6000));
    EXPECT_TRUE(policy.SetForceServerName("elsewhere"));
    EXPECT_THAT(monitor.Commands(), ElementsAre("<network action='restart' tcpPort='6000' />"));
}

TEST_F(Policy, EncodesTheNameOfAState) {
    monitor.Answer("<state name='a&apos;/&gt;&lt;job' action='get' />", "fine");
    EXPECT_EQ(policy.XPML_GetState("a'/><job"), "fine");
}

TEST_F(Policy, OnlyAServerRestartsItsNetwork) {
    policy.SetTCPPort(6000);
    printer.MakeClient();
    policy.SetTCPPort(6001);
    EXPECT_EQ(policy.GetTCPPort(), 6001u);
    EXPECT_THAT(monitor.Commands(), ElementsAre("<network action='restart' tcpPort='6000' />"));
}

TEST_F(Policy, DefaultsLeaveExistingValuesAlone) {
    policy.SetTCPTimeout(3000);
    NetworkPolicy::InitDefaultNetworkSettings(printer.Registry());
    OStringArray names;
    printer.Registry().EnumValues("NETWORK:", names);
    EXPECT_EQ(names.GetSize(), 6);
    EXPECT_EQ(policy.GetTCPTimeout(), 3000u);
}

TEST_F(Policy, AClientThatOptsOutOfSharingIsUnrestricted) {
    printer.MakeClient();
    policy.SetNetworkAccessLevel(3);
    policy.SetConfigurationSharing(false);
    EXPECT_EQ(policy.GetAccessLevel(), 0);
    EXPECT_THAT(monitor.Commands(), IsEmpty());
    policy.SetConfigurationSharing(true);
    EXPECT_EQ(policy.GetAccessLevel(), 3);
}

TEST_F(Policy, TheDevModeIsSharedOnlyWhenAskedFor) {
    DevMode saved = printer.DefaultDevMode(), merged = printer.DefaultDevMode();
    saved.SetCopies(4);
    for (const bool share : {false, true}) {
        policy.SetShareSettingsBetweenUsers(share);
        policy.SaveSharedDevMode(saved);
        policy.MergeSharedDevMode(merged, printer.Model());
        EXPECT_EQ(merged.GetCopies(), share ? 4 : 1);
    }
}

TEST_F(Policy, PushesAChangedKeyOnceAndRepeatsAFailedPush) {
    printer.MakeClient();
    printer.Registry().SetInt("Settings:Darkness", 1);
    ASSERT_TRUE(policy.CreateShadow());

    printer.Registry().SetInt("Presets:Count", 2);
    monitor.Answer("action='update'", std::nullopt);
    EXPECT_FALSE(policy.CommitShadow());
    // A server that answers that it couldn't store every change ("0"), or refuses them (nothing), has them again.
    for (const char* untaken : {"0", ""}) {
        monitor.Answer("action='update'", untaken);
        EXPECT_FALSE(policy.CommitShadow()) << untaken;
    }
    monitor.Answer("action='update'", "1");
    EXPECT_TRUE(policy.CommitShadow());
    EXPECT_TRUE(policy.CommitShadow());
    EXPECT_THAT(Pushes(), ElementsAre("[Presets]", "[Presets]", "[Presets]", "[Presets]"));
}

TEST_F(Policy, PushesOnlyWhatTheUserMayChange) {
    printer.MakeClient();
    ASSERT_TRUE(policy.CreateShadow());
    monitor.Answer("action='update'", "1");
    // Each user plants an access level in their own copy of the server's settings, and changes the presets.
    struct Row {
        int level, planted;
        std::vector<OString> pushes;
    };
    const Row rows[] = {
        {UserInfo::kGuest, UserInfo::kUser, {}},
        {UserInfo::kPowerUser, UserInfo::kGuest, {"[Presets]"}},
        {UserInfo::kAdministrator, UserInfo::kGuest, {"[Presets]", "[Security][Presets]"}},
    };
    for (int row = 0; row < std::ssize(rows); ++row) {
        SCOPED_TRACE(rows[row].level);
        printer.SetAccessLevel(rows[row].level);
        printer.Registry().SetInt("SECURITY:Network Access Level", rows[row].planted);
        printer.Registry().SetInt("Presets:Count", row + 2);
        EXPECT_TRUE(policy.CommitShadow());
        EXPECT_EQ(Pushes(), rows[row].pushes);
    }
}

// A UI object's guard decides for its policy, whatever the user's level says now.
TEST_F(Policy, AGuardedPolicyPushesWhatItsGuardAllows) {
    printer.MakeClient();
    ASSERT_TRUE(policy.CreateShadow());
    monitor.Answer("action='update'", "1");
    printer.SetAccessLevel(UserInfo::kAdministrator);
    const auto guard = std::make_shared<const ORegistry::WriteGuard>(
        [](ORegistry::SharedRoot root) { return root == ORegistry::SharedRoot::kSettings; });
    policy.GuardChanges(guard);
    printer.Registry().SetInt("SECURITY:Network Access Level", UserInfo::kGuest);
    printer.Registry().SetInt("Presets:Count", 2);
    EXPECT_TRUE(policy.CommitShadow());
    EXPECT_THAT(Pushes(), ElementsAre("[Presets]"));
    UserInfo::LimitAccessLevel(std::nullopt);
}

TEST_F(Policy, EncoderPasswordsStayOnTheirMachine) {
    printer.MakeClient();
    ASSERT_TRUE(policy.CreateShadow());
    RFIDSettingsPJM settings;
    settings.SetBlocksToLock(7);
    settings.SetPassword("5EC12E755EC1");
    settings.Save(printer.Registry());

    monitor.Answer("action='update'", "1");
    EXPECT_TRUE(policy.CommitShadow());
    EXPECT_THAT(Pushes(), ElementsAre("[Settings][Settings/Encoders]"));
    // The record travels as binary data, in Base64.
    const OStringArray lines = PushedLines().front();
    const auto record = std::ranges::find_if(lines, [](const OString& line) { return line.StartsWith("\"pjm\"=3:"); });
    ASSERT_NE(record, lines.end());
    const auto bytes = Base64::Decode(record->Mid(8).ToUTF8());
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_THAT(text, testing::HasSubstr("BlocksToLock=7"));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("5EC12E755EC1")));
}

TEST_F(Policy, ABlockedShadowStaysAsItIs) {
    printer.MakeClient();
    printer.Registry().SetInt("Settings:Darkness", 1);
    policy.BlockShadow(true);
    EXPECT_TRUE(policy.CreateShadow());
    EXPECT_TRUE(policy.CommitShadow());
    EXPECT_THAT(monitor.Commands(), IsEmpty());

    policy.BlockShadow(false);
    monitor.Answer("action='update'", "1");
    EXPECT_TRUE(policy.CommitShadow());
    EXPECT_THAT(Pushes(), SizeIs(1));
}

// A context unblocks as it opens, inside its read scope, and looks before it deletes: a block left by a process that
// ended, as a value or as a key of that name, is still removed.
TEST_F(Policy, AnUnblockInAReadScopeRemovesABlockLeftBeforeIt) {
    constexpr const char* kBlockKey = "USER:Printers/[PRINTER]/Shadow Blocked";
    const PrinterRegistry registry(printer.Name());
    for (const bool asKey : {false, true}) {
        SCOPED_TRACE(asKey ? "a key" : "a value");
        if (asKey)
            ASSERT_TRUE(registry.SetInt(OString(kBlockKey) + "/Left", 1));
        else
            policy.BlockShadow(true);
        const RegistryReadScope reads;
        EXPECT_EQ(policy.IsShadowBlocked(), !asKey);
        policy.BlockShadow(false);
        EXPECT_FALSE(policy.IsShadowBlocked());
        EXPECT_FALSE(registry.KeyExists(kBlockKey));
    }
}

TEST_F(Policy, APullFailsOnlyWithTheStateRequest) {
    printer.MakeClient();
    monitor.Answer("action='request'", "not compressed");
    EXPECT_TRUE(policy.CreateShadow());
    monitor.Answer("action='request'", std::nullopt);
    EXPECT_TRUE(policy.CreateShadow());
    monitor.AnswerState(std::nullopt);
    EXPECT_FALSE(policy.CreateShadow());
}

TEST(XpmlPipe, GivesUpOnAMonitorThatIsMissingOrHangs) {
    EXPECT_FALSE(AskXpmlPipe("Bench", "<state/>"));

    const UniqueHandle released(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const XpmlPipeServer echo([&](const PipeCaller&, const OString&, std::string_view command, ULONGLONG) {
        WaitForSingleObject(released.get(), INFINITE);
        return std::string(command);
    });
    EXPECT_FALSE(AskXpmlPipe("Bench", "<state/>", 100));
    SetEvent(released.get());
    const std::string large(1 << 20, 'x');
    EXPECT_TRUE(AskXpmlPipe("Bench", large) == large);
}

// A process id alone is no caller: by the time it is asked, another process may have it. Nor is a client that shows
// the server no token of its own, as one that connects anonymously does.
TEST(PipeCaller, IsNobodyWithoutTheTokenThatTheClientShows) {
    UniqueHandle own;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, own.put()));
    const UniqueHandle plain = PlainUserToken();
    EXPECT_FALSE(PipeCaller::ClientOf(own.get(), nullptr));
    EXPECT_FALSE(PipeCaller::ClientOf(nullptr, own.get()));

    // The caller may do what both tokens may, and no more.
    const auto administrator = PipeCaller::ClientOf(own.get(), own.get());
    const auto acting = PipeCaller::ClientOf(own.get(), plain.get());
    ASSERT_TRUE(administrator && acting);
    EXPECT_TRUE(administrator->May(PipeCaller::Right::kAdminister, "No such printer"));
    EXPECT_TRUE(acting->May(PipeCaller::Right::kPrint, "No such printer"));
    EXPECT_FALSE(acting->May(PipeCaller::Right::kAdminister, "No such printer"));
    EXPECT_EQ(acting->GetSender(), OwnAccount());
    EXPECT_NE(administrator->GetSender(), acting->GetSender());
    // The level that the shared settings are held to is the lower token's too.
    EXPECT_EQ(administrator->AccessLevel(), UserInfo::kAdministrator);
    EXPECT_LT(acting->AccessLevel(), UserInfo::kAdministrator);
}

// A printer's name that would reach another computer, or open something of the spooler's other than a printer, is
// refused before the monitor's handler sees it, so nothing is opened for it as the system.
TEST(XpmlPipe, RefusesAPrinterNameThatIsNoLocalPrinters) {
    std::atomic<int> handled = 0;
    const XpmlPipeServer echo([&](const PipeCaller&, const OString&, std::string_view command, ULONGLONG) {
        ++handled;
        return std::string(command);
    });
    for (const char* name : {"\\\\192.0.2.1\\Label", "\\\\.\\Label", "Label,XcvPort USB001", "Label,Job 1", ""})
        EXPECT_FALSE(AskXpmlPipe(name, "<state/>", 5000)) << name;
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(AskXpmlPipe("Label (Copy 2)", "<state/>", 5000), "<state/>");
    EXPECT_EQ(handled, 1);
}

TEST(XpmlPipe, ClientsThatStateALengthAndFallSilentKeepNobodyWaiting) {
    const XpmlPipeServer echo(
        [](const PipeCaller&, const OString&, std::string_view command, ULONGLONG) { return std::string(command); });
    std::vector<UniqueHandle> idle;
    for (int i = 0; i < 16; ++i) {
        idle.emplace_back(
            CreateFileW(kXpmlPipeName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        const uint32_t length = 64 << 20;
        DWORD written = 0;
        if (idle.back())
            WriteFile(idle.back().get(), &length, sizeof length, &written, nullptr);
    }
    EXPECT_TRUE(std::ranges::all_of(idle, [](const UniqueHandle& client) { return static_cast<bool>(client); }));
    EXPECT_EQ(AskXpmlPipe("Bench", "<state/>", 5000), "<state/>");
}

namespace {

constexpr const wchar_t* kPosing = L"Corvane:Test:Posing";
constexpr const wchar_t* kAsked = L"Corvane:Test:Asked";

}  // namespace

// While no monitor runs, anybody may serve its pipe; nobody who is more than that user tells such a server anything.
TEST(XpmlPipe, NoAdministratorTalksToAPlainUserWhoPosesAsTheMonitor) {
    const UniqueHandle posing = SharedEvent(kPosing), asked = SharedEvent(kAsked);
    ChildTest child("DISABLED_PlainUser.PosesAsTheMonitor", PlainUserToken().get());
    ASSERT_EQ(WaitForSingleObject(posing.get(), 20000), WAIT_OBJECT_0);
    EXPECT_FALSE(AskXpmlPipe("Bench", "<settings action='request'>\"DATA:Settings\",0;</settings>", 2000));
    SetEvent(asked.get());
    child.ExpectPassed();
}

// Who made the pipe decides, not who serves it now: the process that made it may be gone and its id taken by the
// system's, and a process of an administrator's may serve a pipe that a plain account owns, which a plain user could
// have made. Neither is told anything.
TEST(XpmlPipe, TellsNothingToAPipeThatSomebodyElseMade) {
    for (const OString& owner : {OString("BU"), OwnAccount()}) {
        UniqueLocal<void> descriptor;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW("O:" + owner + "D:(A;;GA;;;WD)",
                                                                         SDDL_REVISION_1, descriptor.put(), nullptr));
        SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
        const UniqueHandle pipe(
            CreateNamedPipeW(kXpmlPipeName, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, &security));
        ASSERT_TRUE(pipe);
        auto asked = std::async(std::launch::async, [] { return AskXpmlPipe("Bench", "<state/>", 2000); });
        ConnectNamedPipe(pipe.get(), nullptr);
        EXPECT_FALSE(asked.get()) << owner.ToUTF8();
        DWORD available = 0;
        PeekNamedPipe(pipe.get(), nullptr, 0, nullptr, &available, nullptr);
        EXPECT_EQ(available, 0u);
    }
}

// A plain user who keeps every instance of the pipe busy, connecting again whenever one is let go, holds only a few,
// and the others answer whoever else calls.
TEST(XpmlPipe, OneAccountHoldsOnlyAFewOfItsInstances) {
    const XpmlPipeServer echo(
        [](const PipeCaller&, const OString&, std::string_view command, ULONGLONG) { return std::string(command); });
    const UniqueHandle posing = SharedEvent(kPosing), asked = SharedEvent(kAsked);
    ChildTest child("DISABLED_PlainUser.HoldsThePipe", PlainUserToken().get());
    ASSERT_EQ(WaitForSingleObject(posing.get(), 20000), WAIT_OBJECT_0);
    EXPECT_EQ(AskXpmlPipe("Bench", "<state/>", 1000), "<state/>");
    SetEvent(asked.get());
    child.ExpectPassed();
}

// Wine runs every process as one account, so four plain accounts are told apart by name alone.
TEST(XpmlPipe, PlainAccountsTogetherLeaveSomeInstancesToTheSystemAndAdministrators) {
    XpmlPipeShares shares;
    const auto takes = [&](const char* account, int times) {
        int taken = 0;
        while (times-- > 0)
            taken += shares.Take(account);
        return taken;
    };
    EXPECT_EQ(takes("S-1-5-21-9-1001", 5), 4);
    EXPECT_EQ(takes("S-1-5-21-9-1002", 4), 4);
    EXPECT_EQ(takes("S-1-5-21-9-1003", 4), 4);
    EXPECT_EQ(takes("S-1-5-21-9-1004", 4), 0) << "The last four instances are the system's and administrators'";
    shares.Give("S-1-5-21-9-1004");
    EXPECT_EQ(takes("S-1-5-21-9-1004", 1), 0) << "An account gives back only what it holds";
    shares.Give("S-1-5-21-9-1001");
    EXPECT_EQ(takes("S-1-5-21-9-1004", 2), 1);
}

// What the instances receive and handle at once has a bound, plain accounts' commands leave room for the system's and
// administrators', and one plain account's leave room for the other plain accounts'. An empty account is one of those.
TEST(XpmlPipe, CommandsBeingAnsweredHoldABoundedSizeTogether) {
    constexpr size_t kMiB = size_t{1} << 20;
    XpmlPipeShares shares;
    EXPECT_TRUE(shares.TakeBytes("S-1-5-21-9-1001", 8 * kMiB));
    EXPECT_FALSE(shares.TakeBytes("S-1-5-21-9-1001", 1)) << "One plain account's commands hold 8 MiB at most";
    EXPECT_TRUE(shares.TakeBytes("S-1-5-21-9-1002", 8 * kMiB));
    EXPECT_FALSE(shares.TakeBytes("S-1-5-21-9-1003", 1)) << "Plain accounts' commands hold 16 MiB together at most";
    EXPECT_TRUE(shares.TakeBytes("", 112 * kMiB));
    EXPECT_FALSE(shares.TakeBytes("", 1)) << "All commands hold 128 MiB together at most";
    shares.GiveBytes("S-1-5-21-9-1001", 8 * kMiB);
    EXPECT_TRUE(shares.TakeBytes("", 1));
    EXPECT_FALSE(shares.TakeBytes("S-1-5-21-9-1001", 8 * kMiB));
    EXPECT_TRUE(shares.TakeBytes("S-1-5-21-9-1001", 8 * kMiB - 1));
}

TEST(DISABLED_PlainUser, HoldsThePipe) {
    std::vector<UniqueHandle> held(16);
    // Each client states a length and then sends a byte now and then, never idle for long.
    const auto holdAll = [&] {
        for (UniqueHandle& client : held) {
            const uint32_t length = 64 << 20;
            DWORD written = 0;
            if (client && WriteFile(client.get(), "x", 1, &written, nullptr))
                continue;
            client.reset(
                CreateFileW(kXpmlPipeName, GENERIC_READ | FILE_WRITE_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            if (client)
                WriteFile(client.get(), &length, sizeof length, &written, nullptr);
        }
    };
    holdAll();
    EXPECT_TRUE(std::ranges::any_of(held, [](const UniqueHandle& client) { return static_cast<bool>(client); }));
    SetEvent(UniqueHandle(OpenEventW(EVENT_MODIFY_STATE, FALSE, kPosing)).get());
    const UniqueHandle asked(OpenEventW(SYNCHRONIZE, FALSE, kAsked));
    while (WaitForSingleObject(asked.get(), 10) == WAIT_TIMEOUT)
        holdAll();
}

TEST(DISABLED_PlainUser, PosesAsTheMonitor) {
    std::atomic<int> commands = 0;
    const XpmlPipeServer fake([&](const PipeCaller&, const OString&, std::string_view, ULONGLONG) {
        ++commands;
        return std::string("planted");
    });
    EXPECT_EQ(AskXpmlPipe("Bench", "<state/>"), "planted") << "A user's own server serves that user";
    SetEvent(UniqueHandle(OpenEventW(EVENT_MODIFY_STATE, FALSE, kPosing)).get());
    WaitForSingleObject(UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, kAsked)).get(), 20000);
    EXPECT_EQ(commands, 1);
}
