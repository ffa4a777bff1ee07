#include "core/base/exception.h"
#include "core/base/handles.h"
#include "core/registry/oregistry.h"
#include "frame/module/component_versions.h"
#include "frame/module/module.h"
#include "ui/activation_context.h"

#include <gmock/gmock.h>

namespace {

HANDLE CurrentContext() {
    HANDLE context = nullptr;
    GetCurrentActCtx(&context);
    ReleaseActCtx(context);
    return context;
}

LRESULT CALLBACK PassOn(int code, WPARAM wParam, LPARAM lParam) {
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The names that the library imports from one module, as the linker wrote them.
std::vector<std::string> ImportedNames(const char* module) {
    const auto* const base = reinterpret_cast<const BYTE*>(GetModuleHandleW(GetModulePath()));
    const auto& headers =
        *reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<std::string> names;
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
         ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), module) != 0)
            continue;
        for (auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
             thunk->u1.AddressOfData; ++thunk) {
            if (!IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal))
                names.emplace_back(reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + thunk->u1.AddressOfData)->Name);
        }
    }
    return names;
}

}  // namespace

TEST(ActivationContext, ScopesNestAndEnd) {
    ASSERT_TRUE(Fusion_IsEnabled());
    {
        const ActivationContextScope library;
        {
            const ActivationContextScope process(false);
            EXPECT_NE(CurrentContext(), Fusion_GetContext());
        }
        EXPECT_EQ(CurrentContext(), Fusion_GetContext());
    }
    EXPECT_NE(CurrentContext(), Fusion_GetContext());
}

TEST(HookState, KeepsItsFirstOwnerUntilThatLeaves) {
    int objects[2];
    auto* const first = reinterpret_cast<prtui*>(&objects[0]);
    auto* const second = reinterpret_cast<prtui*>(&objects[1]);
    auto& state = PrinterPropertiesHookState::Get();

    ASSERT_TRUE(state.Install(first, PassOn));
    EXPECT_TRUE(state.Install(second, PassOn));
    state.Release(second);
    EXPECT_NE(state.GetHook(), nullptr);
    EXPECT_EQ(state.TakeOwner(), first);
    EXPECT_EQ(state.GetHook(), nullptr);
    EXPECT_EQ(state.TakeOwner(), nullptr);
}

TEST(ComponentVersions, ComparesOnlyTheRequiredParts) {
    const OString library = GetModulePath();
    OTypedArray<int> parts;
    const OString own = GetFileVersionString(library, &parts);
    ASSERT_EQ(parts.GetSize(), 4);
    const OString major = OString::FromNumber(parts[0]);

    const std::pair<OString, int> cases[] = {{own, 0}, {major, 0}, {L"", 1}, {L"1.99", 1}, {major + L".99", -1}};
    for (const auto& [required, result] : cases)
        EXPECT_EQ(CompareComponentVersion(library, required), result) << required.Narrow();

    EXPECT_EQ(CompareFileVersion(L"missing.dll", L"0.0"), -1);
    EXPECT_EQ(GetComponentVersion(L"missing.dll"), L"");
}

TEST(ComponentVersions, TheLibraryDescribesItself) {
    FileVersionStrings strings;
    EXPECT_FALSE(GetFileVersionStrings(L"missing.dll", strings));
    ASSERT_TRUE(GetFileVersionStrings(GetModulePath(), strings));
    EXPECT_TRUE(strings.productVersion.StartsWith(GetFileVersionString(GetModulePath())));
    EXPECT_EQ(strings.companyName, L"Corvane");
}

TEST(ComponentVersions, RichEditThatIsTooOldIsNotAtLeast) {
    EXPECT_EQ(GetComponentVersion(L"richedit"), L"3.0");
    EXPECT_TRUE(IsComponentVersionAtLeast(L"RichEdit", L"2.0"));
    EXPECT_EQ(CompareComponentVersion(L"RichEdit", L"1.0"), 1);
    EXPECT_EQ(CompareComponentVersion(L"RichEdit", L"99.0"), -1);
    EXPECT_FALSE(IsComponentVersionAtLeast(L"RichEdit", L"99.0"));
}

