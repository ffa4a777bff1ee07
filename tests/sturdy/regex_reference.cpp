/*
 * Puts regular expression cases to Node.js on the host and reads back its answers. Add only queues
 * a case as a line of text; Run writes the queue and the script to a temporary folder, starts
 * Node.js, waits for the file of answers and parses it. Patterns and texts travel as hexadecimal
 * digits both ways, so Hex and Unhex must agree with the script's decode and encode. Answers keep
 * the order of the cases, and stay until the next run.
 */
#include "sturdy/regex_reference.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <sstream>

#include "core/base/handles.h"
#include "support/temp_folder.h"

namespace {

// Count, the first match and Split as RegEx reads them over a loop of exec: after an empty match, a match at the
// same place that isn't empty, which a lookbehind after the pattern asks for, or else the next match a character on.
constexpr std::string_view kScript = R"js(
"use strict";
const fs = require("fs"), vm = require("vm");
const [input, output] = process.argv.slice(2);

function decode(hex) {
    let text = "";
    if (hex !== "=") for (let i = 0; i < hex.length; i += 4) text += String.fromCharCode(parseInt(hex.substr(i, 4), 16));
    return text;
}

function encode(text) {
    if (text === undefined) return "-";
    if (text === "") return "=";
    let hex = "";
    for (let i = 0; i < text.length; i++) hex += text.charCodeAt(i).toString(16).padStart(4, "0");
    return hex;
}

function answer(pattern, flags, text) {
    let search;
    try {
        search = new RegExp(pattern, flags + "g");
    } catch (e) {
        return "invalid";
    }
    const matches = [];
    for (let start = 0;;) {
        let match = null;
        const last = matches[matches.length - 1];
        if (last && last[0] === "") {
            if (start === text.length) break;
            const longer = new RegExp("(?:" + pattern + ")(?<=^[\\s\\S]{" + (start + 1) + ",})", flags + "y");
            longer.lastIndex = start;
            match = longer.exec(text);
            if (!match) {
                search.lastIndex = ++start;
                match = search.exec(text);
            }
        } else {
            search.lastIndex = start;
            match = search.exec(text);
        }
        if (!match) break;
        matches.push(match);
        start = match.index + match[0].length;
    }
    const groups = matches.length ? Array.from(matches[0], encode) : [];
    const parts = [];
    let rest = 0;
    for (const match of matches) {
        parts.push(encode(text.slice(rest, match.index)));
        rest = match.index + match[0].length;
    }
    if (text.length) parts.push(encode(text.slice(rest)));
    else parts.splice(0, parts.length, ...text.split(new RegExp(pattern, flags)).map(encode));
    return ["answer", matches.length, groups.length, ...groups, parts.length, ...parts].join(" ");
}

function main() {
const context = vm.createContext({ answer });
const run = new vm.Script("result = answer(pattern, flags, text)");
const lines = fs.readFileSync(input, "latin1").split("\n").filter(line => line);
const out = [];
for (const [number, line] of lines.entries()) {
    // A test that was ended leaves no folder behind, and wants no answers.
    if (number % 1000 === 0 && !fs.existsSync(input)) process.exit(1);
    const [pattern, flags, text] = line.split(" ");
    Object.assign(context, { pattern: decode(pattern), flags: flags === "-" ? "" : flags, text: decode(text) });
    try {
        run.runInContext(context, { timeout: 250 });
        out.push(context.result);
    } catch (e) {
        out.push("timeout");
    }
}
return out.join("\n") + "\nend\n";
}

// The answers appear whole, by a rename, or a line that says why there are none.
let answers;
try {
    answers = main();
} catch (e) {
    answers = "failed " + String(e).replace(/\s+/g, " ") + "\n";
}
fs.writeFileSync(output + ".part", answers);
fs.renameSync(output + ".part", output);
)js";

// Each UTF-16 unit becomes four hexadecimal digits, so spaces, line ends and lone surrogates
// neither break up the file's lines nor get lost in an encoding: an a and a line end give
// 0061000a.
std::string Hex(std::wstring_view text) {
    // Empty text needs a mark of its own, since the script splits a line at its spaces into three
    // fields.
    if (text.empty())
        return "=";
    std::string hex;
    char unit[5];
    for (const wchar_t c : text) {
        snprintf(unit, sizeof unit, "%04x", static_cast<unsigned>(c));
        hex += unit;
    }
    return hex;
}

