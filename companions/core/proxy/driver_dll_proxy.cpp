#include "core/proxy/driver_dll_proxy.h"

#include "core/base/driver_utility.h"
#include "core/base/handles.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_info.h"

struct DriverDLLProxy::Context {
    UniqueModule module;
    PrinterHandle printer;
    void* ui = nullptr;

    ~Context() {
        if (const auto close = GetProcedure<void (*)(void*)>(module.get(), "DAL_Printer_Close"); close && ui)
            close(ui);
    }
};

namespace {

// Enough for the longest path.
constexpr size_t kLargestMessage = 32768 * sizeof(wchar_t);

ByteVector ReadMessage(HANDLE pipe) {
    ByteVector message(kLargestMessage);
    DWORD size = 0;
    if (!ReadFile(pipe, message.data(), message.size(), &size, nullptr))
        throw DriverProxyException("The pipe can't be read", GetLastError());
    message.resize(size);
    return message;
}

void WriteMessage(HANDLE pipe, ByteSpan message) {
    DWORD written = 0;
    if (!WriteFile(pipe, message.data(), message.size(), &written, nullptr) || written != message.size())
        throw DriverProxyException("The pipe can't be written", GetLastError());
}

}  // namespace

DriverProxyException::~DriverProxyException() = default;

DriverDLLProxy::DriverDLLProxy() = default;

DriverDLLProxy::~DriverDLLProxy() = default;

template <class Result, class... Arguments>
Result DriverDLLProxy::Call(uint64_t context, const char* name, Arguments... arguments) {
    const auto found = contexts.find(context);
    if (found == contexts.end())
        return Result();
    const auto function = GetProcedure<Result (*)(void*, Arguments...)>(found->second->module.get(), name);
    return function ? function(found->second->ui, arguments...) : Result();
}

uint64_t DriverDLLProxy::DAL_Printer_Open(HANDLE printer) {
    const PrinterInfo information(printer);
    auto context = std::make_unique<Context>();
    if (!context->printer.Open(information.GetPrinterName()))
        return 0;
    context->module.reset(LoadLibraryExW(DriverUtility::GetDriverFile(information.GetConfigFile()), nullptr,
                                         LOAD_WITH_ALTERED_SEARCH_PATH));
    if (const auto open = GetProcedure<void* (*)(HANDLE)>(context->module.get(), "DAL_Printer_Open"))
        context->ui = open(context->printer);
    if (!context->ui)
        return 0;
    contexts[++lastContext] = std::move(context);
    return lastContext;
}

void* DriverDLLProxy::GetUIObject(uint64_t context) const {
    const auto found = contexts.find(context);
    return found == contexts.end() ? nullptr : found->second->ui;
}

void DriverDLLProxy::DAL_Printer_Close(uint64_t context) {
    contexts.erase(context);
}

void DriverDLLProxy::DAL_Settings_Save(uint64_t context) {
    Call<void>(context, "DAL_Settings_Save");
}

void DriverDLLProxy::DAL_Settings_Export(uint64_t context, const OString& path, int filter) {
    Call<void>(context, "DAL_Settings_Export", path.c_str(), filter);
}

void DriverDLLProxy::DAL_Settings_Import(uint64_t context, const OString& path, int filter) {
    Call<void>(context, "DAL_Settings_Import", path.c_str(), filter);
}

void DriverDLLProxy::DAL_Settings_Reset(uint64_t context, int filter) {
    Call<void>(context, "DAL_Settings_Reset", filter);
}

bool DriverDLLProxy::DAL_Printer_Action(uint64_t context, int action) {
    return DAL_Printer_ActionUI(context, nullptr, action);
}

bool DriverDLLProxy::DAL_Printer_ActionUI(uint64_t context, HWND owner, int action) {
    return Call<bool>(context, "DAL_Printer_ActionUI", owner, action);
}

long DriverDLLProxy::DAL_Printer_ActionFlag(uint64_t context, int action) {
    return Call<long>(context, "DAL_Printer_ActionFlag", action);
}

void DriverDLLProxy::GetPipeData(HANDLE pipe, OString& text) {
    const ByteVector message = ReadMessage(pipe);
    if (message.size() % sizeof(wchar_t) != 0)
        throw DriverProxyException("The message is no text");
    text = ByteReader(message).WideText(message.size() / sizeof(wchar_t)).c_str();
}

void DriverDLLProxy::GetPipeData(HANDLE pipe, uint64_t& number) {
    const ByteVector message = ReadMessage(pipe);
    if (message.size() != sizeof number)
        throw DriverProxyException("The message is no number");
    number = ByteReader(message).U64();
}

void DriverDLLProxy::PutPipeData(HANDLE pipe, const OString& text) {
    WriteMessage(pipe, ByteWriter().WideText(text).U16(0).Data());
}

void DriverDLLProxy::PutPipeData(HANDLE pipe, uint64_t number) {
    WriteMessage(pipe, ByteWriter().U64(number).Data());
}