TEST(ComponentVersions, HtmlHelpHasTheBrowsersVersion) {
    const ORegistry registry;
    const OString path = L"LOCAL_MACHINE:Software/Microsoft/Internet Explorer/Version";
    const ScopeExit restore([&, earlier = registry.GetString(path)] { registry.SetString(path, earlier); });
    registry.SetString(path, L"9.11");
    EXPECT_EQ(GetComponentVersion(L"html help"), L"9.11");
    EXPECT_TRUE(IsComponentVersionAtLeast(L"HTML Help", L"9.2"));
    EXPECT_FALSE(IsComponentVersionAtLeast(L"HTML Help", L"9.11.1"));
    registry.SetString(path, L"");
    EXPECT_FALSE(IsComponentVersionAtLeast(L"HTML Help", L"0"));
}

TEST(ComponentVersions, ApplicationIsFoundThroughItsDocuments) {
    const ORegistry registry;
    ApplicationVersionRecord record;
    EXPECT_FALSE(ReadApplicationVersionRecord(record));
    EXPECT_EQ(GetApplicationVersion(record), L"");

    const ScopeExit remove([&] {
        registry.Delete(L"CLASSES_ROOT:.qmk");
        registry.Delete(L"CLASSES_ROOT:Label.Document");
    });
    registry.SetString(L"CLASSES_ROOT:.qmk:: ", L"Label.Document");
    registry.SetString(L"CLASSES_ROOT:Label.Document/shell/open/command:: ", L"\"" + GetModulePath() + L"\" \"%1\"");
    ASSERT_TRUE(ReadApplicationVersionRecord(record));
    EXPECT_TRUE(GetFileVersionString(GetModulePath()).StartsWith(GetApplicationVersion(record)));
    EXPECT_FALSE(GetApplicationBuild(record).IsEmpty());
}

// Visual styles are optional: a system without uxtheme.dll must still load the library.
TEST(Module, ImportsNoOptionalSystemLibrary) {
    const auto* const base = reinterpret_cast<const BYTE*>(GetModuleHandleW(GetModulePath()));
    ASSERT_NE(base, nullptr);
    const auto& headers =
        *reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<std::string> names;
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
         ++entry)
        names.push_back(OString(reinterpret_cast<const char*>(base + entry->Name)).MakeLower().Narrow());
    EXPECT_THAT(names, testing::Contains("user32.dll"));
    EXPECT_THAT(names, testing::Not(testing::Contains("uxtheme.dll")));
}

// The core library writes and reads its own objects' sections, knows the printer's ports and finds a family's modules;
// how the library's own sections, pages, report and plug-ins decide is the library's, so it asks the core for none of
// that.
TEST(Module, KeepsItsOwnRulesOutOfTheCore) {
    const std::vector<std::string> imported = ImportedNames("Corvane_DriverCore.dll");
    ASSERT_THAT(imported, testing::Contains(testing::HasSubstr("KDS_FindAttribute")));
    ASSERT_THAT(imported, testing::Contains(testing::HasSubstr("KDS_CanImport")));
    for (const char* rule : {
             "KDS_WriteTree",          // the network and security sections
             "KDS_ImportTrees",        //
             "KDS_FindSections",       //
             "IsDefaultSection",       // the current settings' section
             "6Preset9WriteData",      //
             "6Preset8ReadData",       //
             "KDS_WhyNotImport",       // which model's sections the printer takes
             "GetDefaultKey",          // the MIFARE cards' factory key
             "GetNetworkMonitorName",  // the report's table of ports
             "GetChangeCRC32",         // what each encoder page counts as its change
             "CountUsedHeads",         // the heads that the colour pages count
             "8HasRatio",              // the symbologies that the bar-code editor offers ratios for
             "GetUserLanguage",        // the locale's system language
             "ConfigModuleName",       // the module of a family's plug-ins
         })
        EXPECT_THAT(imported, testing::Not(testing::Contains(testing::HasSubstr(rule)))) << rule;
}
