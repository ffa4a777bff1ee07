// An application's side of the Print Schema services.
#include "core/base/driver_utility.h"
#include "core/base/ofile.h"
#include "family/setup/sample_printers.h"
#include "host/commands.h"
#include "printticket/values/xml_ticket_processor.h"
#include "printticket/xml/xml_document_tools.h"

#include <algorithm>

using namespace Corvane::PrintTicketLib;

namespace {

ByteVector ReadInput(const std::wstring& path) {
    std::optional<ByteVector> bytes = OFile::ReadAll(path);
    if (!bytes)
        throw CommandError{L"cannot read " + path};
    return std::move(*bytes);
}

// UTF-16 shows by its byte-order mark, or by the zero half of the first character.
XmlString DecodeText(ByteVector bytes) {
    const std::string_view text = AsText(bytes);
    const bool isBigEndian = text.starts_with("\xFE\xFF") || text.starts_with('\0');
    if (!isBigEndian && !text.starts_with("\xFF\xFE") && text.find('\0') != 1)
        return std::string(text);
    for (size_t index = 1; isBigEndian && index < bytes.size(); index += sizeof(wchar_t))
        std::swap(bytes[index - 1], bytes[index]);
    return ByteReader(bytes).WideText(bytes.size() / sizeof(wchar_t)).c_str();
}

XmlDocument ReadTicket(const std::wstring& path) {
    const XmlString text = DecodeText(ReadInput(path));
    XmlDocument ticket(text);
    if (!XmlDocumentTools::IsWellFormed(text) || ticket.GetDocumentType() != Types::DocumentType::PrintTicket)
        throw CommandError{path + L" is not a Print Ticket"};
    return ticket;
}

DevmodeWrapper ReadDevmode(const std::wstring& path) {
    // In any long file some two words pass for the sizes, so the public part must be as long as Windows ever made it.
    constexpr size_t kOldestSize = offsetof(DEVMODEW, dmICMMethod);
    const ByteVector bytes = ReadInput(path);
    const auto* const devmode = reinterpret_cast<const DEVMODEW*>(bytes.data());
    if (!DevmodeWrapper::IsWholeDevmode(bytes.data(), bytes.size()) || devmode->dmSize < kOldestSize ||
        devmode->dmSize > sizeof(DEVMODEW))
        throw CommandError{path + L" is not a DEVMODE"};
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
    const OString driver = DriverUtility::GetDriverFile(OString(SamplePrinters::kFamily) + L".dll");
    XmlTicketProcessor processor;
    processor.Initialize();
    Require(processor.AttachToDriver(UsePrinter(invocation), driver.View()), processor, L"open the printer");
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
    Print(validated.ExportToString().View());
}

void WriteDevmode(const Invocation& invocation) {
    const XmlDocument ticket = ReadTicket(invocation.arguments[0]);
    XmlTicketProcessor processor = Attach(invocation);
    const DevmodeWrapper devmode = processor.PrintTicketToDevmode(&ticket);
    Require(devmode.GetSize() > 0, processor, L"make a DEVMODE");
    if (!OFile::WriteAll(invocation.arguments[1], AsBytes(devmode.GetConstDevmode(), devmode.GetSize())))
        throw CommandError{L"cannot write " + invocation.arguments[1]};
}
