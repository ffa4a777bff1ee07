/*
 * Decides whether a model module's archive may be installed, and throws a CommandError at the
 * first fault. CheckedModelOf reads every description through ArchiveReading, which follows the
 * includes and gathers the facts. Only when all are read can it tell the model from the bases,
 * since a base is known by another description naming it. It then checks the model's facts, the
 * language modules and the sizes of the members. CheckModelTickets goes further and has the module
 * build its capabilities and default ticket from a temporary copy of the archive.
 */
#include "host/model_archive.h"

#include "core/base/data_set.h"
#include "core/base/driver_utility.h"
#include "core/base/file_utility.h"
#include "core/base/handles.h"
#include "core/base/ofile.h"
#include "core/base/ostring_array.h"
#include "core/base/resource_file.h"
#include "core/printer/model_facts.h"
#include "host/commands.h"
#include "host/ticket_changes.h"
#include "host/windows_image.h"
#include "printticket/values/xml_ticket_processor.h"
#include "ui/locale_source.h"

#include <algorithm>
#include <map>

using namespace Corvane::PrintTicketLib;

namespace {

constexpr const wchar_t* kModelExtension = L".model";
// As deep as the library follows a description's includes.
constexpr int kMostIncludes = 8;
// A line quoted in a refusal is cut to this many characters.
constexpr int kQuotedLine = 40;
// Follows a prefix: "base" gives "base-r[enu].dll".
constexpr const wchar_t* kEnglishModule = L"-r[enu].dll";

class ArchiveReading {
public:
    // Throws unless the archive loads, so the other methods work on a loaded one without asking
    // again.
    explicit ArchiveReading(const OString& path) : path(path) {
        if (!archive.Load(path))
            Fail(path + " is not an archive");
        archive.Enumerate(members);
    }

    // Being noreturn, this and Refuse let the code after a failed test use the value that was
    // tested.
    [[noreturn]] void Fail(const OString& fault) const { throw CommandError{std::wstring(fault.View())}; }
    [[noreturn]] void Refuse(const OString& member, const OString& fault) const {
        Fail(FileUtility::FilePart(path) + ": " + member + " " + fault);
    }

    // The facts of a description, its includes' first, as the library reads them; every line must read as one.
    void Describe(const OString& name, ODataSet& facts, OStringArray& chain) {
        const OString member = name + kModelExtension;
        // `chain` holds the descriptions being read, from the outermost to the one that includes
        // this one. If A includes B and B includes A, the chain is A, B when A comes up again, and
        // B is named as the one at fault.
        if (chain.Contains(name, true))
            Refuse(chain[chain.GetCount() - 1] + kModelExtension, "includes " + name + ", which includes it again");
        // The chain's length is the depth of this description: 0 for the one that CheckedModelOf
        // asked for. Depth 8 is still read and depth 9 is refused, which also bounds the
        // recursion.
        if (std::ssize(chain) > kMostIncludes)
            Refuse(member, "is included more than " + OString::FromNumber(kMostIncludes) + " deep");
        // The chain can't be empty when this fails, because an outermost name was taken from the
        // archive's own members.
        if (!archive.Find(member))
            Refuse(chain[chain.GetCount() - 1] + kModelExtension, "includes " + name + ", which the archive lacks");
        const OString text = ReadText(member);
        chain.Add(name);
        ODataSet own;
        // Parsed by itself first, to learn the include and the names that this description states,
        // apart from what `facts` already holds.
        own.Parse(text);
        if (own.Contains("Include")) {
            included.Add(own.GetString("Include"));
            Describe(own.GetString("Include"), facts, chain);
        }
        // Must follow the include: what this description states then takes the place of what its
        // base states for the same fact.
        facts.Parse(text);
        for (const OString& fact : own.GetNames())
            statedIn[fact] = member;
        chain.RemoveAt(chain.GetCount() - 1);
    }

    // Every fact within its range, as the library will read it; a fault is named with the member that states it.
    void CheckFacts(const OString& model, const ODataSet& facts) const {
        // Only the first fault is told. A fact that no description states has no entry in
        // statedIn, so the model's own description is named for it.
        const std::vector<ModelFactFault> faults = CheckModelFacts(facts);
        if (faults.empty())
            return;
        const ModelFactFault& fault = faults.front();
        const auto found = statedIn.find(fault.fact);
        const OString member = found == statedIn.end() ? model + kModelExtension : found->second;
        Refuse(member, fault.missing
                           ? "states no " + fault.fact + ", which must be " + fault.range
                           : "states " + fault.fact + " = " + Quoted(fault.stated) + ", which must be " + fault.range);
    }

