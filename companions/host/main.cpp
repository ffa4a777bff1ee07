/*
 * Turns a command line into one call of a function from a table and the outcome into an exit code.
 * Parse sorts the words into an Invocation, and wmain then checks it against the table's row for
 * the command before anything runs. A mistake in the words is thrown as a UsageError and ends with
 * the usage on standard error, while a CommandError or OException from the command itself ends
 * with its message alone. The printing functions at the end serve the commands too: writing to
 * standard output throws CommandError when it fails, and writing an error message never does.
 */
#include "family/setup/sample_printers.h"
#include "host/commands.h"

#include "core/base/exception.h"
#include "core/base/win32.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

// The values are the process's exit codes, 0, 1 and 2 by their order. kSuccess must stay first,
// since a shell takes 0 for success.
enum ExitCode { kSuccess, kFailure, kWrongUsage };

// A row drives the dispatch, the checks and the help texts alike. The two counts leave out the
// command's own name. WrongCount takes the arguments' names from `parameters`, so at least
// fewestArguments words must stand there before the first one that starts with "--".
struct Command {
    std::wstring_view name;
    std::wstring_view parameters;
    size_t fewestArguments;
    size_t mostArguments;
    bool takesPrinter;
    std::wstring_view summary;
    void (*run)(const Invocation&);
};

// What was wrong with the command line, said before the usage.
struct UsageError {
    // Holds neither the "corvane: " before it nor the usage after it, both of which wmain adds.
    std::wstring message;
    // The command whose usage follows; the whole list without one.
    const Command* command = nullptr;
};

// Declared ahead because the table holds its address, while its body reads the table through
// Usage.
void ShowHelp(const Invocation&);

// clang-format off
constexpr Command kCommands[] = {
    {L"preferences", L"", 0, 0, true, L"opens Printing Preferences", ShowPreferences},
    {L"properties", L"", 0, 0, true, L"opens the printer's properties", ShowProperties},
    {L"capabilities", L"[TICKET]", 0, 1, true, L"the Print Capabilities", ShowCapabilities},
    {L"ticket", L"[DEVMODE]", 0, 1, true, L"the default Print Ticket, or that of a DEVMODE file", ShowTicket},
    {L"validate", L"TICKET", 1, 1, true, L"the validated ticket", ValidateTicket},
    {L"devmode", L"TICKET OUT", 2, 2, true, L"the ticket as a DEVMODE file", WriteDevmode},
    {L"export", L"FILE", 1, 1, true, L"writes all of the printer's settings to a file", ExportSettings},
    {L"import", L"FILE", 1, 1, true, L"gives the printer the settings of a file", ImportSettings},
    {L"add-printer", L"NAME --module DLL --archive DDZ", 1, 1, false, L"installs a printer of a model module",
     AddModulePrinter},
    {L"remove-printer", L"NAME", 1, 1, false, L"removes a printer that add-printer installed", RemoveModulePrinter},
    {L"status", L"", 0, 0, true, L"the printer's status document", ShowStatus},
    {L"printers", L"", 0, 0, false, L"the sample printers and those of model modules", ListPrinters},
    {L"version", L"", 0, 0, false, L"the library's version", ShowVersion},
    {L"help", L"[COMMAND]", 0, 1, false, L"this list, or a command's usage", ShowHelp},
};
// clang-format on

constexpr std::wstring_view kStreamNote =
    L"A FILE, TICKET, DEVMODE or OUT of \"-\" is standard input or standard output.";

std::wstring Usage() {
    // Counts the line break that each row starts with, so 29 characters stand before a summary.
    constexpr size_t kSummaryColumn = 30;
    std::wstring text = L"Usage: corvane COMMAND [--printer NAME]\n";
    for (const Command& command : kCommands) {
        std::wstring row = std::wstring(L"\n  ").append(command.name).append(L" ").append(command.parameters);
        // A long row has its summary on a line of its own.
        if (row.size() >= kSummaryColumn)
            row.append(L"\n");
        // Both kinds of row end at the same column. "version" makes a row of 11 characters, which
        // is padded to 30. "add-printer" with its parameters makes 46, gets a line break as the
        // 47th, and grows by 29 spaces to 76. A row of 29 still has one space before its summary,
        // and from 30 on there would be none, which is why the break is added there.
        row.resize(row.back() == L'\n' ? row.size() + kSummaryColumn - 1 : kSummaryColumn, L' ');
        text.append(row).append(command.summary);
    }
    return text.append(L"\n\n").append(kStreamNote);
}

