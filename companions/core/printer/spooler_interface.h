#pragma once

#include "core/base/obuffer.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"
#include "core/core_api.h"

#include <cstdint>

class PrinterModel;

// The private escapes of the family's printer driver.
enum PrinterEscape : int {
    kEscapeCacheAction = 11020,
    kEscapeJobKind = 11022,
    kEscapeFontProperties = 11035,
    kEscapeRfidTagTypes = 12005,
    kEscapeRfidTagFormats = 12006,
    kEscapeWritePacket = 15001,
    kEscapeCancelBatch = 15010,
    kEscapeFontHeader = 15011,
    kEscapeFontData = 15012,
    kEscapeBitmapCharacter = 15013,
    kEscapeEncodingInfo = 15014,
    kEscapeGetCacheSettings = 15031,
    kEscapeSetCacheSettings = 15032,
    kEscapeCacheInformation = 15033,
    kEscapeCacheItemAction = 15034,
    kEscapeSendConfiguration = 15040,
    kEscapePerformanceTest = 16001,
};

struct UTCacheAction {
    enum Code : std::uint16_t { kClear = 0, kResetSettings = 2 };

    std::uint16_t action = kClear;
    std::uint16_t reserved[3] = {};
};
static_assert(sizeof(UTCacheAction) == 8);

struct UTCacheItemAction {
    enum Code : std::uint32_t { kPrint, kDelete, kLock, kUnlock };

    std::uint32_t itemId = 0;
    std::uint32_t action = kPrint;
};
static_assert(sizeof(UTCacheItemAction) == 8);

// A channel to a printer, below prtstream.
class CORE_API SpoolerInterface {
public:
    enum JobFlag : int { kRawJob = 0x1, kUrgentJob = 0x2 };

    virtual ~SpoolerInterface() = default;

    virtual void write_packet(const char* data, int length) = 0;
    virtual long GetDPI() const = 0;
    virtual long GetXResolution() const = 0;
    virtual long GetYResolution() const = 0;
    virtual long GetPageWidth() const = 0;
    virtual long GetPageHeight() const = 0;
    virtual long GetPageOffsetX() const = 0;
    virtual long GetPageOffsetY() const = 0;
    virtual const PrinterModel* GetModel() const = 0;

    // The rendering driver's channel draws on its own device and tags its jobs for the printer. A channel that only
    // sends commands has neither: no device, no format name, one copy of one label, and no phase of a page begun.
    virtual void* get_prtdev() const { return nullptr; }
    virtual OString Tag_FormatName() const { return {}; }
    virtual long Tag_Copies() const { return 1; }
    virtual long Tag_SerializedCount() const { return 1; }
    virtual long Tag_BatchCount() const { return 1; }
    virtual int Phase() const { return 0; }

    virtual int Escape(int escape, int inputSize, const void* input, int outputSize, void* output) = 0;
    virtual unsigned long StartJob(const OString& name, int flags) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndJob() = 0;
    virtual HDC GetDC() const = 0;

    virtual bool GetCacheInformation(OBuffer<unsigned char>& information) = 0;
    virtual void CacheAction(const UTCacheAction* action) = 0;
    virtual void CacheItemAction(const UTCacheItemAction* action) = 0;
    virtual void SendConfiguration() = 0;
    virtual bool IsMonitorSupported() const = 0;
    virtual bool IsStatusCleaningSupportOnly() const = 0;

    virtual int QueryStart(const OString& name) = 0;
    virtual void QueryRequest(const OString& name, const OString& parameters) = 0;
    virtual void QueryRequestWriteOnly(const OString& name, const OString& parameters) = 0;
    virtual void QueryRequestReadOnly(const OString& name, const OString& parameters) = 0;
    virtual void QueryEnd() = 0;
    virtual bool QueryExecute(const OString& name, int jobId, HWND parent, bool allowRetry) = 0;
    virtual bool QueryResponseBinary(const OString& request, OBuffer<unsigned char>& response) = 0;
    virtual bool QueryResponseString(const OString& request, OBuffer<char>& response) = 0;
    virtual bool QueryExecuteSilently(unsigned long timeoutMs) = 0;
};