    // What the pages show comes from these: each must load as the library loads it.
    void CheckLanguageModules(const OString& prefix) const {
        // These two are required by name. The loop after them checks every language module that
        // the archive holds, in whatever language.
        for (const OString& module : {OString("base") + kEnglishModule, prefix + kEnglishModule}) {
            if (!archive.Find(module))
                Fail(FileUtility::FilePart(path) + " lacks the language module " + module +
                     ", which holds the texts of its pages");
        }
        for (const OString& member : members) {
            if (!member.EndsWithNoCase("].dll") || !member.Contains("-r["))
                continue;
            // Asked before Read, so a module over the limit is refused without being unpacked. The
            // shift by 20 turns bytes into whole MiB for the message.
            if (archive.Find(member)->GetSize() > ULocaleSource_DLL::kLargestModule)
                Refuse(member, "is no language module: it is larger than " +
                                   OString::FromNumber(static_cast<long>(ULocaleSource_DLL::kLargestModule >> 20)) +
                                   " MiB");
            const std::optional<ByteVector> bytes = archive.Read(member);
            if (!bytes)
                Refuse(member, "is damaged: it can't be unpacked");
            const std::optional<WindowsImage> image = ReadWindowsImage(*bytes);
            // The headers are looked at before the library is asked to load the module, and
            // `whole` is read only when there is an image.
            if (!image || !image->whole || !ULocaleSource_DLL::FromArchive(archive, member))
                Refuse(member, "is damaged: it doesn't load as a language module");
        }
    }

    // Every other member too is bounded before anything unpacks it, by the size that the archive's directory states.
    void CheckSizes() const {
        for (const OString& member : members) {
            // A member of exactly the largest size passes.
            if (archive.Find(member)->GetSize() > OResourceFile::kLargestMember)
                Refuse(member, "is too large to install: it is larger than " +
                                   OString::FromNumber(static_cast<long>(OResourceFile::kLargestMember >> 20)) +
                                   " MiB");
        }
    }

    const OString path;
    OResourceFile archive;
    OStringArray members;
    // The descriptions that another one names as its base.
    OStringArray included;

private:
    static OString Quoted(const OString& text) {
        // A text of 40 characters stays whole, and one of 41 becomes its first 40 and three dots.
        return text.GetLength() > kQuotedLine ? text.Left(kQuotedLine) + "..." : text;
    }

    // The member of the description that states each fact last, which is the one that the library reads.
    std::map<OString, OString> statedIn;

    OString ReadText(const OString& member) const {
        // The size is checked before the member is unpacked: the archive's directory states it, and its checksum
        // holds the member to it.
        if (archive.Find(member)->GetSize() > kLargestDescription)
            Refuse(member, "is no description: it is larger than " +
                               OString::FromNumber(static_cast<long>(kLargestDescription / 1024)) + " KiB");
        const std::optional<ByteVector> bytes = archive.Read(member);
        if (!bytes)
            Refuse(member, "is damaged: it can't be unpacked");
        // A view into `bytes`, which has to stay alive as long as it is used.
        const std::string_view raw = AsText(*bytes);
        // The call only checks: with MB_ERR_INVALID_CHARS it returns 0 for bytes that aren't
        // UTF-8. It returns 0 for a length of zero too, so an empty description is let through
        // before it.
        if (!raw.empty() &&
            !MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, raw.data(), static_cast<int>(raw.size()), nullptr, 0))
            Refuse(member, "is no description: it is not UTF-8 text");
        const OString text = DescriptionText(raw);
        int number = 0;
        for (OString line : OStringArray::FromSplit(text, "\n")) {
            // Blank lines and comments count too, so the number is the line's place in the text.
            ++number;
            // Looked for before the line is trimmed, so in the line as it was written. Tabs pass,
            // and so does the carriage return that is left when lines end in CR LF.
            const bool control =
                std::ranges::any_of(line.View(), [](wchar_t c) { return c < L' ' && c != L'\t' && c != L'\r'; });
            line.Trim();
            // More than two characters means that a section needs a name: "[A]" passes and "[]"
            // doesn't.
            const bool section = line.StartsWith("[") && line.EndsWith("]") && line.GetLength() > 2;
            // The "=" needs something before it: in "Name = 5" it is at position 5, while "= 5"
            // has it at 0 and is refused, as is a line without one.
            if (!control && (line.IsEmpty() || line.StartsWith("#") || section || line.Find(L'=') > 0))
                continue;
            Refuse(member, "line " + OString::FromNumber(number) +
                               " is neither \"Name = value\" nor \"[Section]\": \"" + Quoted(line) + "\"");
        }
        return text;
    }
};

}  // namespace