// "Usage: corvane export FILE [--printer NAME]", what the command does, and what "-" stands for where it takes a file.
std::wstring CommandUsage(const Command& command) {
    std::wstring text = std::wstring(L"Usage: corvane ").append(command.name);
    if (!command.parameters.empty())
        text.append(L" ").append(command.parameters);
    if (command.takesPrinter)
        text.append(L" [--printer NAME]");
    text.append(L"\n\n  ").append(command.summary);
    // Looks for the word anywhere in the parameters, so the brackets of "[DEVMODE]" don't matter.
    // The first hit returns, so "TICKET OUT" gets the note once. The parameters of add-printer
    // hold none of the four words and get no note.
    for (const std::wstring_view file : {L"FILE", L"TICKET", L"DEVMODE", L"OUT"}) {
        if (command.parameters.find(file) != std::wstring_view::npos)
            return text.append(L"\n\n").append(kStreamNote);
    }
    return text;
}

void ShowHelp(const Invocation&) {
    Print(Usage() + L"\n");
}

// What Parse found, not yet judged: it throws nothing of its own about the words, so that wmain
// can first learn which command they belong to.
struct CommandLine {
    Invocation invocation;
    // --help or -h anywhere, --version: these do nothing but tell.
    bool help = false;
    bool version = false;
    // Set by the option itself, so it doesn't depend on what invocation.printer holds.
    bool printerGiven = false;
    // The first thing wrong with the words, told once the command that they are for is known.
    std::optional<UsageError> error;
};

// Options take their value as the next word or after "=": --printer NAME, --printer=NAME. After "--" every word is an
// argument, so that a file may be called "-x".
CommandLine Parse(std::span<wchar_t*> words) {
    CommandLine line;
    Invocation& invocation = line.invocation;
    bool optionsEnded = false;
    // The options met so far, each known by the address of the field that it fills. The addresses
    // point into `line` and are compared, not read.
    std::vector<const std::wstring*> given;
    for (auto word = words.begin(); word != words.end(); ++word) {
        std::wstring_view text = *word;
        // A lone "-" must be tested before the options, as it starts with a dash too but stands
        // for a stream.
        if (optionsEnded || text == L"-" || !text.starts_with(L"-")) {
            invocation.arguments.emplace_back(text);
        } else if (text == L"--") {
            optionsEnded = true;
        } else if (text == L"--help" || text == L"-h") {
            line.help = true;
        } else if (text == L"--version") {
            line.version = true;
        } else {
            // Splits at the first "=", so "--printer=A=B" names the printer "A=B". A word with a
            // single dash is kept whole and is reported as it was typed: "-x=1" is the unknown
            // option '-x=1'.
            const size_t equals = text.find(L'=');
            const std::wstring option(text.substr(0, text.starts_with(L"--") ? equals : std::wstring_view::npos));
            std::wstring* const value = option == L"--printer"   ? &invocation.printer
                                        : option == L"--module"  ? &invocation.module
                                        : option == L"--archive" ? &invocation.archive
                                                                 : nullptr;
            // Keeps the first fault and drops later ones. The command is left out here, and wmain
            // puts it in.
            const auto wrong = [&](std::wstring message) {
                if (!line.error)
                    line.error = UsageError{std::move(message)};
            };
            if (!value) {
                wrong(L"unknown option '" + option + L"'");
                // Whether an unknown option takes a value can't be told, so the next word is read
                // on its own: in "--colour red", "red" becomes an argument.
                continue;
            }
            // Which of two values was meant is unknown, so neither is taken.
            if (std::ranges::find(given, value) != given.end())
                wrong(option + L" is given more than once");
            // A repeated option still goes on to consume its value. In "--printer A --printer B
            // status", B would otherwise pass for an argument, and the error would be told with
            // the wrong command.
            given.push_back(value);
            line.printerGiven = line.printerGiven || value == &invocation.printer;
            // The next word is taken whatever it looks like: after --printer, "--help" is a
            // printer's name and doesn't ask for help. An option that is the last word gets an
            // empty value, which the test below reports just as it does "--printer=".
            if (equals != std::wstring_view::npos)
                *value = text.substr(equals + 1);
            else if (word + 1 != words.end())
                *value = *++word;
            else
                value->clear();
            if (value->empty())
                wrong(option + L" needs a value");
        }
    }
    return line;
}

std::wstring Quoted(std::wstring_view text) {
    return L"'" + std::wstring(text) + L"'";
}

