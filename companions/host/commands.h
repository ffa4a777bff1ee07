#pragma once

#include <cstddef>
#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

// What a command is given, with the options taken out.
struct Invocation {
    std::wstring printer = L"Label";
    // Only add-printer takes these.
    std::wstring module;
    std::wstring archive;
    std::vector<std::wstring> arguments;
};

// Ends a command with one line on standard error and exit code 1.
struct CommandError {
    std::wstring message;
};

// Writes UTF-8 to standard output.
void Print(std::wstring_view text);
// Writes bytes as they are to standard output.
void PrintBytes(std::string_view bytes);
void PrintError(std::wstring_view line);

// The most that a command reads of one input, and how its refusal names it: "4 MiB", "a ticket".
struct InputBound {
    std::size_t largest;
    const wchar_t* shown;
    const wchar_t* what;
};
// No ticket that the driver writes comes near this; a DEVMODE is its public and its private part, each at most a WORD
// long.
inline constexpr InputBound kTicketBound{4 << 20, L"4 MiB", L"a ticket"};
inline constexpr InputBound kDevmodeBound{2 * 0xFFFF, L"131070 bytes", L"a DEVMODE"};
inline constexpr InputBound kSettingsFileBound{16 << 20, L"16 MiB", L"a settings file"};

// A command's input or output file; "-" is standard input or standard output. Each throws CommandError. An input
// larger than its bound is refused: a file before a byte of it is read, standard input once it gave one byte more.
std::string ReadInput(const std::wstring& path, const InputBound& bound);
void WriteOutput(const std::wstring& path, std::string_view bytes);
// "cannot write PATH: there is no such folder", after a call that failed with `error`.
CommandError CannotWrite(const std::wstring& path, unsigned long error);
// Fails as a write would when the output is a folder or its folder is missing, before anything is done.
void RequireWritable(const std::wstring& path);

// The name of the chosen printer: a sample printer, installed when it is first used, or one that add-printer
// installed. The port monitor runs from then on.
std::wstring UsePrinter(const Invocation&);
// The configuration module of an installed printer, as the spooler keeps it.
std::wstring ConfigModule(const std::wstring& printerName);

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
void AddModulePrinter(const Invocation&);
void RemoveModulePrinter(const Invocation&);
void ShowVersion(const Invocation&);
