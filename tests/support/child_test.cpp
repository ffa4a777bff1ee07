#include "support/child_test.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include <sddl.h>

#include "core/base/handles.h"
#include "core/base/ostring.h"
#include "support/temp_folder.h"

ScopedEnvironment::ScopedEnvironment(const wchar_t* name, const wchar_t* value) : name(name) {
    wchar_t old[1024] = {};
    if (GetEnvironmentVariableW(name, old, std::size(old)))
        before = old;
    SetEnvironmentVariableW(name, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    SetEnvironmentVariableW(name, before ? before->c_str() : nullptr);
}

UniqueHandle SharedEvent(const wchar_t* name) {
    UniqueLocal<void> descriptor;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;GA;;;WD)", SDDL_REVISION_1, descriptor.put(), nullptr);
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    return UniqueHandle(CreateEventW(&security, TRUE, FALSE, name));
}

namespace {

std::filesystem::path ThisProgram() {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return program;
}

}  // namespace

ChildTest::ChildTest(const std::string& test, HANDLE token, const std::wstring& given)
    : folder(std::make_unique<TempFolder>()) {
    const std::wstring program = given.empty() ? ThisProgram().wstring() : given;
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const UniqueHandle file(CreateFileW(folder->Path("out.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                        CREATE_ALWAYS, 0, nullptr));
    std::wstring line = L"\"" + std::wstring(program) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" +
                        OString::FromUTF8(test).c_str();
    const ScopedEnvironment inChild(kChildTestVariable, L"1");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = file.get();
    PROCESS_INFORMATION child{};
    const BOOL started =
        token ? CreateProcessAsUserW(token, nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                     &child)
              : CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
    EXPECT_TRUE(started) << GetLastError();
    if (started) {
        process.reset(child.hProcess);
        CloseHandle(child.hThread);
    }
}

void ChildTest::ExpectPassed() {
    ASSERT_TRUE(process);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    const std::string said = ReadWholeFile(folder->Path("out.txt"));
    EXPECT_EQ(code, 0u) << said;
    EXPECT_THAT(said, testing::HasSubstr("[  PASSED  ] 1 test.")) << said;
    std::cout << said.substr(0, said.find("[==========] 1 test")) << "\n";
}

void ExpectPassesInChild(const std::string& test, HANDLE token) {
    ChildTest(test, token).ExpectPassed();
}

ProgramCopy::ProgramCopy(std::initializer_list<std::wstring> copied) {
    namespace fs = std::filesystem;
    const fs::path program = ThisProgram(), target = folder.Path().c_str();
    for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path())) {
        const fs::path name = entry.path().filename();
        const std::wstring extension = entry.path().extension().wstring();
        const bool copy = std::ranges::find(copied, name.wstring()) != copied.end();
        if (!copy && entry.path() != program && extension != L".dll")
            continue;
        std::error_code failed;
        if (!copy)
            fs::create_hard_link(entry.path(), target / name, failed);
        if (copy || failed)
            fs::copy_file(entry.path(), target / name, failed = {});
        EXPECT_FALSE(failed) << name << ": " << failed.message();
    }
}

std::wstring ProgramCopy::Program() const {
    return (std::filesystem::path(folder.Path().c_str()) / ThisProgram().filename()).wstring();
}
