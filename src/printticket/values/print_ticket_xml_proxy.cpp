/*
 * Sends print tickets, capabilities requests and DEVMODE conversions to the attached target and
 * turns the answers back into documents. Each request first looks at the target: a printer is
 * served through PrintTicketApi and the open provider, other targets through RequestFromModule or
 * RequestDevmodeFromModule. For a printer, AttachToPrinter must have succeeded first, and Detach
 * closes the provider and balances COM. Tickets travel as streams wrapped in XmlStreamDocument,
 * and error texts from the API are kept in lastError for GetLastError.
 */
#include "printticket/values/print_ticket_xml_proxy.h"

#include "printticket/values/print_ticket_api.h"
#include "printticket/values/xml_stream_document.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_document_tools.h"
#include "printticket/xml/xml_string_via_bstr.h"
#include "printticket/xml/xml_writer.h"

namespace Corvane::PrintTicketLib {
namespace {

constexpr DWORD kSchemaVersion = 1;

// The stream is read only after a successful code, and result is replaced only once the answer has
// been read, so a failure leaves the caller's document as it was.
bool TakeAnswer(HRESULT code, XmlStreamDocument& answer, XmlDocument& result, const wchar_t* traceLead = L"") {
    if (FAILED(code) && TraceLog::IsEnabled())
        TraceLog::WriteTraceRecord(TraceLevel::Normal, traceLead + TicketErrorMessage(code));
    if (FAILED(code) || !answer.ReadFromStream())
        return false;
    result = std::move(answer);
    return true;
}

}  // namespace

bool PrintTicketXmlProxy::AttachToPrinter(const XmlString& name) {
    printerName = name;
    // Set before InitializeCom, which does nothing unless the target is a printer.
    target = ProxyTarget::Printer;
    InitializeCom();
    CloseProvider();

    DWORD usedVersion = 0;
    // The same version is given as the highest and as the preferred one, so there is no choice to
    // read back from usedVersion.
    const HRESULT code = PrintTicketApi::OpenProviderEx(printerName.GetWideString(), kSchemaVersion, kSchemaVersion,
                                                        &provider, &usedVersion);
    if (FAILED(code)) {
        provider = nullptr;
        lastError =
            L"Unable to attach to printer (0x" + XmlString::FromDWORD(code) + L": " + TicketErrorMessage(code) + L")";
    }
    return provider != nullptr;
}

void PrintTicketXmlProxy::InitializeCom() {
    // A success must be balanced by one CoUninitialize, even if COM was already running on this
    // thread, so the thread is noted. If the thread already uses another apartment model, the call
    // fails, comThread stays 0 and Detach leaves COM alone. comAttempted keeps a second attach
    // from initializing again.
    if (IsPrinterTarget(target) && !std::exchange(comAttempted, true) &&
        SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        comThread = GetCurrentThreadId();
}

void PrintTicketXmlProxy::CloseProvider() {
    // The member is null before the provider is closed, so a repeated call, such as the
    // destructor's after an explicit Detach, closes nothing twice.
    if (provider)
        PrintTicketApi::CloseProvider(std::exchange(provider, nullptr));
}

void PrintTicketXmlProxy::Detach() {
    CloseProvider();
    // On any other thread this would end an apartment that belongs to someone else.
    if (std::exchange(comThread, 0) == GetCurrentThreadId())
        CoUninitialize();
    comAttempted = false;
    ReleaseModule();
}

void PrintTicketXmlProxy::SetPrintTicketProvider(HPTPROVIDER replacement) {
    if (replacement)
        provider = replacement;
}

HPTPROVIDER PrintTicketXmlProxy::OpenPrintTicketProvider() const {
    HPTPROVIDER opened = nullptr;
    // The new provider isn't stored in the proxy, so Detach won't close it.
    return SUCCEEDED(PrintTicketApi::OpenProvider(printerName.GetWideString(), kSchemaVersion, &opened)) ? opened
                                                                                                         : nullptr;
}

void PrintTicketXmlProxy::KeepError(const XmlString& text) {
    if (!text.IsEmpty())
        lastError = text;
}

bool PrintTicketXmlProxy::GetPrintCapabilities(XmlDocument& result, const XmlDocument& ticket) {
    // An empty ticket is replaced by a default one, so the target is asked with a proper document
    // either way.
    const XmlDocument request = ticket.IsEmpty() ? XmlDocumentTools::CreateDefaultPrintTicketDocument() : ticket;
    const bool succeeded = IsPrinterTarget(target) ? AskPrinterForCapabilities(result, request)
                                                   : RequestFromModule(kRequestCapabilities, &request, result);
    if (succeeded) {
        TraceLog::LogCapabilitiesSucceeded();
    } else {
        TraceLog::LogWarning("GetPrintCapabilties failed: ");
        TraceLog::WriteTraceRecord(TraceLevel::Warning, lastError);
    }
    TraceLog::LogTrace("Returned Print Capabilities document:");
    TraceLog::LogDocument(&result);
    return succeeded;
}

bool PrintTicketXmlProxy::AskPrinterForCapabilities(XmlDocument& result, const XmlDocument& ticket) {
    // lastError is left alone here, so after a failed AttachToPrinter the caller's warning still
    // shows why attaching failed.
    if (!provider)
        return false;
    const XmlStreamDocument request(StreamFillMode::MsXml, &ticket);
    XmlStreamDocument answer(StreamFillMode::Empty);
    XmlStringViaBSTR error;
    const HRESULT code =
        PrintTicketApi::GetPrintCapabilities(provider, request.GetStream(), answer.GetStream(), error.GetBSTR());
    // An empty text doesn't overwrite an earlier one, so lastError can outlive a later success;
    // ClearLastError resets it.
    KeepError(error.GetXmlString());
    return TakeAnswer(code, answer, result, L"Error returned was: ");
}

bool PrintTicketXmlProxy::MergeAndValidate(HRESULT& resultCode, const XmlDocument& ticket, XmlDocument& result) {
    if (!IsPrinterTarget(target))
        return RequestFromModule(kRequestValidation, &ticket, result);

    ClearLastError();
    TraceLog::LogNormal("Validating print ticket...");
    TraceLog::LogTrace(">> Base Print Ticket ------------------");
    TraceLog::LogDocument(&ticket);
    const XmlStreamDocument base(StreamFillMode::MsXml, &ticket);
    XmlStreamDocument answer(StreamFillMode::Empty);
    XmlStringViaBSTR error;
    // No delta ticket is passed, so the base ticket is validated by itself. The code can report
    // success while the answer proves unreadable; the method's return value is what tells whether
    // result was filled.
    resultCode = PrintTicketApi::MergeAndValidate(provider, base.GetStream(), nullptr, kPTJobScope, answer.GetStream(),
                                                  error.GetBSTR());
    KeepError(error.GetXmlString());
    if (!TakeAnswer(resultCode, answer, result))
        return false;
    XmlDocumentTools::RemoveDevmodeSnapshot(&result);
    return true;
}

bool PrintTicketXmlProxy::PrintTicketToDevmode(const XmlDocument& ticket, DevmodeWrapper& result) {
    if (!IsPrinterTarget(target))
        return RequestDevmodeFromModule(ticket, result);

    const XmlStreamDocument request(StreamFillMode::Text, &ticket);
    ULONG size = 0;
    DEVMODEW* devmode = nullptr;
    XmlStringViaBSTR error;
    if (FAILED(PrintTicketApi::TicketToDevmode(provider, request.GetStream(), kUserDefaultDevmode, kPTJobScope, &size,
                                               &devmode, error.GetBSTR()))) {
        KeepError(error.GetXmlString());
        return false;
    }
    // A size of 0 still counts as success, and result then keeps what it held.
    if (size != 0) {
        // The API allocated this memory, so the API must free it; the guard does so after
        // SetDevmode, even if that throws.
        const ScopeExit release([&] { PrintTicketApi::ReleaseMemory(devmode); });
        result.SetDevmode(devmode);
    }
    return true;
}

bool PrintTicketXmlProxy::DevmodeToPrintTicket(const DEVMODEW* devmode, unsigned long size, XmlDocument& result) {
    if (!IsPrinterTarget(target))
        return RequestFromModule(kRequestDevmodeToTicket, nullptr, result, devmode, size);

    XmlStreamDocument answer(StreamFillMode::Empty);
    const HRESULT code = PrintTicketApi::DevmodeToTicket(provider, size, const_cast<DEVMODEW*>(devmode), kPTJobScope,
                                                         answer.GetStream());
    return TakeAnswer(code, answer, result);
}

bool PrintTicketXmlProxy::GetDefaultDevmode(DevmodeWrapper& result) const {
    // A local copy, because the Windows calls below want a writable name and this method is const.
    XmlString name = printerName;
    UniquePrinter printer;
    if (name.IsEmpty() || !OpenPrinterW(name.GetBuffer(), printer.put(), nullptr))
        return false;
    // With no output buffer and mode 0, the driver returns the number of bytes it needs, its
    // private data included. A negative number means failure.
    const LONG needed = DocumentPropertiesW(nullptr, printer.get(), name.GetBuffer(), nullptr, nullptr, 0);
    if (needed < 0)
        return false;

    // At least a whole DEVMODEW, so that writing dmSize below stays inside the buffer even if the
    // driver asks for less. dmSize is 16 bits wide: 70000 bytes are stated as 65535, where a plain
    // cast would give 4464.
    std::vector<unsigned char> bytes(std::max<size_t>(needed, sizeof(DEVMODEW)));
    auto* const devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    // Wine hands the driver the output's own dmSize as the buffer's capacity, so the buffer states its size there.
    devmode->dmSize = static_cast<WORD>(std::min<size_t>(bytes.size(), USHRT_MAX));
    if (DocumentPropertiesW(nullptr, printer.get(), name.GetBuffer(), devmode, nullptr, DM_OUT_BUFFER) != IDOK ||
        !DevmodeWrapper::IsWholeDevmode(bytes.data(), bytes.size()))
        return false;
    result.SetDevmode(devmode);
    return true;
}

bool PrintTicketXmlProxy::GetDefaultPrintTicket(XmlDocument& result) {
    if (!IsPrinterTarget(target))
        return RequestFromModule(kRequestDefaultTicket, nullptr, result);
    // Cleared first, so that a failure in either step below leaves an empty document instead of an
    // old ticket.
    result.Clear();
    DevmodeWrapper devmode;
    return GetDefaultDevmode(devmode) && DevmodeToPrintTicket(devmode.GetConstDevmode(), devmode.GetSize(), result);
}

bool PrintTicketXmlProxy::RunTicketCommand(const XmlDocument& ticket, Types::PrintTicketCommand command,
                                           XmlDocument& result) {
    // A root without a name is not printed, and the command would go with it.
    const bool hasRoot = ticket.GetRootNode() && !ticket.GetRootNode()->GetName().IsEmpty();
    XmlDocument request = hasRoot ? ticket : XmlDocumentTools::CreateDefaultPrintTicketDocument();
    if (command != Types::PrintTicketCommand::None) {
        // The namespaces are collected after the command is added, so that those the command uses
        // are declared too.
        XmlWriter(request).AddPrintTicketCommand(command);
        XmlDocumentTools::AddNamespacesFromContent(request);
    }
    // A printer gets the command inside the ticket of a capabilities request, so result then holds
    // capabilities. A module has a request code of its own for it.
    return IsPrinterTarget(target) ? GetPrintCapabilities(result, request)
                                   : RequestFromModule(kRequestTicketCommand, &request, result);
}

bool PrintTicketXmlProxy::SetPrinterConfiguration(const XmlDocument& ticket) {
    // The answer is thrown away; only whether the request succeeded is passed on.
    XmlDocument dropped;
    return RunTicketCommand(ticket, Types::PrintTicketCommand::SetPrinterConfiguration, dropped);
}

}  // namespace Corvane::PrintTicketLib
