#include "frame/access_layer.h"

#include "comm/policy/network_policy.h"
#include "core/base/handles.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_info.h"
#include "core/proxy/driver_dll_proxy.h"
#include "core/registry/registry_read_scope.h"
#include "frame/prtui.h"

namespace {

constexpr DWORD kPipeWait = 10000;
constexpr long kNoUIObject = -2;

// Reads the request's arguments in their order and runs it. Nothing for a request that gets no reply.
std::optional<uint64_t> Serve(DriverDLLProxy& proxy, HANDLE pipe, const OString& request) {
    const auto number = [&] {
        uint64_t value = 0;
        DriverDLLProxy::GetPipeData(pipe, value);
        return value;
    };
    const auto text = [&] {
        OString value;
        DriverDLLProxy::GetPipeData(pipe, value);
        return value;
    };
    const auto integer = [&] { return static_cast<int>(number()); };

    if (request == "DAL_Printer_Open") {
        PrinterHandle printer;
        return printer.Open(text()) ? proxy.DAL_Printer_Open(printer) : 0;
    }

    using Call = std::function<uint64_t(uint64_t context)>;
    const std::map<OString, Call> calls = {
        {"DAL_Printer_Close",
         [&](uint64_t context) {
             proxy.DAL_Printer_Close(context);
             return 0;
         }},
        {"DAL_Settings_Save",
         [&](uint64_t context) {
             proxy.DAL_Settings_Save(context);
             return 0;
         }},
        {"DAL_Settings_Export",
         [&](uint64_t context) {
             const OString path = text();
             proxy.DAL_Settings_Export(context, path, integer());
             return 0;
         }},
        {"DAL_Settings_Import",
         [&](uint64_t context) {
             const OString path = text();
             proxy.DAL_Settings_Import(context, path, integer());
             return 0;
         }},
        {"DAL_Settings_Reset",
         [&](uint64_t context) {
             proxy.DAL_Settings_Reset(context, integer());
             return 0;
         }},
        {"DAL_Printer_Action", [&](uint64_t context) { return proxy.DAL_Printer_Action(context, integer()); }},
        {"DAL_Printer_ActionUI",
         [&](uint64_t context) {
             const auto owner = reinterpret_cast<HWND>(number());
             return proxy.DAL_Printer_ActionUI(context, owner, integer());
         }},
        {"DAL_Printer_ActionFlag",
         [&](uint64_t context) { return static_cast<uint32_t>(proxy.DAL_Printer_ActionFlag(context, integer())); }},
    };
    const auto call = calls.find(request);
    return call == calls.end() ? std::nullopt : std::optional(call->second(number()));
}

// The calls that answer nothing tell a refusal by the thread's last error, and a call that ran by its absence.
template <class Work>
void IfPermitted(prtui* ui, Work work) {
    if (!ui || !ui->Permits(UserRight::kSharedSettings))
        return;
    work();
    SetLastError(ERROR_SUCCESS);
}

// For the calls that refuse by themselves, such as an import or a reset: only tells the caller how it went.
template <class Work>
void Reported(prtui* ui, Work work) {
    if (!ui)
        return;
    work();
    if (ui->Permits(UserRight::kSharedSettings))
        SetLastError(ERROR_SUCCESS);
}

}  // namespace

void _DAL_Printer_Open(void* printer) {
    NetworkPolicy(PrinterInfo(printer).GetPrinterName()).CreateShadow();
}

// Closing is an entry point of its own, and reads each of the printer's keys once.
void _DAL_Printer_Close(prtui* ui) {
    const RegistryReadScope reads;
    delete ui;
}

void _DAL_Settings_Load(prtui* ui) {
    if (ui)
        ui->Settings_Load();
}

// Saving writes the printer's default DEVMODE, stocks, presets and fonts, and pushes the shadow: shared settings all.
// Nobody is there to ask about an item that another writer changed too: it stays the other's, and the log tells it.
void _DAL_Settings_Save(prtui* ui) {
    IfPermitted(ui, [&] { ui->SaveUnasked([ui] { ui->Settings_Save(); }, "this program's change"); });
}

void _DAL_Settings_Export(prtui* ui, const wchar_t* path, KDSettingsFilter filter) {
    if (ui)
        ui->Settings_Export(path, filter, nullptr);
}

void _DAL_Settings_Import(prtui* ui, const wchar_t* path, KDSettingsFilter filter) {
    Reported(ui, [&] { ui->Settings_Import(path, filter, nullptr); });
}

void _DAL_Settings_Reset(prtui* ui, KDSettingsFilter filter) {
    Reported(ui, [&] { ui->Settings_Reset(filter); });
}

bool _DAL_Printer_Action(prtui* ui, int action) {
    return _DAL_Printer_ActionUI(ui, nullptr, action);
}

bool _DAL_Printer_ActionUI(prtui* ui, HWND owner, int action) {
    return ui && ui->DAL_Action(owner, action);
}

long _DAL_Printer_ActionFlag(prtui* ui, int action) {
    return ui ? static_cast<long>(ui->DAL_ActionFlag(action)) : kNoUIObject;
}

void _DAL_Printer_SendFile(prtui* ui, const wchar_t* path) {
    if (!ui)
        return;
    SetLastError(ERROR_SUCCESS);
    ui->DAL_SendFile(path);
}

namespace {

// A pipe of this computer. Names that climb out of the pipes' folder would reach files and devices, and Windows drops
// the dots and spaces at the end of a part, so that ".. " climbs as ".." does.
bool IsLocalPipeName(const OString& name) {
    const OString prefix = "\\\\.\\pipe\\";
    if (!name.StartsWithNoCase(prefix) || name.GetLength() == prefix.GetLength() || name.Contains("/"))
        return false;
    const OStringArray parts = OStringArray::FromSplit(name.Mid(prefix.GetLength()), "\\");
    return std::ranges::none_of(
        parts, [](const OString& part) { return part.IsEmpty() || part.EndsWith(".") || part.EndsWith(" "); });
}

}  // namespace

void _DAL_Proxy(HWND, HINSTANCE, wchar_t* commandLine, int) {
    if (!commandLine || !IsLocalPipeName(commandLine) || !WaitNamedPipeW(commandLine, kPipeWait))
        return;
    // The other end may learn who serves it, but not act as this process.
    const UniqueHandle pipe(CreateFileW(commandLine, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                                        nullptr));
    if (DWORD mode = PIPE_READMODE_MESSAGE; !pipe || !SetNamedPipeHandleState(pipe.get(), &mode, nullptr, nullptr))
        return;

    DriverDLLProxy proxy;
    try {
        for (OString request; request != "DAL_Printer_Close";) {
            DriverDLLProxy::GetPipeData(pipe.get(), request);
            if (const auto reply = Serve(proxy, pipe.get(), request))
                DriverDLLProxy::PutPipeData(pipe.get(), *reply);
        }
    } catch (const DriverProxyException&) {
        // The client has gone, and with it the reason to run.
    }
}

void _DAL_ProxyW(HWND window, HINSTANCE instance, wchar_t* commandLine, int show) {
    _DAL_Proxy(window, instance, commandLine, show);
}