OString CheckedModelOf(const OString& archivePath) {
    ArchiveReading reading(archivePath);
    OStringArray descriptions;
    for (const OString& member : reading.members) {
        // Only a description at the top of the archive is listed. One in a folder is read only if
        // another includes it.
        if (member.EndsWithNoCase(kModelExtension) && FileUtility::FilePart(member) == member)
            descriptions.Add(member.Left(member.GetLength() - OString(kModelExtension).GetLength()));
    }
    // Every description is read, the models' own and those that they include.
    std::map<OString, ODataSet> facts;
    // Each description is read as if it were the model, with facts and a chain of its own. A base
    // is thus read by itself and again through each description that includes it, and a fault in
    // any of them refuses the archive.
    for (const OString& name : descriptions) {
        OStringArray chain;
        reading.Describe(name, facts[name], chain);
    }
    OStringArray models;
    for (const OString& name : descriptions) {
        if (!reading.included.Contains(name, true))
            models.Add(name);
    }
    // With "base" and "X", where X includes base, only X is left. Two descriptions that don't
    // include each other make 2, and an archive with none at its top makes 0, and both are
    // refused.
    if (models.GetCount() != 1)
        reading.Fail(archivePath + " must describe one model, and describes " + OString::FromNumber(models.GetCount()));
    // Taken from the merged facts, so a base may state the Prefix for its model.
    const OString prefix = facts[models[0]].GetString("Prefix");
    if (prefix.IsEmpty())
        reading.Refuse(models[0] + kModelExtension, "states no Prefix, which names the model's language module");
    reading.CheckFacts(models[0], facts[models[0]]);
    reading.CheckLanguageModules(prefix);
    reading.CheckSizes();
    return models[0];
}

// For "Foo.ddz" and process 1234 the family is "~Foo-1234". The process's number keeps two runs at
// the same time from using one file.
void CheckModelTickets(const OString& modulePath, const OString& archivePath, const OString& model) {
    // The library reads a family's archive only beside itself, so the archive is tried there under a name of its own,
    // which no printer uses, and goes again.
    const OString family =
        "~" + FileUtility::FilePart(archivePath).Left(FileUtility::FilePart(archivePath).ReverseFind(L'.')) + "-" +
        OString::FromNumber(GetCurrentProcessId());
    const OString staged = DriverUtility::GetDriverFile(family + ".ddz");
    // FALSE lets the copy replace a file of that name that an earlier process with the same number
    // left behind.
    if (!CopyFileW(archivePath, staged, FALSE))
        throw CommandError{std::wstring(("cannot try " + archivePath + " beside the library").View())};
    // Deletes the copy on every way out, a throw included. It is declared before the processor, so
    // the processor is destroyed first and the file goes after it.
    const ScopeExit remove([&] { OFile::Delete(staged); });

    // Always throws, so a failed step never reaches the next. The processor's reason is added only
    // when it gives one.
    const auto refuse = [&](const wchar_t* what, const XmlTicketProcessor& processor) {
        const XmlString reason = processor.GetLastError();
        throw CommandError{(FileUtility::FilePart(archivePath) + ": the module could not build the " + what + " of " +
                            model + (reason.IsEmpty() ? OString() : ": " + OString(reason.View())))
                               .c_str()};
    };
    XmlTicketProcessor processor;
    processor.Initialize();
    // The family is that of the staged copy, while the module is the caller's own file, which
    // isn't copied here.
    if (!processor.AttachToModel(L"", family.c_str(), model.c_str(), modulePath.c_str()))
        refuse(L"model", processor);
    if (!processor.LoadPrintCapabilities(nullptr))
        refuse(L"capabilities", processor);
    if (!processor.LoadDefaultPrintTicket())
        refuse(L"default ticket", processor);
    XmlDocument validated;
    // Dereferenced only now that LoadDefaultPrintTicket has succeeded.
    const XmlDocument defaults = *processor.GetDefaultPrintTicketDocument();
    if (!processor.ValidatePrintTicket(defaults, validated))
        refuse(L"validated default ticket", processor);
    // An empty list means that validation left the default ticket as it was. Otherwise all the
    // changes are told in one message, parted by semicolons.
    const std::vector<std::wstring> changes = TicketChanges(defaults, validated);
    if (!changes.empty()) {
        OStringArray said;
        for (const std::wstring& change : changes)
            said.Add(change.c_str());
        throw CommandError{(FileUtility::FilePart(archivePath) + ": the default ticket of " + model +
                            " doesn't hold against its own capabilities: " + said.Join("; "))
                               .c_str()};
    }
}
