#pragma once

#include "configbase_api.h"
#include "controls/automation/context_table.h"

class prtui;
struct PrinterModelContext;

// Lets another module use a UI object for a printer model of which no printer is installed.
// Run one request at a time on a context. With a handle that is unknown, every call returns 0 and writes nothing.
class CONFIGBASE_API PrinterModelContextManager {
public:
    static PrinterModelContextManager* GetInstance();

    // Initialises the fresh UI object. There is a handle even when that fails, but its requests return 0.
    void* CreatePrinterModelContext(const wchar_t* family, const wchar_t* oem, const wchar_t* modelName, prtui* ui);
    // Hands the UI object back, good only for deleting.
    prtui* DestroyPrinterModelContext(void* handle);

    int GetSupportedPrinterFeatures(void* handle, unsigned char* buffer, unsigned long bufferSize,
                                    unsigned long* needed);
    // See "printticket/values/ticket_request.h".
    int ExecutePrintTicketRequest(void* handle, unsigned short code, unsigned long* status, const wchar_t* ticket,
                                  wchar_t** ticketOut, const unsigned char* devmodeIn, unsigned long devmodeInSize,
                                  unsigned char** devmodeOut, unsigned long* devmodeOutSize);
    // See "fonts/metrics/text_metrics.h".
    int ComputeTextSize(void* handle, const wchar_t* fontName, bool adjust, unsigned long resolution,
                        unsigned long keep, const wchar_t* text, unsigned long length, unsigned long height,
                        unsigned long* heightOut, unsigned long* widthOut);

private:
    PrinterModelContextManager();
    ~PrinterModelContextManager();

    ContextTable<PrinterModelContext> contexts;
};
