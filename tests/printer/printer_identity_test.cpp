#include "comm/monitor/communication_interface.h"
#include "comm/policy/network_policy.h"
#include "controls/automation/printer_instance_context_manager.h"
#include "core/base/exception.h"
#include "core/base/locks.h"
#include "core/logging/log.h"
#include "core/printer/driver_settings.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_identity.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "core/registry/registry_path.h"
#include "family/setup/sample_printers.h"
#include "pages/tools/logging/logging_ids.h"
#include "support/child_test.h"
#include "support/page_test.h"
#include "support/plain_user.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

const OString kRestatedCopies = OString(PrinterModel::kRestatedFactsKey) + ":: MaxCopies";
constexpr const char* kAccessLevel = "SECURITY:Local Access Level";
constexpr const char* kSecret = "SECRETS:Encoder:: Password";
constexpr const char* kUserSetting = "UserSettings:Remembered Choice";

std::unique_ptr<PrinterModel> ModelOf(const OString& name) {
    return std::unique_ptr<PrinterModel>(PrinterModel::Create(PrinterInfo(name)));
}

// What an administrator and a user store for a printer: restated facts, an access level, a secret, a user's choice.
void Customize(const OString& name) {
    const std::unique_ptr<PrinterModel> model = ModelOf(name);
    ASSERT_TRUE(model);
    const PrinterRegistry& registry = model->GetRegistry();
    ASSERT_TRUE(registry.SetString(kRestatedCopies, "7"));
    ASSERT_TRUE(registry.SetDWORD(kAccessLevel, 3));
    ASSERT_TRUE(registry.SetString(kSecret, "hunter2"));
    ASSERT_TRUE(registry.SetString(kUserSetting, "kept"));
}

void ExpectCustomized(const OString& name, bool customized) {
    const std::unique_ptr<PrinterModel> model = ModelOf(name);
    ASSERT_TRUE(model);
    const PrinterRegistry& registry = model->GetRegistry();
    EXPECT_EQ(model->Number("MaxCopies"), customized ? 7 : 999) << name.ToUTF8();
    EXPECT_EQ(registry.ValueExists(kAccessLevel), customized) << name.ToUTF8();
    EXPECT_EQ(registry.ValueExists(kSecret), customized) << name.ToUTF8();
    EXPECT_EQ(registry.ValueExists(kUserSetting), customized) << name.ToUTF8();
}

void Delete(const OString& name) {
    PrinterHandle printer;
    if (printer.Open(name)) {
        EXPECT_TRUE(DeletePrinter(printer)) << name.ToUTF8();
    }
}

