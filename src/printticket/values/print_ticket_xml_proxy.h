#pragma once

#include "core/base/handles.h"
#include "printticket/values/devmode_wrapper.h"
#include "printticket/values/ticket_request.h"
#include "printticket/values/trace_log.h"
#include "printticket/xml/xml_document.h"

#include <prntvpt.h>

namespace Corvane::PrintTicketLib {

enum class ProxyTarget { None, Printer, DriverModule, ModelModule };

// A client's channel to one target: an installed printer through the system's Print Ticket API, or a driver or model
// module through its exported request functions. Detach on the thread that attached to a printer.
class CONFIGBASE_API PrintTicketXmlProxy {
public:
    PrintTicketXmlProxy() = default;
    PrintTicketXmlProxy(const PrintTicketXmlProxy&) = delete;
    PrintTicketXmlProxy& operator=(const PrintTicketXmlProxy&) = delete;
    ~PrintTicketXmlProxy() { Detach(); }

    bool AttachToPrinter(const XmlString& name);
    bool AttachToDriver(const XmlString& name, const XmlString& modulePath);
    // The module is handed the texts as (second, first, third).
    bool AttachToModel(const XmlString& first, const XmlString& second, const XmlString& third,
                       const XmlString& modulePath);
    void Detach();
    bool IsAttached() const { return IsPrinterTarget(target) ? provider != nullptr : context != nullptr; }
    ProxyTarget GetProxyTarget() const { return target; }
    static bool IsPrinterTarget(ProxyTarget kind) { return kind == ProxyTarget::Printer; }

    bool GetPrintCapabilities(XmlDocument& result, const XmlDocument& ticket);
    // Only a printer reports a result code; a module leaves it as it was.
    bool MergeAndValidate(HRESULT& resultCode, const XmlDocument& ticket, XmlDocument& result);
    bool PrintTicketToDevmode(const XmlDocument& ticket, DevmodeWrapper& result);
    bool DevmodeToPrintTicket(const DEVMODEW* devmode, unsigned long size, XmlDocument& result);
    bool GetDefaultDevmode(DevmodeWrapper& result) const;
    bool GetDefaultPrintTicket(XmlDocument& result);
    bool RunTicketCommand(const XmlDocument& ticket, Types::PrintTicketCommand command, XmlDocument& result);
    bool SetPrinterConfiguration(const XmlDocument& ticket);

    HPTPROVIDER GetPrintTicketProvider() const { return provider; }
    // Takes the provider over. The one it replaces becomes the caller's.
    void SetPrintTicketProvider(HPTPROVIDER replacement);
    // A further provider, which the caller closes; null on failure.
    HPTPROVIDER OpenPrintTicketProvider() const;
    void InitializeCom();

    XmlString GetLastError() const { return lastError; }
    void ClearLastError() { lastError.Clear(); }
    XmlString GetPrinterName() const { return printerName; }
    static bool IsTraceEnabled() { return TraceLog::IsEnabled(); }

private:
    bool LoadModule(ProxyTarget kind, const XmlString& path);
    bool BindModule(bool canCreate, const char* destroyName, const char* executeName);
    bool AdoptContext(void* created);
    void ReleaseModule();
    bool RequestFromModule(TicketRequestCode code, const XmlDocument* ticket, XmlDocument& result,
                           const DEVMODEW* devmode = nullptr, unsigned long devmodeSize = 0);
    bool RequestDevmodeFromModule(const XmlDocument& ticket, DevmodeWrapper& result);

    void CloseProvider();
    bool AskPrinterForCapabilities(XmlDocument& result, const XmlDocument& ticket);
    void KeepError(const XmlString& text);

    ProxyTarget target = ProxyTarget::None;
    XmlString printerName;
    XmlString lastError;
    TraceLog traceLog;

    HPTPROVIDER provider = nullptr;
    bool comAttempted = false;
    DWORD comThread = 0;  // the thread whose initialisation of COM we must balance

    UniqueModule library;
    void* context = nullptr;
    DestroyContextFunction* destroyContext = nullptr;
    ExecuteRequestFunction* executeRequest = nullptr;
};

}  // namespace Corvane::PrintTicketLib
