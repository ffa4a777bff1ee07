#pragma once

#include "comm/pages/command/response_text.h"
#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/edit.h"

// Sends what the user types to the printer, or to the port monitor when it begins with "<xpml>", and shows the answers.
class ppSendPrinterCommand : public prtpage {
public:
    DECLARE_PAGE(ppSendPrinterCommand)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    const char* HelpTopic() override { return "/base/SendPrinterCommand.html"; }

    std::string CommandBytes() const;
    void SendAsJob();
    std::optional<ByteVector> AskMonitor(const std::string& command);
    std::optional<ByteVector> AskPrinter(const std::string& command);
    void SendAndRead();
    void SaveResponse();
    void ShowResponse();
    void ShowResponseArea(bool show);

    UEdit_Alt commandEdit;
    UEdit responseView;
    URadioButton_Data<ResponseView> viewChoice;
    ByteVector response;
    wchar_t escapeCharacter = 0;
    // What the dialog has lost while the response area is hidden.
    int collapseHeight = 0;
};
