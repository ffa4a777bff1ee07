#pragma once

#include "comm/monitor/communication_interface.h"
#include "comm/monitor/protocol_interface.h"

enum SampleStatusCode : DWORD {
    kStatusOutOfPaper = 0x00010001,
    kStatusOutOfRibbon = 0x00010002,
    kStatusHeadOpen = 0x00010003,
    kStatusRibbonLow = 0x00020001,
};

// Asks a sample printer for its status and reads the answer.
class SampleStatusPlugIn : public CommunicationLayer::CommunicationInterface {
public:
    using QueryCommand = CommunicationLayer::QueryCommand;
    using QueryResponse = CommunicationLayer::QueryResponse;
    using StatusResponse = CommunicationLayer::StatusResponse;

    void GetStatusCommand(QueryCommand& query) override;
    int IsQueryComplete(const QueryCommand& query, const QueryResponse& response) override;
    unsigned long InterpretResponse(const QueryCommand& query, const QueryResponse& response,
                                    StatusResponse& status) override;
    void OnEndPage() override;

private:
    void AddCleaningStatus(StatusResponse& status, unsigned long printersCount) const;
};

// The sample printers need no framing, so data passes as it is. A model with the fact "RequiresProtocol" has the
// monitor send it this way.
class SampleDataPlugIn : public CommunicationLayer::ProtocolInterface {
public:
    SampleDataPlugIn() : ProtocolInterface("Sample") {}

    bool Send(const unsigned char* data, unsigned long length, unsigned long* sent) override;
    bool Receive(unsigned char* buffer, unsigned long size, unsigned long* received) override;

protected:
    bool ProtocolRequired() const override;
};
