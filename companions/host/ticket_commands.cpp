// An application's side of the Print Schema services.
#include "core/base/driver_utility.h"
#include "core/base/ofile.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "core/printer/prtconfig.h"
#include "family/setup/sample_printers.h"
#include "host/commands.h"
#include "host/ticket_changes.h"
#include "printticket/values/xml_ticket_processor.h"
#include "printticket/xml/xml_document_tools.h"

#include <cstring>
#include <memory>

using namespace Corvane::PrintTicketLib;

namespace {

// The span only looks into the string, which ends with this function, so the result takes its own
// copy of the bytes.
ByteVector ReadBytes(const std::wstring& path, const InputBound& bound) {
    const std::string bytes = ReadInput(path, bound);
    const ByteSpan span = AsBytes(bytes);
    return ByteVector(span.begin(), span.end());
}

// For messages: a bare "-" would not tell the user which input was meant.
OString Shown(const std::wstring& path) {
    return path == L"-" ? OString("the standard input") : OString(path);
}

XmlString DecodeText(const ByteVector& bytes) {
    return OString::FromUTF8OrUTF16(AsText(bytes)).c_str();
}

// Well-formedness is judged on the text and the type on the parsed document, so both are kept. A
// well-formed document of another type, such as a Print Capabilities one, is refused too.
XmlDocument ReadTicket(const std::wstring& path) {
    const XmlString text = DecodeText(ReadBytes(path, kTicketBound));
    XmlDocument ticket(text);
    if (!XmlDocumentTools::IsWellFormed(text) || ticket.GetDocumentType() != Types::DocumentType::PrintTicket)
        throw CommandError{std::wstring((Shown(path) + " is not a Print Ticket").View())};
    return ticket;
}

DevmodeWrapper ReadDevmode(const std::wstring& path) {
    // In any long file some two words pass for the sizes, so the public part must be as long as Windows ever made it.
    constexpr size_t kOldestSize = offsetof(DEVMODEW, dmICMMethod);
    const ByteVector bytes = ReadBytes(path, kDevmodeBound);
    const auto* const devmode = reinterpret_cast<const DEVMODEW*>(bytes.data());
    // The whole-record test must stay first: it keeps dmSize from being read out of a buffer too
    // short to hold it. The two limits then admit a public part of 188 to 220 bytes, from the
    // offset of dmICMMethod to the full structure.
    if (!DevmodeWrapper::IsWholeDevmode(bytes.data(), bytes.size()) || devmode->dmSize < kOldestSize ||
        devmode->dmSize > sizeof(DEVMODEW))
        throw CommandError{std::wstring((Shown(path) + " is not a DEVMODE").View())};
    return DevmodeWrapper(devmode);
}

// What of a DEVMODE the driver could not take, as it takes it: the private part, when that is damaged or another
// model's, whose settings the printer's own then stand in for. Empty when it took all.
std::wstring LeftOut(const DevmodeWrapper& devmode, const XmlString& printer) {
    // With no record or no private bytes, nothing can have been left out.
    const DEVMODEW* const record = devmode.GetConstDevmode();
    if (!record || record->dmDriverExtra == 0)
        return {};
    // The model comes from the attached printer, not from the DEVMODE, since the question is
    // whether this printer's driver can use the private part. When no model can be made there is
    // nothing to compare with, and the answer is empty as well.
    const std::unique_ptr<PrinterModel> model(PrinterModel::Create(PrinterInfo(OString(printer.View()))));
    if (!model || prtconfig::get_cfg(record, model.get()))
        return {};
    const OString size = OString::FromNumber(record->dmDriverExtra);
    const endconfig_pt* const tail = prtconfig::get_tail(record);
    // The comparison is bounded by the field's size, so a prefix that fills it needs no
    // terminator. A missing tail makes this false too, which is why the choice below tests the
    // tail first. With a matching prefix, a configuration that can be read without naming a model,
    // though not for this one, points to another model; one that can't be read either way counts
    // as damaged.
    const bool samePrefix = tail && std::strncmp(tail->prefix, model->GetPrefix(), sizeof tail->prefix) == 0;
    // The models of a family may share a prefix; the configuration then names the model that wrote it.
    const OString why = !tail         ? OString("is damaged or of another driver")
                        : !samePrefix ? "is of a model with another prefix than " + OString(model->GetPrefix())
                        : prtconfig::get_cfg(record) ? "is of another model than the " + model->GetModelName() +
                                                           ", which shares no settings with it"
                                                     : OString("is damaged or of another driver");
    return std::wstring(("its private part of " + size + " bytes " + why +
                         ", so the ticket leaves out what it holds and shows the printer's own settings of that part")
                            .View());
}

// Turns a failed step into the command's error, with the processor's own reason after a colon when
// it has one: "the driver could not open the printer: " and the reason. Pass the processor that
// ran the step, since the reason is read from it.
void Require(bool succeeded, const XmlTicketProcessor& processor, const wchar_t* action) {
    if (succeeded)
        return;
    const XmlString reason = processor.GetLastError();
    throw CommandError{
        (L"the driver could not " + std::wstring(action)).append(reason.IsEmpty() ? L"" : L": ").append(reason.View())};
}

// Gives back a processor that is initialized and attached to the printer's configuration module; a
// failure to attach throws, so callers need no check of their own.
XmlTicketProcessor Attach(const Invocation& invocation) {
    const std::wstring printer = UsePrinter(invocation);
    XmlTicketProcessor processor;
    processor.Initialize();
    Require(processor.AttachToDriver(printer, ConfigModule(printer)), processor, L"open the printer");
    return processor;
}

}  // namespace

void ShowCapabilities(const Invocation& invocation) {
    // The ticket is optional and read before attaching, so a bad file ends the command before the
    // driver is opened. Without one, an empty document is passed.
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
    // The conversion returns no success flag; an empty ticket is the sign that it failed.
    Require(!ticket.IsEmpty(), processor, L"make a ticket");
    // The ticket is printed before the private part is judged, so the user still gets it when the
    // command then ends with an error about what was left out.
    Print(ticket.ExportToString().View());
    if (!invocation.arguments.empty()) {
        if (const std::wstring leftOut = LeftOut(devmode, processor.GetAttachedPrinterName()); !leftOut.empty())
            throw CommandError{(Shown(invocation.arguments[0]) + ": ").c_str() + leftOut};
    }
}

// Reads the first argument unchecked, so the caller must have made sure that there is one.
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

// Needs two arguments, the ticket and the output path. The size is tested before anything is
// written, so a failed conversion never reaches the output.
void WriteDevmode(const Invocation& invocation) {
    const XmlDocument ticket = ReadTicket(invocation.arguments[0]);
    XmlTicketProcessor processor = Attach(invocation);
    const DevmodeWrapper devmode = processor.PrintTicketToDevmode(&ticket);
    Require(devmode.GetSize() > 0, processor, L"make a DEVMODE");
    WriteOutput(invocation.arguments[1], AsText(AsBytes(devmode.GetConstDevmode(), devmode.GetSize())));
}
