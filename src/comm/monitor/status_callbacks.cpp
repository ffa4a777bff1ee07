// The two levels of the status table. At level 1 the monitor's context is the plug-in object itself.

#include "comm/monitor/communication_interface.h"
#include "comm/monitor/plug_in_callbacks.h"
#include "core/printer/printer_model.h"

namespace CommunicationLayer {

namespace {

constexpr DWORD kSimultaneousClosesTcpFlag = 0x100;
constexpr DWORD kLevel1Features = kFeaturePageCaching | kFeatureAlternateStatusPort;

PortKind KindOfPort(const PlugIn& plugIn) {
    if (plugIn.IsPortSerial())
        return kPortSerial;
    if (plugIn.IsPortParallel())
        return kPortParallel;
    return plugIn.IsPortUSB() ? kPortUsb : kPortTcpIp;
}

void SeedLevel2(StatusCapabilities& capabilities, const PrinterModel& model, PortKind kind) {
    const DWORD flags = model.GetSimultaneousStatusPortFlags();
    const bool simultaneous = (kind == kPortUsb || kind == kPortTcpIp) && (flags & kind);
    capabilities.SetSimultaneousStatusSupport(simultaneous);
    capabilities.SetSimultaneousStatusTCPClose(simultaneous && (flags & kSimultaneousClosesTcpFlag));
    capabilities.FileUploadIfNoPrinterError(model.StatusAllowsFileUploadIfNoPrinterError());
    capabilities.SetStatusQueryForLastJobInQueue(!model.SuppressStatusQueryForLastJobInQueue());
}

DWORD FlagIf(bool condition, DWORD flag) {
    return condition ? flag : 0;
}

DWORD FeatureFlags(const StatusCapabilities& capabilities) {
    return FlagIf(capabilities.PageCaching(), kFeaturePageCaching) |
           FlagIf(capabilities.AlternateStatusPort(), kFeatureAlternateStatusPort) |
           FlagIf(capabilities.AlternateStatusPort2(), kFeatureAlternateStatusPort2) |
           FlagIf(capabilities.IsSimultaneousStatusSupported(), kFeatureSimultaneousStatus) |
           FlagIf(capabilities.IsSimultaneousStatusTCPClose(), kFeatureSimultaneousStatusClosesTcp) |
           FlagIf(capabilities.FileUploadIfNoPrinterError(), kFeatureFileUploadIfNoError) |
           FlagIf(capabilities.GetStatusQueryForLastJobInQueue(), kFeatureStatusForLastJob);
}

bool FillCapabilities(CommunicationInterface& plugIn, int level, MONITOR_CAPABILITIES_1& record) {
    const PrinterModel* model = plugIn.GetModel();
    const DWORD ports = model ? model->GetStatusPortFlags() | model->GetNoVerifyCompleteFlags() : 0;
    const PortKind kind = KindOfPort(plugIn);
    const DWORD noVerify = NoVerifyCompleteFlag(kind);

    StatusCapabilities capabilities;
    capabilities.StatusMonitoring(ports & kind);
    capabilities.VerifyComplete(!(ports & noVerify));
    if (level == 2 && model)
        SeedLevel2(capabilities, *model, kind);
    plugIn.GetStatusCapabilities(capabilities);

    record.ports = (ports & ~(kind | noVerify)) | FlagIf(capabilities.StatusMonitoring(), kind) |
                   FlagIf(!capabilities.VerifyComplete(), noVerify);
    record.features = level == 2 ? FeatureFlags(capabilities) : FeatureFlags(capabilities) & kLevel1Features;
    return true;
}

}  // namespace

struct StatusCallbacks : PlugInCallbacks<CommunicationInterface> {
    using Object = CommunicationInterface;

    static void Fill(const StatusResponse& status, STATUS_RESPONSE_1* record) { status._FillStatusResponse1(record); }
    static void Fill(const StatusResponse& status, STATUS_RESPONSE_2* record) { status._FillStatusResponse2(record); }

    static DWORD CopyStatusCommand(Object& plugIn, char* buffer, DWORD size) {
        plugIn.GetStatusCommand(plugIn.command);
        const DWORD length = plugIn.command.GetSize();
        if (buffer && length <= size)
            std::ranges::copy(plugIn.command, buffer);
        return length;
    }

    template <class Record>
    static DWORD Interpret(Object& plugIn, const char* data, DWORD length, Record* record) {
        QueryResponse response;
        response.SetResponse(data, static_cast<int>(length));
        StatusResponse status(record->fields);
        const DWORD used =
            std::min<DWORD>(plugIn.InterpretResponse(plugIn.command, response, status), response.GetLength());
        if (used != 0) {
            plugIn.lastResponse.SetResponse(data, static_cast<int>(used));
            Fill(status, record);
        }
        return used;
    }

    static const QueryCommand& TakeCommand(Object& plugIn, const IO_INTERFACE_2& context) {
        plugIn.command.SetBinary(context.lastCommand, context.lastCommandLength);
        return plugIn.command;
    }

    static const QueryCommand& TakeQuery(Object& plugIn, const IO_INTERFACE_2& context) {
        if (context.queryParameters)
            plugIn.command.SetParameters(context.queryParameters);
        return TakeCommand(plugIn, context);
    }

