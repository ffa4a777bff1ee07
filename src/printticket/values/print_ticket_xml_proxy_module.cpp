#include "core/base/exception.h"
#include "printticket/values/print_ticket_xml_proxy.h"
#include "printticket/xml/keywords.h"
#include "ui/activation_context.h"

namespace Corvane::PrintTicketLib {
namespace {

constexpr int kHandled = 1;

// A module wants some text, also for a name without buffer or a ticket without root.
const wchar_t* TextOf(const XmlString& text) {
    return text.IsEmpty() ? L"" : text.GetWideString();
}

// A bare name is looked for in the program's folder and the system's, never in the current folder or along PATH;
// a full path loads that file, whose own folder serves its dependencies. Anything else is refused.
HMODULE LoadNamedModule(const wchar_t* path) {
    const std::wstring_view name(path);
    const bool bare = !name.empty() && name.find_first_of(L"\\/:") == std::wstring_view::npos;
    const bool full =
        (name.size() > 2 && name[1] == L':' && (name[2] == L'\\' || name[2] == L'/')) || name.starts_with(L"\\\\");
    if (!bare && !full) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryExW(path, nullptr,
                          LOAD_LIBRARY_SEARCH_DEFAULT_DIRS | (full ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR : 0));
}

}  // namespace

bool PrintTicketXmlProxy::AttachToDriver(const XmlString& name, const XmlString& modulePath) {
    printerName = name;
    if (!LoadModule(ProxyTarget::DriverModule, modulePath))
        return false;
    const auto create = GetProcedure<CreateInstanceContextFunction*>(library.get(), "CreatePrinterInstanceContext");
    return BindModule(create != nullptr, "DestroyPrinterInstanceContext", "ExecutePrinterInstancePrintTicketRequest") &&
           AdoptContext(create(TextOf(name)));
}

bool PrintTicketXmlProxy::AttachToModel(const XmlString& first, const XmlString& second, const XmlString& third,
                                        const XmlString& modulePath) {
    if (!LoadModule(ProxyTarget::ModelModule, modulePath))
        return false;
    const auto create = GetProcedure<CreateModelContextFunction*>(library.get(), "CreatePrinterModelContext");
    return BindModule(create != nullptr, "DestroyPrinterModelContext", "ExecutePrinterModelPrintTicketRequest") &&
           AdoptContext(create(TextOf(second), TextOf(first), TextOf(third)));
}

bool PrintTicketXmlProxy::LoadModule(ProxyTarget kind, const XmlString& path) {
    ReleaseModule();
    target = kind;
    const ActivationContextScope ownDependencies;
    library.reset(LoadNamedModule(TextOf(path)));
    if (library)
        return true;

    const DWORD reason = ::GetLastError();
    lastError = L"Unable to load DLL library.";
    if (kind == ProxyTarget::DriverModule) {
        lastError << L" Please make sure this program is 64 bit if the driver is a 64 bit driver. Error: "
                  << OException::SystemText(reason, path.View()).c_str() << L"\r\n";
    }
    return false;
}

bool PrintTicketXmlProxy::BindModule(bool canCreate, const char* destroyName, const char* executeName) {
    destroyContext = GetProcedure<DestroyContextFunction*>(library.get(), destroyName);
    executeRequest = GetProcedure<ExecuteRequestFunction*>(library.get(), executeName);
    if (canCreate && destroyContext && executeRequest)
        return true;
    lastError = L"Unable to import functions.";
    return false;
}

bool PrintTicketXmlProxy::AdoptContext(void* created) {
    context = created;
    if (!context)
        lastError = L"Unable to create a context.";
    return context != nullptr;
}

void PrintTicketXmlProxy::ReleaseModule() {
    if (context)
        destroyContext(std::exchange(context, nullptr));
    library.reset();
}

bool PrintTicketXmlProxy::RequestFromModule(TicketRequestCode code, const XmlDocument* ticket, XmlDocument& result,
                                            const DEVMODEW* devmode, unsigned long devmodeSize) {
    if (!context)
        return false;
    const XmlString text = ticket ? ticket->ExportToString(false) : XmlString();
    unsigned long status = kRequestFailed;
    UniqueHeap<wchar_t> answer;
    // A module may set every result, also those that this request has no use for; what comes back is freed.
    UniqueHeap<unsigned char> unwanted;
    unsigned long unwantedSize = 0;
    const int handled =
        executeRequest(context, code, &status, ticket ? TextOf(text) : nullptr, answer.put(),
                       reinterpret_cast<const unsigned char*>(devmode), devmodeSize, unwanted.put(), &unwantedSize);
    if (handled != kHandled || status != kRequestSucceeded || !answer)
        return false;
    result.ImportFromString(answer.get());
    return true;
}

bool PrintTicketXmlProxy::RequestDevmodeFromModule(const XmlDocument& ticket, DevmodeWrapper& result) {
    if (!context)
        return false;
    unsigned long status = kRequestFailed;
    unsigned long size = 0;
    UniqueHeap<unsigned char> answer;
    UniqueHeap<wchar_t> unwanted;
    const int handled = executeRequest(context, kRequestTicketToDevmode, &status, TextOf(ticket.ExportToString(false)),
                                       unwanted.put(), nullptr, 0, answer.put(), &size);
    // A module need not report the size, and sends an empty block when it has no DEVMODE.
    if (handled != kHandled || status != kRequestSucceeded || !answer ||
        !DevmodeWrapper::IsWholeDevmode(answer.get(), HeapSize(GetProcessHeap(), 0, answer.get())))
        return false;
    result.SetDevmode(reinterpret_cast<const DEVMODEW*>(answer.get()));
    return true;
}

}  // namespace Corvane::PrintTicketLib