std::optional<std::wstring> SpoolerIdentity(const OString& name) {
    PrinterHandle printer;
    wchar_t text[64] = {};
    DWORD type = 0, needed = 0;
    if (!printer.Open(name) ||
        GetPrinterDataExW(printer, PrinterIdentity::kDataKey, PrinterIdentity::kDataName, &type,
                          reinterpret_cast<BYTE*>(text), sizeof text - sizeof(wchar_t), &needed) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(text);
}

// The identity that the spooler keeps among the printer's data.
void GiveSpoolerIdentity(const OString& name, const std::wstring& identity) {
    PrinterHandle printer;
    ASSERT_TRUE(printer.Open(name));
    ASSERT_EQ(SetPrinterDataExW(printer, PrinterIdentity::kDataKey, PrinterIdentity::kDataName, REG_SZ,
                                reinterpret_cast<BYTE*>(const_cast<wchar_t*>(identity.c_str())),
                                static_cast<DWORD>((identity.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

// A printer as the spooler makes it from an application's record, without the family's setup.
void AddThroughSpooler(const OString& name, const wchar_t* driver) {
    const OString port = SamplePrinters::PortFile(name);
    PRINTER_INFO_2W record{};
    record.pPrinterName = const_cast<wchar_t*>(name.c_str());
    record.pPortName = const_cast<wchar_t*>(port.c_str());
    record.pDriverName = const_cast<wchar_t*>(driver);
    record.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    record.pDatatype = const_cast<wchar_t*>(L"RAW");
    record.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    ASSERT_TRUE(UniquePrinter(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&record)))) << name.ToUTF8();
}

// A printer renamed as a spooler that renames leaves it: Wine's spooler answers a rename through SetPrinter with
// success and keeps the old name, so here the printer's data, the library's identity among them, go under the new name,
// and no printer of the old one is left.
void RenameThroughSpooler(const OString& before, const OString& after, const wchar_t* driver) {
    const std::optional<std::wstring> identity = SpoolerIdentity(before);
    ASSERT_TRUE(identity) << before.ToUTF8();
    AddThroughSpooler(after, driver);
    GiveSpoolerIdentity(after, *identity);
    Delete(before);
}

}  // namespace

// The spooler deletes a Label printer that was set up, and a Card printer is made under its name: it has nothing of the
// Label's, neither its restated facts, nor its access level, nor its secret, nor a user's choice.
TEST(PrinterIdentity, APrinterMadeAgainUnderAnOldNameStartsAfresh) {
    const OString name = "Made Again";
    SamplePrinters::Install(*SamplePrinters::Find("Card"), "Card");
    SamplePrinters::Install(*SamplePrinters::Find("Label"), name);
    Customize(name);
    ExpectCustomized(name, true);
    Delete(name);
    AddThroughSpooler(name, L"Corvane Card");
    const std::unique_ptr<PrinterModel> card = ModelOf(name);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetModelName(), "Corvane Card");
    ExpectCustomized(name, false);
    Delete(name);
}

// A renamed printer keeps its data in the spooler, the library's identity among them, and so its settings; a later
// printer of the old name has none of them, whether the renamed printer is used first or the new one of its old name,
// and whether that one is made by the family's setup or added to the spooler by another program.
TEST(PrinterIdentity, ARenamedPrinterKeepsItsSettingsAndALaterOneOfItsOldNameHasNone) {
    const OString before = "Before Rename", after = "After Rename";
    const SamplePrinters::Sample& label = *SamplePrinters::Find("Label");
    for (const bool renamedUsedFirst : {true, false}) {
        SCOPED_TRACE(renamedUsedFirst ? "the renamed printer used first" : "the old name taken first");
        SamplePrinters::Install(label, before);
        Customize(before);
        const std::optional<std::wstring> identity = SpoolerIdentity(before);
        RenameThroughSpooler(before, after, label.model);
        if (renamedUsedFirst) {
            ExpectCustomized(after, true);
            AddThroughSpooler(before, label.model);
        } else {
            SamplePrinters::Install(label, before);
        }
        ExpectCustomized(before, false);
        EXPECT_NE(SpoolerIdentity(before), identity);
        ExpectCustomized(after, true);
        Delete(before);
        // Removing a printer deletes its settings, and only its own.
        EXPECT_TRUE(PrinterIdentity::Forget(before));
        ExpectCustomized(after, true);
        Delete(after);
        EXPECT_TRUE(PrinterIdentity::Forget(after));
    }
}

// Two printers that swap names, through a third, each keep their own settings; removing a printer made under a renamed
// one's old name leaves the renamed one's settings to it.
TEST(PrinterIdentity, PrintersThatSwapNamesEachKeepTheirOwn) {
    const OString first = "Swap First", second = "Swap Second", between = "Swap Between";
    const SamplePrinters::Sample& label = *SamplePrinters::Find("Label");
    SamplePrinters::Install(label, first);
    SamplePrinters::Install(label, second);
    Customize(first);
    ExpectCustomized(second, false);
    RenameThroughSpooler(first, between, label.model);
    RenameThroughSpooler(second, first, label.model);
    RenameThroughSpooler(between, second, label.model);
    ExpectCustomized(first, false);
    ExpectCustomized(second, true);

    // Renamed again, and a printer that the spooler made under the old name removed before either is used.
    RenameThroughSpooler(second, between, label.model);
    AddThroughSpooler(second, label.model);
    Delete(second);
    EXPECT_TRUE(PrinterIdentity::Forget(second));
    ExpectCustomized(between, true);
    for (const OString& name : {first, between}) {
        Delete(name);
        EXPECT_TRUE(PrinterIdentity::Forget(name));
    }
}

// While another process keeps the lock that matches printers with their settings, a removed printer's settings stay and
// the caller is told; once it is free, they go.
TEST(PrinterIdentity, SettingsThatCanNotBeForgottenNowAreSaidToStay) {
    const OString name = "Forgotten Later";
    SamplePrinters::Install(*SamplePrinters::Find("Label"), name);
    Customize(name);
    Delete(name);
    const PrintersKey printers = PrintersKeyOf(false);
    const OString key = printers.key + "\\" + PrinterKeyName(name);
    const auto kept = [&] {
        HKEY opened = nullptr;
        return RegOpenKeyExW(printers.hive, key, 0, KEY_READ, &opened) == ERROR_SUCCESS && UniqueKey(opened);
    };
    ASSERT_TRUE(kept());
    {
        std::promise<void> taken, release;
        const std::jthread holder([&] {
            OMutex lock(PrinterIdentity::kLockName, PrinterIdentity::kLockScope);
            const OAutoLock held(lock);
            taken.set_value();
            release.get_future().wait();
        });
        taken.get_future().wait();
        {
            const OLockDeadline soon(GetTickCount64() + 200);
            EXPECT_FALSE(PrinterIdentity::Forget(name));
        }
        release.set_value();
    }
    EXPECT_TRUE(kept());
    EXPECT_TRUE(PrinterIdentity::Forget(name));
    EXPECT_FALSE(kept());
}

namespace {

// The key of the printer's name in the computer's hive.
std::wstring MachineKeyOf(const OString& name) {
    return std::wstring(PrintersKeyOf(false).key.View()) + L"\\" + std::wstring(PrinterKeyName(name).View());
}

std::optional<std::wstring> KeyIdentity(const std::wstring& key) {
    wchar_t text[64] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(PrintersKeyOf(false).hive, key.c_str(), PrinterIdentity::kStoredName, RRF_RT_REG_SZ, nullptr, text,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(text);
}

void StoreIdentity(const std::wstring& key, const std::wstring& identity) {
    ASSERT_EQ(RegSetKeyValueW(PrintersKeyOf(false).hive, key.c_str(), PrinterIdentity::kStoredName, REG_SZ,
                              identity.c_str(), static_cast<DWORD>((identity.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

}  // namespace

// A removed printer's key belongs to a printer renamed since, whose own key in turn belongs to a third: while the place
// where that key must wait is taken, the removed printer's key stays where it was, and so does the renamed one's, and
// the caller is told; once the place is free, each key goes to its printer.
TEST(PrinterIdentity, ForgettingSaysWhenRenamedPrintersKeysCanNotBeUntangled) {
    const OString gone = "Untangle Gone", renamed = "Untangle Renamed", further = "Untangle Further";
    const std::wstring first = L"{00000000-0000-0000-0000-0000000000A1}";
    const std::wstring second = L"{00000000-0000-0000-0000-0000000000A2}";
    const SamplePrinters::Sample& label = *SamplePrinters::Find("Label");
    SamplePrinters::Install(label, renamed);
    SamplePrinters::Install(label, further);
    GiveSpoolerIdentity(renamed, first);
    GiveSpoolerIdentity(further, second);
    StoreIdentity(MachineKeyOf(gone), first);
    StoreIdentity(MachineKeyOf(renamed), second);
    const std::wstring blocker = std::wstring(PrintersKeyOf(false).key.View()) + L"\\<" + second + L">";
    StoreIdentity(blocker, second);

    EXPECT_FALSE(PrinterIdentity::Forget(gone));
    EXPECT_EQ(KeyIdentity(MachineKeyOf(gone)), first);
    EXPECT_EQ(KeyIdentity(MachineKeyOf(renamed)), second);
    EXPECT_FALSE(KeyIdentity(std::wstring(PrintersKeyOf(false).key.View()) + L"\\<" + first + L">"));

    ASSERT_EQ(RegDeleteTreeW(PrintersKeyOf(false).hive, blocker.c_str()), ERROR_SUCCESS);
    EXPECT_TRUE(PrinterIdentity::Forget(gone));
    EXPECT_FALSE(KeyIdentity(MachineKeyOf(gone)));
    EXPECT_EQ(KeyIdentity(MachineKeyOf(renamed)), first);
    EXPECT_EQ(KeyIdentity(MachineKeyOf(further)), second);
    for (const OString& name : {renamed, further}) {
        Delete(name);
        EXPECT_TRUE(PrinterIdentity::Forget(name));
    }
}

namespace {

constexpr const char* kInherited = "Left To Inherit";
// A printer set up as usual, whose keys are its own, beside it.
constexpr const char* kOwnKeys = "Own Keys";
constexpr const char* kStatusPort = "Settings:TcpIp Status Port";
constexpr DWORD kPlantedStatusPort = 9200, kAskedStatusPort = 9100;

// A log definition and a status port stored in the printer's keys, as an administrator stores them.
void PlantLogAndStatusPort(const OString& name, const OString& logName) {
    const std::unique_ptr<PrinterModel> model = ModelOf(name);
    ASSERT_TRUE(model);
    Log definition(model->GetRegistry());
    definition.SetLogName(logName);
    ASSERT_TRUE(definition.SaveToRegistry());
    ASSERT_TRUE(model->GetRegistry().SetDWORD(kStatusPort, kPlantedStatusPort));
}

// The status port that the monitor is told for the printer, through the plug-in table that it calls.
DWORD StatusPortOf(const OString& name) {
    using CommunicationLayer::CommunicationInterface;
    MONITOR_INTERFACE_2 table{};
    EXPECT_TRUE(CommunicationInterface::MonitorInterface(2, &table));
    CommunicationInterface plugIn;
    plugIn.Initialize(PrinterInfo(name));
    IO_INTERFACE_2 context{};
    context.printerName = name.c_str();
    context.plugIn = static_cast<CommunicationInterface*>(&plugIn);
    return table.GetTCPStatusPortNumber(&context, kAskedStatusPort);
}

// The logs that the Logging page of a sheet on the printer lists.
OStringArray ListedLogs(const OString& name) {
    PrinterHandle printer;
    EXPECT_TRUE(printer.Open(name));
    SampleUI ui;
    ui.init(printer, nullptr, prtui::kDefaultDevMode, prtui::kInteractive);
    const TestSheet page(ui, {"*:TOOLS/^LOGGING/LOGGING"});
    return page.Items(IDC_LOGS_LIST);
}

}  // namespace

// A printer that holds no identity yet, made by another program under the name of one that was set up, is opened
// first by a plain user's process, which may give it none: that process reads none of the earlier printer's settings,
// and what it saves goes nowhere that the printer could later take as its own.
TEST(PrinterIdentity, APlainUserWhoOpensANewPrinterFirstReadsNoneOfAnEarlierOnesSettings) {
    SamplePrinters::Install(*SamplePrinters::Find("Label"), kInherited);
    SamplePrinters::Install(*SamplePrinters::Find("Label"), kOwnKeys);
    Customize(kInherited);
    PlantLogAndStatusPort(kInherited, "Earlier");
    // The earlier printer stood in for a connection.
    {
        const std::unique_ptr<PrinterModel> model = ModelOf(kInherited);
        ASSERT_TRUE(model);
        ASSERT_TRUE(model->GetRegistry().SetBool(PrinterRegistry::kClientPath, true));
    }
    PlantLogAndStatusPort(kOwnKeys, "Own");
    // As another program makes it anew: the spooler holds no identity of it that the library reads (Wine's spooler
    // can't delete a value), and the keys of its name are the earlier printer's.
    {
        PrinterHandle printer;
        ASSERT_TRUE(printer.Open(kInherited));
        DWORD none = 0;
        ASSERT_EQ(SetPrinterDataExW(printer, PrinterIdentity::kDataKey, PrinterIdentity::kDataName, REG_DWORD,
                                    reinterpret_cast<BYTE*>(&none), sizeof none),
                  ERROR_SUCCESS);
    }
    ExpectPassesInChild("DISABLED_PlainUser.ReadsNoneOfAnEarlierPrintersSettings", PlainUserToken().get());
    for (const OString name : {kInherited, kOwnKeys}) {
        Delete(name);
        EXPECT_TRUE(PrinterIdentity::Forget(name));
    }
}

TEST(DISABLED_PlainUser, ReadsNoneOfAnEarlierPrintersSettings) {
    ExpectCustomized(kInherited, false);
    const std::unique_ptr<PrinterModel> model = ModelOf(kInherited);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->GetRegistry().SetString(kUserSetting, "planted"));
    EXPECT_NE(model->GetRegistry().GetString(kUserSetting), "planted");
    EXPECT_FALSE(model->GetRegistry().IsClient());

    // A UI object's other views go by the same decision: its rights come from this printer's access level, not the
    // earlier one's, and what its command script and a log definition save lands nowhere the earlier keys are: the
    // script's command says it failed, for it stored nothing.
    PrinterInstanceContextManager& manager = *PrinterInstanceContextManager::GetInstance();
    SampleUI ui;
    void* const context = manager.CreatePrinterInstanceContext(kInherited, &ui);
    ASSERT_TRUE(context);
    EXPECT_EQ(ui.GetNetworkPolicy().GetLocalAccessLevel(), NetworkPolicy::GetDefaultAccessLevel());
    EXPECT_FALSE(ui.IsRestricted());
    const std::string_view script = R"(<CommandScript><Command Action="ConfigureStatusMonitoring"><Verification>
        <VerifyPageComplete>true</VerifyPageComplete></Verification></Command></CommandScript>)";
    UniqueHeap<unsigned char> response;
    unsigned long size = 0;
    EXPECT_EQ(manager.ExecuteCommandScript(context, AsBytes(script).data(), static_cast<unsigned long>(script.size()),
                                           response.put(), &size, 0),
              0);
    ASSERT_TRUE(response);
    EXPECT_NE(std::string_view(reinterpret_cast<const char*>(response.get()), size)
                  .find(R"(Action="ConfigureStatusMonitoring" Succeeded="False")"),
              std::string_view::npos);
    manager.DestroyPrinterInstanceContext(context);
    // A page reads through its own view: the logging page lists none of the earlier printer's logs, and a printer's
    // own, and the monitor is told the model's status port, not the earlier printer's.
    EXPECT_EQ(ListedLogs(kInherited), OStringArray{});
    EXPECT_EQ(ListedLogs(kOwnKeys), OStringArray{"Own"});
    const auto modelsStatusPort = static_cast<DWORD>(model->GetTCPStatusPortDefault(kAskedStatusPort));
    EXPECT_NE(modelsStatusPort, kPlantedStatusPort);
    EXPECT_EQ(StatusPortOf(kInherited), modelsStatusPort);
    EXPECT_EQ(StatusPortOf(kOwnKeys), kPlantedStatusPort);
    Log definition(ui.GetRegistry());
    definition.SetLogName("Planted");
    EXPECT_FALSE(definition.SaveToRegistry());

    const PrinterRegistry earlier(kInherited);
    DriverSettings settings;
    settings.Load(earlier);
    EXPECT_FALSE(settings.VerifyPageComplete());
    EXPECT_FALSE(Log(earlier).LogExists("Planted"));
}

// Only the system and administrators may open the lock under which the computer's keys are matched, so a plain user can
// neither hold it, to keep remove-printer and every matching waiting, nor take its name; the user's own process still
// matches that user's keys, under the user's own lock, while an administrator's process holds the computer's.
TEST(PrinterIdentity, APlainUserTakesNoIdentityLockOfTheAdministratorsAndMatchesItsOwnKeysBeside) {
    const OString name = "Own Turn";
    SamplePrinters::Install(*SamplePrinters::Find("Label"), name);
    // The user's key holds no identity now, which the user's process gives it.
    const PrintersKey users = PrintersKeyOf(true);
    const std::wstring userKey = std::wstring(users.key.View()) + L"\\" + std::wstring(PrinterKeyName(name).View());
    ASSERT_EQ(RegDeleteKeyValueW(users.hive, userKey.c_str(), PrinterIdentity::kStoredName), ERROR_SUCCESS);
    OMutex lock(PrinterIdentity::kLockName, PrinterIdentity::kLockScope);
    {
        const OAutoLock held(lock);
        ExpectPassesInChild("DISABLED_PlainUser.TakesNoIdentityLockOfTheAdministrators", PlainUserToken().get());
    }
    EXPECT_TRUE(lock.LockUntil(GetTickCount64() + 50)) << "Nobody else holds it";
    lock.Unlock();
    Delete(name);
    EXPECT_TRUE(PrinterIdentity::Forget(name));
}

TEST(DISABLED_PlainUser, TakesNoIdentityLockOfTheAdministrators) {
    EXPECT_THROW((OMutex{PrinterIdentity::kLockName, PrinterIdentity::kLockScope}), OException);
    const OString shared = SharedObjectName(PrinterIdentity::kLockName, PrinterIdentity::kLockScope);
    EXPECT_FALSE(UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, shared)));
    EXPECT_FALSE(UniqueHandle(CreateMutexW(nullptr, FALSE, shared)));
    EXPECT_TRUE(PrinterIdentity::Adopt("Own Turn").user);
}

// Holds the lock that matches printers with their settings for another program's test (tickets/add_printer.sh): it
// writes the file CORVANE_LOCK_HOLD names with ".held" once the lock is held, and lets go when the one with ".release"
// appears, or after two minutes at most.
TEST(DISABLED_IdentityLock, HeldUntilReleased) {
    wchar_t flag[MAX_PATH] = {};
    ASSERT_TRUE(GetEnvironmentVariableW(L"CORVANE_LOCK_HOLD", flag, MAX_PATH));
    OMutex lock(PrinterIdentity::kLockName, PrinterIdentity::kLockScope);
    const OAutoLock held(lock, GetTickCount64() + PrinterIdentity::kLongestWait);
    ASSERT_TRUE(held.Held());
    const UniqueHandle told(
        CreateFileW((std::wstring(flag) + L".held").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_NE(told.get(), INVALID_HANDLE_VALUE);
    const std::wstring release = std::wstring(flag) + L".release";
    for (const ULONGLONG end = GetTickCount64() + 120000;
         GetFileAttributesW(release.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount64() < end;)
        Sleep(50);
}