// "validate needs a TICKET", "devmode needs an OUT", "validate takes only TICKET; 'extra' is one too many".
std::wstring WrongCount(const Command& command, const std::vector<std::wstring>& given) {
    const std::wstring name(command.name);
    std::vector<std::wstring> wanted;
    // Collects the names of the plain arguments and stops at the first option: "NAME --module DLL
    // --archive DDZ" gives only NAME. For "TICKET OUT" the space is at 6, so TICKET is taken and 7
    // characters go. OUT has no space after it, and both calls of min hold the cut to the 3
    // characters left.
    for (std::wstring_view rest = command.parameters; !rest.empty() && !rest.starts_with(L"--");) {
        const size_t space = std::min(rest.find(L' '), rest.size());
        wanted.emplace_back(rest.substr(0, space));
        rest.remove_prefix(std::min(space + 1, rest.size()));
    }
    // With no arguments, devmode lacks two and the answer is "devmode needs TICKET OUT". With one
    // given, only OUT is missing, and its first letter picks "an".
    if (given.size() < command.fewestArguments) {
        std::wstring missing;
        for (size_t i = given.size(); i < command.fewestArguments; ++i)
            missing.append(missing.empty() ? L"" : L" ").append(wanted[i]);
        if (command.fewestArguments - given.size() > 1)
            return name + L" needs " + missing;
        return name +
               (std::wstring_view(L"AEIOU").find(missing[0]) != std::wstring_view::npos ? L" needs an "
                                                                                        : L" needs a ") +
               missing;
    }
    std::wstring extra;
    for (size_t i = command.mostArguments; i < given.size(); ++i)
        extra.append(extra.empty() ? L"" : L" ").append(Quoted(given[i]));
    // Only a count that is too high gets here, since TakeCommand calls this for a wrong count
    // alone. The subtraction is unsigned and would wrap around for a lower one.
    const std::wstring tooMany = given.size() - command.mostArguments == 1 ? L" is one too many" : L" are too many";
    if (command.mostArguments == 0)
        return name + L" takes no arguments; " + extra + tooMany;
    std::wstring takes;
    for (const std::wstring& word : wanted)
        takes.append(takes.empty() ? L"" : L" ").append(word);
    return name + L" takes only " + takes + L"; " + extra + tooMany;
}

const Command* FindCommand(std::wstring_view name) {
    // The match is exact, case included. The pointer leads into the constant table, so it stays
    // valid as long as the program runs.
    const auto command = std::ranges::find(kCommands, name, &Command::name);
    return command == std::end(kCommands) ? nullptr : &*command;
}

// "only capabilities, ticket, ... and status take --printer"
std::wstring TakersOfPrinter() {
    std::vector<std::wstring_view> names;
    for (const Command& command : kCommands) {
        if (command.takesPrinter)
            names.push_back(command.name);
    }
    std::wstring text = L"only ";
    // The first name is tested before the last, so that a single name would get no "and" before
    // it.
    for (size_t i = 0; i < names.size(); ++i)
        text.append(i == 0 ? L"" : i + 1 == names.size() ? L" and " : L", ").append(names[i]);
    return text + L" take --printer";
}

// Takes the command's name off the arguments.
const Command& TakeCommand(std::vector<std::wstring>& arguments) {
    if (arguments.empty())
        throw UsageError{L"no command given"};
    const Command* const command = FindCommand(arguments.front());
    if (!command)
        throw UsageError{L"unknown command " + Quoted(arguments.front())};
    // The name goes before the count is checked, as the table's counts leave it out. From here on
    // arguments[0] is the command's first argument, on which wmain relies. The row returned lies
    // in the table, so the erasing doesn't touch it.
    arguments.erase(arguments.begin());
    if (arguments.size() < command->fewestArguments || arguments.size() > command->mostArguments)
        throw UsageError{WrongCount(*command, arguments), command};
    return *command;
}

// The error of a write that failed, ERROR_SUCCESS for one that is done. A reader that has stopped listening, such as
// `head`, is no failure.
DWORD WriteBytes(DWORD stream, std::string_view bytes) {
    DWORD written = 0;
    // A write that succeeds but takes fewer bytes than it was given is reported as a full disk.
    if (WriteFile(GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return written == bytes.size() ? ERROR_SUCCESS : ERROR_DISK_FULL;
    const DWORD error = GetLastError();
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED ? ERROR_SUCCESS
                                                                                                     : error;
}

DWORD Write(DWORD stream, std::wstring_view text) {
    const int length = static_cast<int>(text.size());
    DWORD written = 0;
    // WriteConsoleW works only on a console. For a file or a pipe it fails, and the text goes out
    // as UTF-8 bytes instead, with its line ends as they are.
    if (WriteConsoleW(GetStdHandle(stream), text.data(), length, &written, nullptr))
        return ERROR_SUCCESS;
    // The first call only measures: "é" is one wide character but two bytes. As the length is
    // passed, no terminating zero is counted or written.
    std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), bytes.size(), nullptr, nullptr);
    return WriteBytes(stream, bytes);
}

