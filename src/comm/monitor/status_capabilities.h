#pragma once

#include "configbase_api.h"

// How the port monitor may go about a printer's status, on the port that the printer has.
class CONFIGBASE_API StatusCapabilities {
public:
    bool StatusMonitoring() const { return statusMonitoring; }
    void StatusMonitoring(bool on) { statusMonitoring = on; }
    bool VerifyComplete() const { return verifyComplete; }
    void VerifyComplete(bool on) { verifyComplete = on; }
    bool PageCaching() const { return pageCaching; }
    void PageCaching(bool on) { pageCaching = on; }
    bool AlternateStatusPort() const { return alternateStatusPort; }
    void AlternateStatusPort(bool on) { alternateStatusPort = on; }
    bool AlternateStatusPort2() const { return alternateStatusPort2; }
    void AlternateStatusPort2(bool on) { alternateStatusPort2 = on; }
    bool IsSimultaneousStatusSupported() const { return simultaneousStatus; }
    void SetSimultaneousStatusSupport(bool on) { simultaneousStatus = on; }
    bool IsSimultaneousStatusTCPClose() const { return simultaneousStatusClosesTcp; }
    void SetSimultaneousStatusTCPClose(bool on) { simultaneousStatusClosesTcp = on; }
    bool FileUploadIfNoPrinterError() const { return fileUploadIfNoPrinterError; }
    void FileUploadIfNoPrinterError(bool on) { fileUploadIfNoPrinterError = on; }
    bool GetStatusQueryForLastJobInQueue() const { return statusQueryForLastJob; }
    void SetStatusQueryForLastJobInQueue(bool on) { statusQueryForLastJob = on; }

private:
    bool statusMonitoring = false;
    bool verifyComplete = false;
    bool pageCaching = false;
    bool alternateStatusPort = false;
    bool alternateStatusPort2 = false;
    bool simultaneousStatus = false;
    bool simultaneousStatusClosesTcp = false;
    bool fileUploadIfNoPrinterError = false;
    bool statusQueryForLastJob = true;
};
