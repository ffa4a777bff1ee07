#pragma once

#include "comm/channel/monitor_query.h"
#include "frame/prtpage.h"
#include "ui/simple_controls.h"

// Watches the printer work through a query. Leaving it in any way before the end cancels the query.
class ppQueryProgress : public prtpage {
public:
    DECLARE_PAGE(ppQueryProgress)

    // True when every request has finished.
    static bool Run(prtui* ui, HWND parent, const OString* queryId, bool allowRetry);

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override { return false; }
    bool VerifyCancel() override;
    void OnClose() override;
    void Timer(WORD id) override;

    void Poll();
    void UpdateDisplay();
    void PostClose();

    UText requestText, progressLine;
    OString progressTemplate;
    std::optional<MonitorQuery> query;
    OStringArray requestNames;
    bool allowRetry = false;
    DWORD startTime = 0, lastPollTime = 0;
    int ticks = 0;
    int shown = -1;
    bool busy = false;
    bool finished = false;
    bool closing = false;
    bool ended = false;
};
