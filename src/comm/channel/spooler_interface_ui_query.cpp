// Queries: named requests that the printer works through, and whose answers the port monitor keeps.

#include "comm/channel/spooler_interface_ui.h"

#include "comm/channel/monitor_query.h"
#include "comm/channel/query_progress.h"
#include "core/base/base64.h"
#include "core/base/driver_utility.h"
#include "core/base/lz77.h"
#include "core/base/process_utility.h"
#include "frame/prtui.h"
#include "ui/activation_context.h"

using XPMLUtility::EncodeAttribute;

namespace {

// Older monitors take a query as a print job.
constexpr const char* kFirstQueryMonitor = "7.0.2";
constexpr DWORD kPollIntervalMs = 50;

OString IdFromName(OString name) {
    name.Replace(" ", "_");
    return name;
}

OString NewQueryId() {
    wchar_t computer[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    GetComputerNameW(computer, &size);
    return OString(computer) << ':' << static_cast<int32_t>(GetTickCount());
}

std::string EscapeLegacyData(std::string_view data) {
    std::string text;
    for (const char byte : data) {
        switch (byte) {
        case '\0':
            text += "&#0;";
            break;
        case '"':
            text += "&quot;";
            break;
        case '&':
            text += "&amp;";
            break;
        case '<':
            text += "&lt;";
            break;
        case '>':
            text += "&gt;";
            break;
        default:
            text += byte;
        }
    }
    return text;
}

}  // namespace

bool SpoolerInterface_UI::IsLegacyMonitor() const {
    const NetworkPolicy& policy = ui->GetNetworkPolicy();
    return !policy.GetMonitorVersion().IsEmpty() && !policy.IsMonitorVersionAtLeast(kFirstQueryMonitor);
}

int SpoolerInterface_UI::QueryStart(const OString& name) {
    queryName = name;
    collecting = queryPrinted = false;
    requests.clear();
    if (ui->GetNetworkPolicy().GetMonitorVersion().IsEmpty())
        ui->GetNetworkPolicy().RefreshNetworkState();

    if (IsLegacyMonitor())
        return static_cast<int>(StartJob(IdFromName(name), kRawJob | kUrgentJob));
    queryId = NewQueryId();
    return 1;
}

void SpoolerInterface_UI::QueryRequest(const OString& name, const OString& parameters) {
    requests.push_back({.id = IdFromName(name), .name = name, .data = {}, .parameters = parameters});
    collecting = true;
}

void SpoolerInterface_UI::QueryRequestWriteOnly(const OString& name, const OString& parameters) {
    QueryRequest(name, "read=false;" + parameters);
}

void SpoolerInterface_UI::QueryRequestReadOnly(const OString& name, const OString& parameters) {
    QueryRequest(name, "write=false;" + parameters);
}

void SpoolerInterface_UI::QueryEnd() {
    collecting = false;
    if (IsLegacyMonitor())
        SendLegacyQueryJob();
    else if (ui->IsPortReadable())
        SendQueryCommand();
    else
        queryPrinted = PrintRequests();
}

void SpoolerInterface_UI::SendLegacyQueryJob() {
    if (!requests.empty() && rawJobPrinter) {
        std::string job = "<xpml>";
        for (const SendQueryRequest& request : requests) {
            job += "<query action='execute' name='" + EncodeAttribute(request.id).ToUTF8() + "'>";
            job += EscapeLegacyData(request.data) + "</query>";
        }
        WriteRaw(AsBytes(job + "<end/></xpml>"));
    }
    EndJob();
    requests.clear();
}

bool SpoolerInterface_UI::PrintRequests() {
    if (StartJob(queryName, kRawJob | kUrgentJob) != 0) {
        for (const SendQueryRequest& request : requests)
            WriteRaw(AsBytes(request.data));
    }
    return EndJob();
}

void SpoolerInterface_UI::SendQueryCommand() const {
    OString command = "<query id='" + EncodeAttribute(queryId) + "' name='" + EncodeAttribute(queryName) + "'>";
    for (const SendQueryRequest& request : requests) {
        command << "<request id='" << EncodeAttribute(request.id) << "' name='" << EncodeAttribute(request.name) << "'";
        if (!request.parameters.IsEmpty())
            command << " parameters='" << EncodeAttribute(request.parameters) << "'";
        command << "><encode in='base64;lz77'>" << Base64::Encode(LZ77::Encode(AsBytes(request.data)))
                << "</encode></request>";
    }
    ui->GetNetworkPolicy().XPML_Command((command + "</query>").ToUTF8().c_str());
}

bool SpoolerInterface_UI::QueryExecute(const OString& name, int jobId, HWND parent, bool allowRetry) {
    if (!parent)
        parent = GetDesktopWindow();
    if (IsLegacyMonitor())
        return ExecuteLegacyQuery(name, jobId, parent);
    return ppQueryProgress::Run(ui, parent, &queryId, allowRetry);
}

bool SpoolerInterface_UI::ExecuteLegacyQuery(const OString& name, int jobId, HWND parent) const {
    using ProcessUtility::QuoteArgument;
    OString line = "open " + QuoteArgument(ui->GetPrinterName(), true);
    line << " -jn " << QuoteArgument(IdFromName(name), true) << " -ji " << jobId;

    const ActivationContextScope context;
    const UniqueModule library(LoadLibraryW(DriverUtility::GetPrinterStatusDllFile()));
    const auto query = GetProcedure<int(WINAPI*)(HWND, const wchar_t*)>(library.get(), "Query");
    return query && query(parent, line) == 1;
}

bool SpoolerInterface_UI::QueryExecuteSilently(unsigned long timeoutMs) {
    if (IsLegacyMonitor() || timeoutMs == 0)
        return false;
    if (queryPrinted)
        return true;

    const DWORD start = GetTickCount();
    MonitorQuery query(ui->GetNetworkPolicy(), queryId);
    if (!query.InitQueryProgress() || (query.GetTotal() == 0 && !requests.empty()))
        return false;
    while (query.RequestQueryProgress()) {
        if (query.GetPending() == 0)
            return true;
        if (GetTickCount() - start >= timeoutMs)
            break;
        Sleep(kPollIntervalMs);
    }
    return false;
}

bool SpoolerInterface_UI::FetchResponse(const OString& request, OBuffer<char>& response) const {
    const NetworkPolicy& policy = ui->GetNetworkPolicy();
    const OString id = IdFromName(request);
    const OString command = IsLegacyMonitor()
                                ? "<query action='get' value='response' name='" + EncodeAttribute(id) + "' />"
                                : MonitorQuery(policy, queryId).RequestCommand(id, "response");
    return policy.XPML_CommandResponse(command.ToUTF8().c_str(), response) && !response.IsEmpty();
}

bool SpoolerInterface_UI::QueryResponseBinary(const OString& request, OBuffer<unsigned char>& response) {
    OBuffer<char> answer;
    if (!FetchResponse(request, answer))
        return false;
    response.Assign(answer.GetData(), answer.GetSize());
    return true;
}

bool SpoolerInterface_UI::QueryResponseString(const OString& request, OBuffer<char>& response) {
    OBuffer<char> answer;
    if (!FetchResponse(request, answer))
        return false;
    answer.SetSize(answer.GetSize() + 1);
    response = std::move(answer);
    return true;
}
