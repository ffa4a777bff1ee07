#include "host/commands.h"

#include "core/base/exception.h"
#include "core/base/win32.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

enum ExitCode { kSuccess, kFailure, kWrongUsage };

struct Command {
    std::wstring_view name;
    std::wstring_view parameters;
    size_t fewestArguments;
    size_t mostArguments;
    std::wstring_view summary;
    void (*run)(const Invocation&);
};

// What was wrong with the command line, said before the usage.
struct UsageError {
    std::wstring message;
};

void ShowHelp(const Invocation&);

// clang-format off
constexpr Command kCommands[] = {
    {L"preferences", L"", 0, 0, L"opens Printing Preferences", ShowPreferences},
    {L"properties", L"", 0, 0, L"opens the printer's properties", ShowProperties},
    {L"capabilities", L"[TICKET]", 0, 1, L"the Print Capabilities", ShowCapabilities},
    {L"ticket", L"[DEVMODE]", 0, 1, L"the default Print Ticket, or that of a DEVMODE file", ShowTicket},
    {L"validate", L"TICKET", 1, 1, L"the validated ticket", ValidateTicket},
    {L"devmode", L"TICKET OUT", 2, 2, L"the ticket as a DEVMODE file", WriteDevmode},
    {L"export", L"FILE", 1, 1, L"writes all of the printer's settings to a file", ExportSettings},
    {L"import", L"FILE", 1, 1, L"gives the printer the settings of a file", ImportSettings},
    {L"add-printer", L"NAME --module DLL --archive DDZ", 1, 1, L"installs a printer of a model module",
     AddModulePrinter},
    {L"remove-printer", L"NAME", 1, 1, L"removes a printer that add-printer installed", RemoveModulePrinter},
    {L"status", L"", 0, 0, L"the printer's status document", ShowStatus},
    {L"printers", L"", 0, 0, L"the sample printers and those of model modules", ListPrinters},
    {L"version", L"", 0, 0, L"the library's version", ShowVersion},
    {L"help", L"", 0, 0, L"this list", ShowHelp},
};
// clang-format on

std::wstring Usage() {
    constexpr size_t kSummaryColumn = 30;
    std::wstring text = L"Usage: corvane COMMAND [--printer NAME]\n";
    for (const Command& command : kCommands) {
        std::wstring row = std::wstring(L"\n  ").append(command.name).append(L" ").append(command.parameters);
        // A long row has its summary on a line of its own.
        if (row.size() >= kSummaryColumn)
            row.append(L"\n");
        row.resize(row.back() == L'\n' ? row.size() + kSummaryColumn - 1 : kSummaryColumn, L' ');
        text.append(row).append(command.summary);
    }
    return text.append(L"\n\nA FILE, TICKET, DEVMODE or OUT of \"-\" is standard input or standard output.");
}

void ShowHelp(const Invocation&) {
    Print(Usage() + L"\n");
}

// Options take their value as the next word or after "=": --printer NAME, --printer=NAME.
Invocation Parse(std::span<wchar_t*> words) {
    Invocation invocation;
    for (auto word = words.begin(); word != words.end(); ++word) {
        std::wstring_view text = *word;
        if (text == L"--help" || text == L"-h") {
            text = L"help";
        } else if (text == L"--version") {
            text = L"version";
        } else if (text.starts_with(L"--")) {
            const size_t equals = text.find(L'=');
            const std::wstring option(text.substr(0, equals));
            std::wstring* const value = option == L"--printer"   ? &invocation.printer
                                        : option == L"--module"  ? &invocation.module
                                        : option == L"--archive" ? &invocation.archive
                                                                 : nullptr;
            if (!value)
                throw UsageError{L"unknown option '" + option + L"'"};
            if (equals != std::wstring_view::npos)
                *value = text.substr(equals + 1);
            else if (word + 1 != words.end())
                *value = *++word;
            else
                throw UsageError{option + L" needs a value"};
            if (value->empty())
                throw UsageError{option + L" needs a value"};
            continue;
        }
        invocation.arguments.emplace_back(text);
    }
    return invocation;
}

// "validate needs a TICKET", "devmode takes TICKET OUT".
std::wstring WrongCount(const Command& command, size_t given) {
    const std::wstring name(command.name), parameters(command.parameters);
    if (command.mostArguments == 0)
        return name + L" takes no arguments";
    if (given < command.fewestArguments) {
        const std::wstring wanted = parameters.substr(0, parameters.find(L" --"));
        return name + (command.fewestArguments == 1 ? L" needs a " : L" needs ") + wanted;
    }
    return name + L" takes " + parameters;
}

// Takes the command's name off the arguments.
const Command& TakeCommand(std::vector<std::wstring>& arguments) {
    if (arguments.empty())
        throw UsageError{L"no command given"};
    const auto command = std::ranges::find(kCommands, std::wstring_view(arguments.front()), &Command::name);
    if (command == std::end(kCommands))
        throw UsageError{L"unknown command '" + arguments.front() + L"'"};
    arguments.erase(arguments.begin());
    if (arguments.size() < command->fewestArguments || arguments.size() > command->mostArguments)
        throw UsageError{WrongCount(*command, arguments.size())};
    return *command;
}

// A reader that has stopped listening, such as `head`, is no failure.
bool WriteBytes(DWORD stream, std::string_view bytes) {
    DWORD written = 0;
    if (WriteFile(GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return written == bytes.size();
    const DWORD error = GetLastError();
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}

bool Write(DWORD stream, std::wstring_view text) {
    const int length = static_cast<int>(text.size());
    DWORD written = 0;
    if (WriteConsoleW(GetStdHandle(stream), text.data(), length, &written, nullptr))
        return true;
    std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), bytes.size(), nullptr, nullptr);
    return WriteBytes(stream, bytes);
}

}  // namespace

void Print(std::wstring_view text) {
    if (!Write(STD_OUTPUT_HANDLE, text))
        throw CommandError{L"cannot write the output"};
}

void PrintBytes(std::string_view bytes) {
    if (!WriteBytes(STD_OUTPUT_HANDLE, bytes))
        throw CommandError{L"cannot write the output"};
}

void PrintError(std::wstring_view line) {
    Write(STD_ERROR_HANDLE, std::wstring(line) + L"\n");
}

int wmain(int argc, wchar_t** argv) {
    Invocation invocation;
    const Command* command = nullptr;
    try {
        invocation = Parse(std::span(argv, argc).subspan(1));
        command = &TakeCommand(invocation.arguments);
        const bool addsPrinter = command->run == AddModulePrinter;
        if (addsPrinter && (invocation.module.empty() || invocation.archive.empty()))
            throw UsageError{L"add-printer needs --module DLL and --archive DDZ"};
        if (!addsPrinter && (!invocation.module.empty() || !invocation.archive.empty()))
            throw UsageError{L"only add-printer takes --module and --archive"};
    } catch (const UsageError& error) {
        PrintError(L"corvane: " + error.message + L"\n\n" + Usage());
        return kWrongUsage;
    }
    try {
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
