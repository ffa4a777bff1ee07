// Who the user is, which driver this is, and whether the printer's server can be reached.

#include "comm/policy/network_policy.h"
#include "core/base/file_version_info.h"
#include "core/base/process_utility.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_info.h"
#include "core/printer/user_info.h"
#include "core/registry/printer_registry.h"
#include "core/registry/registry_read_scope.h"
#include "frame/module/module.h"
#include "comm/pages/network_error_ids.h"
#include "frame/common_ids.h"
#include "frame/printer_action.h"
#include "frame/prtpage.h"

namespace {

OString OwnVersionString(const OString& name) {
    return FileVersionInfo(ProcessUtility::GetModuleName(GetModuleInstance())).GetVersionString(name);
}

bool UsesNetwork(const PrinterInfo& printer) {
    if (printer.IsClient())
        return PrinterInfo::IsBidirectionalEnabled(printer.GetPrinterName());
    return printer.IsShared() && !printer.GetMonitorName().IsEmpty();
}

}  // namespace

// The user's level, which a test may limit, is the token's and decided once. The level that the printer asks for may
// change while the object is open: each request or save that lets a change or an action through (Permits, and each of
// the object's saves) reads it as it is stored now, as the monitor's sessions read theirs at each request. The
// registry's guard, asked at every write of such a whole operation, and what a page shows (IsRestricted) follow the
// last such decision.
void prtui::DecideRights(bool afresh) const {
    if (!afresh && isRestricted)
        return;
    const DWORD error = GetLastError();
    if (!userLevel) {
        userLevel = UserInfo().GetAccessLevel();
        isAdmin = IsAdministrator(*userLevel);
    }
    // One call into the library decides by one reading, which any change through the registry drops.
    const std::wstring name = (OString("Access level\\") << printerName).c_str();
    auto granted = RegistryReadScope::FindMade<bool>(name);
    if (!granted) {
        granted = std::make_shared<const bool>(HasUserRight(*networkPolicy, UserRight::kSharedSettings, *userLevel));
        RegistryReadScope::KeepMade<bool>(name, granted);
    }
    isRestricted = !*granted;
    SetLastError(error);
}

bool prtui::IsUserAdmin() const {
    DecideRights(false);
    return *isAdmin;
}

bool prtui::IsRestricted() const {
    DecideRights(false);
    return *isRestricted;
}

bool prtui::Permits(UserRight right) const {
    return Granted(right, true);
}

// So the security right never stands without the shared one that it includes.
bool prtui::Granted(UserRight right, bool afresh) const {
    DecideRights(afresh);
    const bool granted = !*isRestricted && (right != UserRight::kSecuritySettings || IsUserAdmin());
    if (!granted)
        SetLastError(ERROR_ACCESS_DENIED);
    return granted;
}

void prtui::GuardRegistry() {
    const auto guard = std::make_shared<const ORegistry::WriteGuard>([this](ORegistry::SharedRoot root) {
        return Granted(
            root == ORegistry::SharedRoot::kSecurity ? UserRight::kSecuritySettings : UserRight::kSharedSettings,
            false);
    });
    registryGuard = guard;
    GetRegistry().SetWriteGuard(guard);
    networkPolicy->GuardChanges(guard);
}

bool prtui::MayRunAction(unsigned long actionFlags) const {
    return !(actionFlags & kActionNeedsRights) || Permits(UserRight::kSharedSettings);
}

OString prtui::GetDriverVersion() const {
    return OwnVersionString("ProductVersion");
}

long prtui::GetCopyrightStart() {
    if (copyrightStart == 0)
        GetCopyrightYears();
    return copyrightStart;
}

long prtui::GetCopyrightEnd() {
    if (copyrightEnd == 0)
        GetCopyrightYears();
    return copyrightEnd;
}

void prtui::GetCopyrightYears() {
    constexpr int kYearLength = 4;
    const OString notice = OwnVersionString("LegalCopyright");
    const int first = notice.FindOneOf("12");
    if (first < 0)
        return;
    copyrightStart = notice.Mid(first, kYearLength).ToLong();
    const bool isRange = notice[first + kYearLength] == L'-';
    copyrightEnd = isRange ? notice.Mid(first + kYearLength + 1, kYearLength).ToLong() : copyrightStart;
}

void prtui::ValidateNetworkConnection(bool interactive) {
    if (!printerless && networkPolicy->GetNetworkEnabled())
        ValidateNetworkConnection(PrinterInfo::ReadSharing(printerName), interactive);
}

void prtui::ValidateNetworkConnection(const PrinterInfo& printer, bool interactive) {
    if (!UsesNetwork(printer))
        return;
    const char* dialog = printer.IsClient() ? "*:^NETWORK_ERROR/UI_CLIENT" : "*:^NETWORK_ERROR/UI_SERVER";
    // A dialog that can't be shown has asked nobody: the connection is tried a few times more, and networking stays on.
    constexpr int kUnaskedTries = 3;
    int unasked = 0;
    networkPolicy->RefreshNetworkState();
    while (networkPolicy->GetConnectionType() != ClientUtility::kAnswered) {
        // Asking nobody, it turns networking off only where the user may change the shared settings.
        if (!interactive) {
            networkPolicy->SetNetworkEnabled(false);
            return;
        }
        const ByteVector kept(DevModeBytes(workingDevMode).begin(), DevModeBytes(workingDevMode).end());
        const int answer = locale.GetDialog(dialog) ? prtpage::DialogModal(this, nullptr, dialog) : -1;
        if (answer == IDC_NETWORK_ERROR_TURN_OFF) {
            // Networking is the printer's, for every user: one who may not change the shared settings is told.
            if (!networkPolicy->SetNetworkEnabled(false))
                prtpage(this, nullptr).Message(IDS_ACTION_RESTRICTED, IDS_ACCESS_DENIED, MB_ICONERROR);
            return;
        }
        if (answer == IDCANCEL)
            std::ranges::copy(kept, reinterpret_cast<unsigned char*>(workingDevMode));
        if (answer == -1 && ++unasked == kUnaskedTries)
            return;
        networkPolicy->RefreshNetworkState();
    }
}
