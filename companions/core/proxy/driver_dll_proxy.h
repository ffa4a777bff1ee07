#pragma once

#include "core/base/exception.h"
#include "core/base/win32.h"

#include <cstdint>
#include <map>
#include <memory>

class CORE_API DriverProxyException : public OException {
public:
    using OException::OException;
    ~DriverProxyException() override;
};

// Reaches a printer's driver access layer through the "DAL_" exports of its configuration file. A context stands for
// one open printer. It is only a number, so one that is unknown does nothing and answers 0.
class CORE_API DriverDLLProxy {
public:
    DriverDLLProxy();
    DriverDLLProxy(const DriverDLLProxy&) = delete;
    DriverDLLProxy& operator=(const DriverDLLProxy&) = delete;
    ~DriverDLLProxy();

    // The context keeps a handle of its own. 0 when the printer's driver has no access layer.
    uint64_t DAL_Printer_Open(HANDLE printer);
    void DAL_Printer_Close(uint64_t context);
    void DAL_Settings_Save(uint64_t context);
    void DAL_Settings_Export(uint64_t context, const OString& path, int filter);
    void DAL_Settings_Import(uint64_t context, const OString& path, int filter);
    void DAL_Settings_Reset(uint64_t context, int filter);
    bool DAL_Printer_Action(uint64_t context, int action);
    bool DAL_Printer_ActionUI(uint64_t context, HWND owner, int action);
    long DAL_Printer_ActionFlag(uint64_t context, int action);
    // What the module's DAL_Printer_Open made, for a caller in this process that links the library; null for an
    // unknown context.
    void* GetUIObject(uint64_t context) const;

    // One message for each value: eight bytes for a number, and for a text its UTF-16 characters with a NUL.
    // Each throws DriverProxyException when the pipe fails or the message isn't of its kind.
    static void GetPipeData(HANDLE pipe, OString& text);
    static void GetPipeData(HANDLE pipe, uint64_t& number);
    static void PutPipeData(HANDLE pipe, const OString& text);
    static void PutPipeData(HANDLE pipe, uint64_t number);

private:
    struct Context;

    template <class Result, class... Arguments>
    Result Call(uint64_t context, const char* name, Arguments... arguments);

    std::map<uint64_t, std::unique_ptr<Context>> contexts;
    uint64_t lastContext = 0;
};
