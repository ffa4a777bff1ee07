/*
 * Gives a test a scratch folder of its own: the constructor makes it, Write and WriteZeros fill
 * it, Read looks at the result and the destructor removes the lot. A step that fails is reported
 * as a failed expectation, so the test runs on.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/file_utility.h"
#include "core/base/handles.h"
#include "core/base/ofile.h"

TempFolder::TempFolder() : path(OFile::TempName("cvt")) {
    // A folder can't take a name that a file holds, so a file of that name has to go first.
    EXPECT_TRUE(OFile::Delete(path) && OFile::CreateDirectoryHelper(path)) << "No temporary folder";
}

TempFolder::~TempFolder() {
    // With an error code the removal doesn't throw, which would end the program in a destructor.
    std::error_code leftBehind;
    std::filesystem::remove_all(path.c_str(), leftBehind);
}

OString TempFolder::Write(const OString& name, std::string_view contents) const {
    const OString file = Path(name);
    OFile::CreateDirectoryHelper(FileUtility::PathPart(file));
    EXPECT_TRUE(OFile::WriteAll(file, AsBytes(contents))) << "Can't write " << file.ToUTF8();
    return file;
}

OString TempFolder::WriteZeros(const OString& name, uint64_t size) const {
    const OString file = Write(name, "");
    const UniqueHandle handle(CreateFileW(file, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    EXPECT_TRUE(SetFileInformationByHandle(handle.get(), FileEndOfFileInfo, &end, sizeof end)) << file.ToUTF8();
    return file;
}

std::string TempFolder::Read(const OString& name) const {
    return ReadWholeFile(Path(name));
}

std::string ReadWholeFile(const OString& path) {
    const auto bytes = OFile::ReadAll(path);
    EXPECT_TRUE(bytes) << "Can't read " << path.ToUTF8();
    return bytes ? std::string(AsText(*bytes)) : std::string();
}
