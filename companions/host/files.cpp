// The input and output files of the commands, and "-" for the standard streams.
#include "core/base/ofile.h"
#include "core/base/win32.h"
#include "host/commands.h"

namespace {

constexpr std::wstring_view kStandardStream = L"-";

std::string ReadStandardInput() {
    std::string bytes;
    char buffer[1 << 16];
    for (DWORD read = 0;; bytes.append(buffer, read)) {
        if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr)) {
            // A pipe whose writer is done ends so.
            if (const DWORD error = GetLastError(); error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
                return bytes;
            throw CommandError{L"cannot read the standard input"};
        }
        if (read == 0)
            return bytes;
    }
}

}  // namespace

std::string ReadInput(const std::wstring& path) {
    if (path == kStandardStream)
        return ReadStandardInput();
    const std::optional<ByteVector> bytes = OFile::ReadAll(path);
    if (!bytes)
        throw CommandError{L"cannot read " + path};
    return std::string(AsText(*bytes));
}

void WriteOutput(const std::wstring& path, std::string_view bytes) {
    if (path == kStandardStream)
        return PrintBytes(bytes);
    // A device or a pipe under a file's name can take the bytes and keep none of them: only a file that holds them
    // afterwards was written.
    const std::optional<ByteVector> written =
        OFile::WriteAll(path, AsBytes(bytes)) ? OFile::ReadAll(path) : std::nullopt;
    if (!written || AsText(*written) != bytes)
        throw CommandError{L"cannot write " + path + L"; \"-\" writes to the standard output"};
}
