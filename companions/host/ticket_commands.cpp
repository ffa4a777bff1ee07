// An application's side of the Print Schema services.
#include "core/base/driver_utility.h"
#include "core/base/ofile.h"
#include "family/setup/sample_printers.h"
#include "host/commands.h"
#include "host/ticket_changes.h"
#include "printticket/values/xml_ticket_processor.h"
#include "printticket/xml/xml_document_tools.h"

using namespace Corvane::PrintTicketLib;

namespace {

ByteVector ReadBytes(const std::wstring& path) {
    const std::string bytes = ReadInput(path);
    const ByteSpan span = AsBytes(bytes);
    return ByteVector(span.begin(), span.end());
}

OString Shown(const std::wstring& path) {
    return path == L"-" ? OString("the standard input") : OString(path);
}

XmlString DecodeText(const ByteVector& bytes) {
    return OString::FromUTF8OrUTF16(AsText(bytes)).c_str();
}

XmlDocument ReadTicket(const std::wstring& path) {
    const XmlString text = DecodeText(ReadBytes(path));
    XmlDocument ticket(text);
    if (!XmlDocumentTools::IsWellFormed(text) || ticket.GetDocumentType() != Types::DocumentType::PrintTicket)
        throw CommandError{std::wstring((Shown(path) + " is not a Print Ticket").View())};
    return ticket;
}

DevmodeWrapper ReadDevmode(const std::wstring& path) {
    // In any long file some two words pass for the sizes, so the public part must be as long as Windows ever made it.
    constexpr size_t kOldestSize = offsetof(DEVMODEW, dmICMMethod);
    const ByteVector bytes = ReadBytes(path);
    const auto* const devmode = reinterpret_cast<const DEVMODEW*>(bytes.data());
    if (!DevmodeWrapper::IsWholeDevmode(bytes.data(), bytes.size()) || devmode->dmSize < kOldestSize ||
        devmode->dmSize > sizeof(DEVMODEW))
        throw CommandError{std::wstring((Shown(path) + " is not a DEVMODE").View())};
    return DevmodeWrapper(devmode);
}

void Require(bool succeeded, const XmlTicketProcessor& processor, const wchar_t* action) {
    if (succeeded)
        return;
    const XmlString reason = processor.GetLastError();
    throw CommandError{
        (L"the driver could not " + std::wstring(action)).append(reason.IsEmpty() ? L"" : L": ").append(reason.View())};
}

XmlTicketProcessor Attach(const Invocation& invocation) {
    const std::wstring printer = UsePrinter(invocation);
    XmlTicketProcessor processor;
    processor.Initialize();
    Require(processor.AttachToDriver(printer, ConfigModule(printer)), processor, L"open the printer");
    return processor;
}

}  // namespace

void ShowCapabilities(const Invocation& invocation) {
    const XmlDocument ticket = invocation.arguments.empty() ? XmlDocument() : ReadTicket(invocation.arguments[0]);
    XmlTicketProcessor processor = Attach(invocation);
    Require(processor.LoadPrintCapabilities(&ticket), processor, L"list its capabilities");
    Print(processor.GetPrintCapabilitiesXml().View());
}

void ShowTicket(const Invocation& invocation) {
    // Without a DEVMODE, the driver answers with its default settings.
    const DevmodeWrapper devmode =
        invocation.arguments.empty() ? DevmodeWrapper() : ReadDevmode(invocation.arguments[0]);
    XmlTicketProcessor processor = Attach(invocation);
    const XmlDocument ticket = processor.DevmodeToPrintTicket(devmode);
    Require(!ticket.IsEmpty(), processor, L"make a ticket");
    Print(ticket.ExportToString().View());
}

void ValidateTicket(const Invocation& invocation) {
    const XmlDocument ticket = ReadTicket(invocation.arguments[0]);
    XmlTicketProcessor processor = Attach(invocation);
    XmlDocument validated;
    Require(processor.ValidatePrintTicket(ticket, validated), processor, L"validate the ticket");
    // The driver resolved these conflicts; the ticket alone goes to standard output.
    for (const std::wstring& change : TicketChanges(ticket, validated))
        PrintError(change);
    Print(validated.ExportToString().View());
}

void WriteDevmode(const Invocation& invocation) {
    const XmlDocument ticket = ReadTicket(invocation.arguments[0]);
    XmlTicketProcessor processor = Attach(invocation);
    const DevmodeWrapper devmode = processor.PrintTicketToDevmode(&ticket);
    Require(devmode.GetSize() > 0, processor, L"make a DEVMODE");
    WriteOutput(invocation.arguments[1], AsText(AsBytes(devmode.GetConstDevmode(), devmode.GetSize())));
}
