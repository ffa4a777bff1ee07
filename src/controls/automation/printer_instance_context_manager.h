#pragma once

#include "configbase_api.h"
#include "controls/automation/context_table.h"
#include "core/base/ostring.h"

class prtui;
struct PrinterInstanceContext;

// Lets another module use an installed printer's UI object without any property sheet.
// Run one request at a time on a context. With a handle that is unknown, every call returns 0 and writes nothing.
class CONFIGBASE_API PrinterInstanceContextManager {
public:
    static PrinterInstanceContextManager* GetInstance();

    // Initialises the fresh UI object. There is a handle even when that fails, but its requests return 0.
    void* CreatePrinterInstanceContext(const OString& printerName, prtui* ui);
    // Hands the UI object back, good only for deleting.
    prtui* DestroyPrinterInstanceContext(void* handle);

    int GetSupportedPrinterFeatures(void* handle, unsigned char* buffer, unsigned long bufferSize,
                                    unsigned long* needed);
    // See "printticket/values/ticket_request.h".
    int ExecutePrintTicketRequest(void* handle, unsigned short code, unsigned long* status, const wchar_t* ticket,
                                  wchar_t** ticketOut, const unsigned char* devmodeIn, unsigned long devmodeInSize,
                                  unsigned char** devmodeOut, unsigned long* devmodeOutSize);

    // These answer with UTF-8 XML, without a NUL, in a block that the caller frees on the process heap.
    // 1 when the port monitor replied. No language stands for the system's.
    int GetPrinterStatus(void* handle, const wchar_t* language, unsigned char** result, unsigned long* resultSize,
                         unsigned long reserved);
    // The number of commands that succeeded.
    int ExecuteCommandScript(void* handle, const unsigned char* script, unsigned long scriptSize,
                             unsigned char** result, unsigned long* resultSize, unsigned long flags);

private:
    PrinterInstanceContextManager();
    ~PrinterInstanceContextManager();

    ContextTable<PrinterInstanceContext> contexts;
};