    static void OnStatusEvent(Object& plugIn, const IO_INTERFACE_2& context, DWORD event) {
        switch (event) {
        case kEventCreate:
            plugIn.interfaceLevel = 2;
            return;
        case kEventPreStatus:
            return plugIn.OnPreStatus(TakeCommand(plugIn, context));
        case kEventPostStatus:
            return plugIn.OnPostStatus(plugIn.command, plugIn.lastResponse);
        case kEventPreQuery:
            plugIn.KeepModelCurrent();
            return plugIn.OnPreQuery(TakeQuery(plugIn, context));
        case kEventPostQuery:
            return plugIn.OnPostQuery(plugIn.command, plugIn.lastResponse);
        case kEventQueryCommandSent:
            return plugIn.OnQueryCommandSent(TakeQuery(plugIn, context));
        case kEventReadTimeout:
            return plugIn.OnReadTimeout(plugIn.command);
        }
    }

    template <class Action>
    static auto WithObject(void* context, Action action) {
        using Result = std::invoke_result_t<Action, Object&>;
        return ExceptionBoundary(Object::kClassName,
                                 [&] { return context ? action(*static_cast<Object*>(context)) : Result(); });
    }

    static MONITOR_INTERFACE_1 Level1() {
        MONITOR_INTERFACE_1 table{};
        table.version = 1;
        table.CreatePrinterContext = [](const wchar_t* printerName) -> void* {
            return ExceptionBoundary(Object::kClassName, [&] {
                Object* plugIn = Create(PrinterInfo(printerName));
                plugIn->interfaceLevel = 1;
                return plugIn;
            });
        };
        table.DestroyPrinterContext = [](void* context) { delete static_cast<Object*>(context); };
        table.GetMonitorCapabilities = [](void* context, MONITOR_CAPABILITIES_1* record) {
            return WithObject(context, [&](Object& plugIn) {
                plugIn.KeepModelCurrent();
                return FillCapabilities(plugIn, 1, *record);
            });
        };
        table.GetStatusCommand = [](void* context, void*, char* buffer, DWORD size) {
            return WithObject(context, [&](Object& plugIn) { return CopyStatusCommand(plugIn, buffer, size); });
        };
        table.InterpretResponse = [](void* context, void*, const char* data, DWORD length, STATUS_RESPONSE_1* record) {
            return WithObject(context, [&](Object& plugIn) { return Interpret(plugIn, data, length, record); });
        };
        return table;
    }

    static void Event(IO_INTERFACE_2* context, DWORD event) {
        Dispatch(context, event, [&](Object& plugIn) { OnStatusEvent(plugIn, *context, event); });
    }

    static bool GetMonitorCapabilities(IO_INTERFACE_2* context, MONITOR_CAPABILITIES_2* record) {
        // Every poll and every request about monitoring asks this first.
        return With(context, [&](Object& plugIn) {
            plugIn.KeepModelCurrent();
            return FillCapabilities(plugIn, 2, *record);
        });
    }

    static DWORD GetStatusCommand(IO_INTERFACE_2* context, char* buffer, DWORD size) {
        return With(context, [&](Object& plugIn) { return CopyStatusCommand(plugIn, buffer, size); });
    }

    static DWORD InterpretResponse(IO_INTERFACE_2* context, const char* data, DWORD length, STATUS_RESPONSE_2* record) {
        return With(context, [&](Object& plugIn) { return Interpret(plugIn, data, length, record); });
    }

    static DWORD IsQueryComplete(IO_INTERFACE_2* context, const char* data, DWORD length) {
        return With(context, [&](Object& plugIn) {
            plugIn.lastResponse.SetResponse(data, static_cast<int>(length));
            return plugIn.IsQueryComplete(plugIn.command, plugIn.lastResponse);
        });
    }

    static bool RequestStatus(IO_INTERFACE_2* context, STATUS_RESPONSE_2* record) {
        return With(context, [&](Object& plugIn) {
            StatusResponse status(record->fields);
            const bool given = plugIn.RequestStatus(status);
            if (given)
                Fill(status, record);
            return given;
        });
    }

    static DWORD GetTCPStatusPortNumber(IO_INTERFACE_2* context, DWORD port) {
        return With(context, [&](Object& plugIn) {
            plugIn.KeepModelCurrent();
            const PrinterModel* model = plugIn.GetModel();
            DWORD statusPort = (model ? model->GetRegistry() : PrinterRegistry(plugIn.GetPrinterName()))
                                   .GetDWORD("Settings:TcpIp Status Port", 0);
            if (statusPort == 0 && model)
                statusPort = model->GetTCPStatusPortDefault(static_cast<int>(port));
            return plugIn.GetTCPStatusPortNumber(port, statusPort);
        });
    }

    static MONITOR_INTERFACE_2 Level2() {
        return {{2},
                Event,
                GetMonitorCapabilities,
                GetStatusCommand,
                InterpretResponse,
                IsQueryComplete,
                RequestStatus,
                SmartCardEncode,
                SendDriverCommand,
                GetTCPStatusPortNumber,
                {}};
    }
};

bool CommunicationInterface::MonitorInterface(unsigned long level, MONITOR_INTERFACE* table) {
    if (table && level == 1)
        *static_cast<MONITOR_INTERFACE_1*>(table) = StatusCallbacks::Level1();
    else if (table && level == 2)
        *static_cast<MONITOR_INTERFACE_2*>(table) = StatusCallbacks::Level2();
    else
        return false;
    return true;
}

}  // namespace CommunicationLayer