// Said as a file that can't be written is, with why: "cannot write the standard output: the disk is full".
void RequireWritten(DWORD error) {
    if (error == ERROR_SUCCESS)
        return;
    constexpr std::wstring_view kCannot = L"cannot write the standard output: ";
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        throw CommandError{std::wstring(kCannot) + L"the disk is full"};
    if (error == ERROR_ACCESS_DENIED)
        throw CommandError{std::wstring(kCannot) + L"access is denied"};
    // The system's text loses its closing full stop, to read like the two messages above.
    throw CommandError{std::wstring(kCannot) +
                       std::wstring(OException::SystemText(error, "the standard output").TrimRight(".").View())};
}

}  // namespace

void Print(std::wstring_view text) {
    RequireWritten(Write(STD_OUTPUT_HANDLE, text));
}

// Writes the bytes unconverted, even to a console, unlike Print.
void PrintBytes(std::string_view bytes) {
    RequireWritten(WriteBytes(STD_OUTPUT_HANDLE, bytes));
}

// The result of the write is dropped on purpose: wmain calls this from its catch blocks, where a
// throw would leave wmain.
void PrintError(std::wstring_view line) {
    Write(STD_ERROR_HANDLE, std::wstring(line) + L"\n");
}

int wmain(int argc, wchar_t** argv) {
    // Both live outside the first try block because the second one runs the command with them.
    Invocation invocation;
    const Command* command = nullptr;
    try {
        CommandLine line = Parse(std::span(argv, argc).subspan(1));
        invocation = std::move(line.invocation);
        std::vector<std::wstring>& arguments = invocation.arguments;
        // Looked up before any fault is thrown, so that a wrong option is told with the usage of
        // its command. A first argument that names no command is told ahead of a wrong option.
        const Command* const named = arguments.empty() ? nullptr : FindCommand(arguments.front());
        if (!arguments.empty() && !named)
            throw UsageError{L"unknown command " + Quoted(arguments.front())};
        if (line.error)
            throw UsageError{line.error->message, named};
        // --printer is refused by what would run: the version, the whole list, or the command whose usage is asked.
        const Command* const running = line.version                    ? FindCommand(L"version")
                                       : line.help && named == nullptr ? FindCommand(L"help")
                                                                       : named;
        // "help --printer A" is refused, while "export --help --printer A" shows the usage of
        // export. When there is neither a command nor --help or --version, `running` is null, and
        // TakeCommand says below that no command was given.
        if (line.printerGiven && running && !running->takesPrinter)
            throw UsageError{TakersOfPrinter(), running};
        // Help and the version read, write and change nothing, whatever else the line says.
        if (line.help) {
            // Comes before the arguments are counted, so "export --help" doesn't ask for a FILE.
            Print((named && named->run != ShowHelp ? CommandUsage(*named) : Usage()) + L"\n");
            return kSuccess;
        }
        if (line.version) {
            ShowVersion(invocation);
            return kSuccess;
        }
        // `arguments` refers to the list inside `invocation`, so the command later sees it without
        // its own name.
        command = &TakeCommand(arguments);
        // "help export" is export's usage.
        if (command->run == ShowHelp && !arguments.empty()) {
            const Command* const asked = FindCommand(arguments[0]);
            if (!asked)
                throw UsageError{L"unknown command " + Quoted(arguments[0]), command};
            Print((asked->run == ShowHelp ? Usage() : CommandUsage(*asked)) + L"\n");
            return kSuccess;
        }
        const bool addsPrinter = command->run == AddModulePrinter;
        if (addsPrinter && (invocation.module.empty() || invocation.archive.empty()))
            throw UsageError{L"add-printer needs --module DLL and --archive DDZ", command};
        // Options that the command would not use are refused, not passed over.
        if (!addsPrinter && (!invocation.module.empty() || !invocation.archive.empty()))
            throw UsageError{L"only add-printer takes --module and --archive", command};
        // For the other commands the fault is an empty text and arguments[0] isn't read, as they
        // may have none. For add-printer, TakeCommand has made sure of one.
        if (const OString fault = addsPrinter ? SamplePrinters::NameFault(arguments[0]) : OString(); !fault.IsEmpty())
            throw UsageError{Quoted(arguments[0]) + L" can't be a printer's name: " + fault.c_str(), command};
    } catch (const UsageError& error) {
        PrintError(L"corvane: " + error.message + L"\n\n" + (error.command ? CommandUsage(*error.command) : Usage()));
        return kWrongUsage;
    } catch (const CommandError& error) {
        // Help and the version are printed inside this block, so an output that can't be written
        // ends here as a failure, not as wrong usage.
        PrintError(L"corvane: " + error.message);
        return kFailure;
    }
    try {
        // UsageError is local to these functions, so what a command throws is never answered with
        // a usage.
        command->run(invocation);
        return kSuccess;
    } catch (const CommandError& error) {
        PrintError(L"corvane: " + error.message);
        return kFailure;
    } catch (const OException& exception) {
        PrintError(("corvane: " + exception.GetText()).View());
        return kFailure;
    }
}
