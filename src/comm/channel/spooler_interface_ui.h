#pragma once

#include "configbase_api.h"
#include "core/base/byte_reader.h"
#include "core/base/handles.h"
#include "core/printer/spooler_interface.h"

#include <memory>
#include <string>
#include <vector>

class PrinterDevice;
class prtui;

// The user interface's channel to its printer: small jobs, driver escapes, cache requests and queries.
// It has one job open at most, and keeps the settings shadow blocked for as long as it holds a device context.
class CONFIGBASE_API SpoolerInterface_UI : public SpoolerInterface {
public:
    // The UI object must outlive the channel.
    explicit SpoolerInterface_UI(prtui* ui);
    SpoolerInterface_UI(const SpoolerInterface_UI&) = delete;
    SpoolerInterface_UI& operator=(const SpoolerInterface_UI&) = delete;
    // Doesn't end an open job.
    ~SpoolerInterface_UI() override;

    // Without a request, a device context or a raw job to take it, the data becomes a job of its own.
    void write_packet(const char* data, int length) override;
    long GetDPI() const override { return GetXResolution(); }
    long GetXResolution() const override { return GetDeviceCapability(LOGPIXELSX); }
    long GetYResolution() const override { return GetDeviceCapability(LOGPIXELSY); }
    long GetPageWidth() const override { return GetDeviceCapability(HORZRES); }
    long GetPageHeight() const override { return GetDeviceCapability(VERTRES); }
    long GetPageOffsetX() const override { return 0; }
    long GetPageOffsetY() const override { return 0; }
    const PrinterModel* GetModel() const override;

    int Escape(int escape, int inputSize, const void* input, int outputSize, void* output) override;
    // The job's id. Failure gives 0 for a raw job, and for any other what StartDoc gave: 0 or less, as an int.
    unsigned long StartJob(const OString& name, int flags) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndJob() override;
    HDC GetDC() const override;

    bool GetCacheInformation(OBuffer<unsigned char>& information) override;
    void CacheAction(const UTCacheAction* action) override;
    void CacheItemAction(const UTCacheItemAction* action) override;
    void SendConfiguration() override;
    bool IsMonitorSupported() const override;
    bool IsStatusCleaningSupportOnly() const override;

    // A query goes: QueryStart; for each request QueryRequest and write_packet; QueryEnd; one of the two ways to
    // execute it; the responses. QueryStart gives 1, or for a monitor older than 7.0.2 the job id to execute.
    int QueryStart(const OString& name) override;
    void QueryRequest(const OString& name, const OString& parameters) override;
    void QueryRequestWriteOnly(const OString& name, const OString& parameters) override;
    void QueryRequestReadOnly(const OString& name, const OString& parameters) override;
    // When the port can't be read, the requests are printed as a job instead.
    void QueryEnd() override;
    bool QueryExecute(const OString& name, int jobId, HWND parent, bool allowRetry) override;
    bool QueryResponseBinary(const OString& request, OBuffer<unsigned char>& response) override;
    // The response, and a NUL after it.
    bool QueryResponseString(const OString& request, OBuffer<char>& response) override;
    bool QueryExecuteSilently(unsigned long timeoutMs) override;

private:
    struct SendQueryRequest {
        OString id;
        OString name;
        std::string data;
        OString parameters;
    };

    UniquePrinter OpenPrinterW() const;
    void SetJobPriority(HANDLE printer, DWORD jobId, DWORD priority) const;
    DWORD StartRawJob(const OString& name);
    int StartDocW(const OString& name);
    bool EndDoc();
    // False when the printer can't be opened.
    bool CreateContext() const;
    void ReleaseContext();
    long GetDeviceCapability(int index) const;
    void WriteDirect(ByteSpan data);
    void WriteRaw(ByteSpan data);

    bool IsLegacyMonitor() const;
    void SendLegacyQueryJob();
    bool ExecuteLegacyQuery(const OString& name, int jobId, HWND parent) const;
    bool PrintRequests();
    void SendQueryCommand() const;
    bool FetchResponse(const OString& request, OBuffer<char>& response) const;

    prtui* ui;
    mutable std::unique_ptr<PrinterDevice> device;
    UniquePrinter rawJobPrinter;
    int jobFlags = 0;

    bool collecting = false;
    bool queryPrinted = false;
    OString queryId, queryName;
    std::vector<SendQueryRequest> requests;
};
