#pragma once

// What the library and the port monitor share. Sizes, offsets and numbers are fixed.

#include <cstddef>
#include <cstdint>

#include "core/base/win32.h"
#include "core/monitor/printer_port.h"

// The items of a status record. Its first word says which are needed on the way in, and which are valid on the way out.
enum StatusField : DWORD {
    kFieldPrimaryStatus = 0x1,
    kFieldLabelsRemaining = 0x2,
    kFieldIOBufferSize = 0x4,
    kFieldIOBufferFree = 0x8,
    kFieldSecondStatus = 0x10,  // the third to the sixth have the next four bits
    kFieldCardsAfterCleaning = 0x200,
    kFieldCardsBeforeHalt = 0x400,
    kFieldBatchCount = 0x800,
    kFieldTotalCount = 0x1000,
    kFieldCustomMessage = 0x2000,
    kFieldSelectedJob = 0x4000,
    kDefaultStatusFields = 0x1FF,
};

// The status codes that all families share.
enum StatusCode : DWORD {
    kStatusReady = 1,
    kStatusCleaningNotDue = 0x20000000,
    kStatusNeverCleaned = 0x20000001,
    kStatusCleaningDue = 0x20020002,
};

struct STATUS_RESPONSE_1 {
    DWORD fields;
    DWORD primaryStatus;
    DWORD labelsRemaining;
    DWORD ioBufferSize;
    DWORD ioBufferFree;
};

struct STATUS_TEXT {
    DWORD length;  // with the terminator
    char text[128];
};

struct STATUS_RESPONSE_2 {
    DWORD fields;
    DWORD primaryStatus;
    DWORD labelsRemaining;
    DWORD ioBufferSize;
    DWORD ioBufferFree;
    DWORD furtherStatus[5];
    DWORD cardsPrintedAfterCleaning;
    DWORD cardsPrintedBeforeHalt;
    DWORD batchCount;
    DWORD totalCount;
    STATUS_TEXT customMessage;
    STATUS_TEXT selectedJob;
};

enum MonitorFeature : DWORD {
    kFeaturePageCaching = 0x1,
    kFeatureAlternateStatusPort = 0x2,
    kFeatureAlternateStatusPort2 = 0x4,
    kFeatureSimultaneousStatus = 0x8,
    kFeatureSimultaneousStatusClosesTcp = 0x10,
    kFeatureFileUploadIfNoError = 0x20,
    kFeatureStatusForLastJob = 0x40,
};

// Port flags have a PortKind's bit for status monitoring, and this one for "can't verify that a job is complete".
constexpr DWORD NoVerifyCompleteFlag(PortKind kind) {
    return DWORD{kind} << 8;
}

struct MONITOR_CAPABILITIES_1 {
    DWORD features;
    DWORD ports;
};
using MONITOR_CAPABILITIES_2 = MONITOR_CAPABILITIES_1;

// The events of both tables.
enum PlugInEvent : DWORD {
    kEventCreate = 1,
    kEventDestroy = 2,
    kEventStartJob = 11,
    kEventEndJob = 12,
    kEventLastJob = 13,
    kEventStartPage = 14,
    kEventEndPage = 15,
};

enum StatusEvent : DWORD {
    kEventPreStatus = 21,
    kEventPostStatus = 22,
    kEventPreQuery = 23,
    kEventPostQuery = 24,
    kEventQueryCommandSent = 25,
    kEventReadTimeout = 31,
};

enum ProtocolEvent : DWORD {
    kProtocolPreQuery = 16,
    kProtocolPostQuery = 17,
    kProtocolQueryCommandSent = 18,
    kProtocolPreStatus = 19,
    kProtocolPostStatus = 20,
};

enum ControlCode : DWORD {
    kControlXpml = 301,
    kControlSendTimeout = 401,
    kControlResponseTimeout = 402,
    kControlDeviceId = 1001,
};

inline constexpr DWORD kStateStopping = 1;
inline constexpr DWORD kProtocolRequiredFlag = 0x1;
inline constexpr DWORD kSmartCardNotSupported = 0x10070;
inline constexpr const char* kSetClockCommand = "setclock";

// The monitor's context for one printer and one table.
struct IO_INTERFACE_2 {
    const wchar_t* printerName;
    const wchar_t* portName;
    uint16_t portKind;
    void* plugIn;
    void* monitorData;
    const char* lastCommand;
    int32_t lastCommandLength;
    const char* queryParameters;
    void* reserved[5];
    bool (*Write)(IO_INTERFACE_2*, const void* data, DWORD length, DWORD* written);
    bool (*Read)(IO_INTERFACE_2*, void* buffer, DWORD size, DWORD* read);
    DWORD (*Control)(IO_INTERFACE_2*, DWORD code, const void* input, void* output, DWORD outputSize);
    DWORD (*CheckState)(IO_INTERFACE_2*, DWORD state);
    // May be null.
    DWORD(*ControlEx)
    (IO_INTERFACE_2*, DWORD code, wchar_t* name, const void* input, DWORD inputSize, void* output, DWORD outputSize);
};

