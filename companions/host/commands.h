#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a command is given, with the options taken out.
struct Invocation {
    std::wstring printer = L"Label";
    std::vector<std::wstring> arguments;
};

// Ends a command with one line on standard error and exit code 1.
struct CommandError {
    std::wstring message;
};

// Writes UTF-8 to standard output.
void Print(std::wstring_view text);
void PrintError(std::wstring_view line);

// The name of the chosen sample printer, which is installed when it is first used. The port monitor runs from then on.
std::wstring UsePrinter(const Invocation&);

void ShowPreferences(const Invocation&);
void ShowProperties(const Invocation&);
void ShowCapabilities(const Invocation&);
void ShowTicket(const Invocation&);
void ValidateTicket(const Invocation&);
void WriteDevmode(const Invocation&);
void ExportSettings(const Invocation&);
void ImportSettings(const Invocation&);
void ShowStatus(const Invocation&);
void ListPrinters(const Invocation&);
void ShowVersion(const Invocation&);