// Takes four digits to a unit, so 00e90041 gives two units. A group that is undefined in
// JavaScript, sent as -, and an empty one, sent as =, both come back empty.
OString Unhex(const std::string& hex) {
    OString text;
    if (hex == "=" || hex == "-")
        return text;
    for (size_t i = 0; i + 4 <= hex.size(); i += 4) {
        const wchar_t c = static_cast<wchar_t>(std::stoul(hex.substr(i, 4), nullptr, 16));
        text += OString(&c, 1);
    }
    return text;
}

// Wine's own conversions between its paths and the host's.
std::string HostPath(const OString& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // Only Wine's kernel32 exports this function; elsewhere the path comes back empty.
    if (!convert)
        return {};
    char* host = convert(path.c_str());
    std::string result = host ? host : "";
    // Wine allocates the string on the process heap and leaves it to the caller to free, so it is
    // copied first.
    HeapFree(GetProcessHeap(), 0, host);
    return result;
}

OString WindowsPath(const std::string& host) {
    using Convert = wchar_t*(CDECL*)(const char*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!convert)
        return {};
    wchar_t* path = convert(host.c_str());
    OString result = path ? OString(path) : OString();
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

}  // namespace

void ReferenceMatcher::Add(const std::wstring& pattern, const std::wstring& text, bool ignoreCase) {
    // The - stands for no flags and keeps the middle field from being empty. Pattern a with an
    // empty text, ignoring case, is queued as 0061 i =
    cases.push_back(Hex(pattern) + (ignoreCase ? " i " : " - ") + Hex(text));
}

// A failed ASSERT returns from here at once with the cases still queued, so callers must check for
// fatal failures before they read the answers.
void ReferenceMatcher::Run() {
    answers.clear();
    // The test runner names Node.js by its path on the host.
    const char* node = std::getenv("CORVANE_NODE");
    ASSERT_TRUE(node && *node) << "CORVANE_NODE names no Node.js";
    // CreateProcessW wants a Windows path for the program, while Node.js, a program of the host's,
    // gets host paths for its script and files.
    const OString program = WindowsPath(node);
    ASSERT_FALSE(program.IsEmpty()) << node;
    TempFolder folder;
    std::string input;
    for (const std::string& line : cases)
        input += line + "\n";
    const OString script = folder.Write("reference.js", kScript), inputFile = folder.Write("cases.txt", input);
    // The wait below ends as soon as this path exists, so nothing here may create the file
    // beforehand.
    const OString outputFile = folder.Path("answers.txt");
    const std::string arguments =
        "\"" + HostPath(script).append("\" \"") + HostPath(inputFile) + "\" \"" + HostPath(outputFile) + "\"";
    // CreateProcessW may write to its command line, so it gets a buffer of our own. The program
    // comes first again, as argument zero.
    std::wstring line = L"\"" + std::wstring(program.c_str()) + L"\" " + OString::FromUTF8(arguments).c_str();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(
        CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child))
        << GetLastError();
    const UniqueHandle process(child.hProcess), thread(child.hThread);
    // A process of the host's is no Windows process whose end Wine can wait for: its answers are waited for instead.
    // The script writes them, or a line that says why there are none, however it ends; a run that hangs is stopped at
    // the test's time limit, never by a bound of real time here.
    while (GetFileAttributesW(outputFile.c_str()) == INVALID_FILE_ATTRIBUTES)
        Sleep(50);
    std::istringstream lines(folder.Read("answers.txt"));
    for (std::string text; std::getline(lines, text);) {
        if (text == "end")
            break;
        ASSERT_FALSE(text.starts_with("failed")) << text;
        std::istringstream words(text);
        std::string kind;
        words >> kind;
        Answer answer;
        if (kind == "invalid") {
            answer.kind = Answer::kInvalid;
        } else if (kind == "timeout") {
            answer.kind = Answer::kTimedOut;
        } else {
            size_t groups = 0, parts = 0;
            std::string word;
            // For pattern a on the text aba the line is: answer 2 1 0061 3 = 0062 = and that reads
            // as two matches, one group (the whole match, a), and three parts: empty, b and empty.
            words >> answer.count >> groups;
            for (size_t i = 0; i < groups && words >> word; ++i)
                answer.groups.Add(Unhex(word));
            words >> parts;
            for (size_t i = 0; i < parts && words >> word; ++i)
                answer.parts.Add(Unhex(word));
        }
        answers.push_back(std::move(answer));
    }
    // Answers belong to cases by position alone, so a missing one would pair those after it with
    // the wrong cases.
    ASSERT_EQ(answers.size(), cases.size()) << "Node.js answered part of the cases";
    cases.clear();
}
