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
    {L"status", L"", 0, 0, L"the printer's status document", ShowStatus},
    {L"printers", L"", 0, 0, L"the sample printers", ListPrinters},
    {L"version", L"", 0, 0, L"the library's version", ShowVersion},
    {L"help", L"", 0, 0, L"this list", ShowHelp},
};
// clang-format on

std::wstring Usage() {
    constexpr size_t kSummaryColumn = 28;
    std::wstring text = L"Usage: corvane COMMAND [--printer NAME]\n";
    for (const Command& command : kCommands) {
        std::wstring row = std::wstring(L"\n  ").append(command.name).append(L" ").append(command.parameters);
        row.resize(kSummaryColumn, L' ');
        text.append(row).append(command.summary);
    }
    return text;
}

void ShowHelp(const Invocation&) {
    Print(Usage() + L"\n");
}

std::optional<Invocation> Parse(std::span<wchar_t*> words) {
    Invocation invocation;
    for (auto word = words.begin(); word != words.end(); ++word) {
        const std::wstring_view text = *word;
        if (text == L"--printer" && word + 1 != words.end())
            invocation.printer = *++word;
        else if (text.starts_with(L"--"))
            return std::nullopt;
        else
            invocation.arguments.emplace_back(text);
    }
    return invocation;
}

// Takes the command's name off the arguments. Null when there is no such command or the rest doesn't suit it.
const Command* TakeCommand(std::vector<std::wstring>& arguments) {
    if (arguments.empty())
        return nullptr;
    const auto command = std::ranges::find(kCommands, std::wstring_view(arguments.front()), &Command::name);
    arguments.erase(arguments.begin());
    if (command == std::end(kCommands) || arguments.size() < command->fewestArguments ||
        arguments.size() > command->mostArguments)
        return nullptr;
    return command;
}

// A reader that has stopped listening, such as `head`, is no failure.
bool Write(DWORD stream, std::wstring_view text) {
    const int length = static_cast<int>(text.size());
    DWORD written = 0;
    if (WriteConsoleW(GetStdHandle(stream), text.data(), length, &written, nullptr))
        return true;
    std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), bytes.size(), nullptr, nullptr);
    if (WriteFile(GetStdHandle(stream), bytes.data(), bytes.size(), &written, nullptr))
        return true;
    const DWORD error = GetLastError();
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}

}  // namespace

void Print(std::wstring_view text) {
    if (!Write(STD_OUTPUT_HANDLE, text))
        throw CommandError{L"cannot write the output"};
}

void PrintError(std::wstring_view line) {
    Write(STD_ERROR_HANDLE, std::wstring(line) + L"\n");
}

int wmain(int argc, wchar_t** argv) {
    auto invocation = Parse(std::span(argv, argc).subspan(1));
    const Command* command = invocation ? TakeCommand(invocation->arguments) : nullptr;
    if (!command) {
        PrintError(Usage());
        return kWrongUsage;
    }
    try {
        command->run(*invocation);
        return kSuccess;
    } catch (const CommandError& error) {
        PrintError(L"corvane: " + error.message);
        return kFailure;
    } catch (const OException& exception) {
        PrintError(("corvane: " + exception.GetText()).View());
        return kFailure;
    }
}