using SmartCardEncodeCallback = DWORD (*)(IO_INTERFACE_2*, const wchar_t*, const wchar_t*, int, const unsigned char*,
                                          DWORD);
using DriverCommandCallback = DWORD (*)(IO_INTERFACE_2*, const char* command, const void* input, DWORD inputSize,
                                        void* output);

// The start of a status table of either level.
struct MONITOR_INTERFACE {
    uint64_t version;
};

struct MONITOR_INTERFACE_1 : MONITOR_INTERFACE {
    void* reserved1[2];
    void* (*CreatePrinterContext)(const wchar_t* printerName);
    void (*DestroyPrinterContext)(void* context);
    void* reserved2[2];
    bool (*GetMonitorCapabilities)(void* context, MONITOR_CAPABILITIES_1*);
    DWORD (*GetStatusCommand)(void* context, void* reserved, char* buffer, DWORD size);
    DWORD (*InterpretResponse)(void* context, void* reserved, const char* data, DWORD length, STATUS_RESPONSE_1*);
};

struct MONITOR_INTERFACE_2 : MONITOR_INTERFACE {
    void (*Event)(IO_INTERFACE_2*, DWORD event);
    bool (*GetMonitorCapabilities)(IO_INTERFACE_2*, MONITOR_CAPABILITIES_2*);
    // Gives the command's length, and copies the command only when all of it fits.
    DWORD (*GetStatusCommand)(IO_INTERFACE_2*, char* buffer, DWORD size);
    DWORD (*InterpretResponse)(IO_INTERFACE_2*, const char* data, DWORD length, STATUS_RESPONSE_2*);
    DWORD (*IsQueryComplete)(IO_INTERFACE_2*, const char* data, DWORD length);
    bool (*RequestStatus)(IO_INTERFACE_2*, STATUS_RESPONSE_2*);
    SmartCardEncodeCallback SmartCardEncode;
    DriverCommandCallback SendDriverCommand;
    DWORD (*GetTCPStatusPortNumber)(IO_INTERFACE_2*, DWORD port);
    void* reserved[7];
};

struct PROTOCOL_INTERFACE {
    uint64_t version;
    bool (*QueryFlags)(IO_INTERFACE_2*, DWORD* flags);
    void (*Event)(IO_INTERFACE_2*, DWORD event);
    bool (*Send)(IO_INTERFACE_2*, const unsigned char* data, DWORD length, DWORD* sent);
    bool (*Receive)(IO_INTERFACE_2*, unsigned char* buffer, DWORD size, DWORD* received);
    SmartCardEncodeCallback SmartCardEncode;
    DriverCommandCallback SendDriverCommand;
    void* reserved[8];
};

static_assert(sizeof(STATUS_RESPONSE_1) == 20 && sizeof(STATUS_RESPONSE_2) == 320);
static_assert(offsetof(STATUS_RESPONSE_2, cardsPrintedAfterCleaning) == 40);
static_assert(offsetof(STATUS_RESPONSE_2, customMessage) == 56 && offsetof(STATUS_RESPONSE_2, selectedJob) == 188);
static_assert(sizeof(MONITOR_CAPABILITIES_1) == 8);
static_assert(sizeof(MONITOR_INTERFACE_1) == 80 && sizeof(MONITOR_INTERFACE_2) == 136);
static_assert(sizeof(PROTOCOL_INTERFACE) == 120);
static_assert(offsetof(IO_INTERFACE_2, portName) == 8 && offsetof(IO_INTERFACE_2, portKind) == 16);
static_assert(offsetof(IO_INTERFACE_2, plugIn) == 24 && offsetof(IO_INTERFACE_2, lastCommand) == 40);
static_assert(offsetof(IO_INTERFACE_2, lastCommandLength) == 48 && offsetof(IO_INTERFACE_2, queryParameters) == 56);
static_assert(offsetof(IO_INTERFACE_2, Write) == 104 && offsetof(IO_INTERFACE_2, Read) == 112);
static_assert(offsetof(IO_INTERFACE_2, Control) == 120 && offsetof(IO_INTERFACE_2, CheckState) == 128);
static_assert(offsetof(IO_INTERFACE_2, ControlEx) == 136);
