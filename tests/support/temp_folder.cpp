#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/file_utility.h"
#include "core/base/ofile.h"

TempFolder::TempFolder() : path(OFile::TempName("cvt")) {
    EXPECT_TRUE(OFile::Delete(path) && OFile::CreateDirectoryHelper(path)) << "No temporary folder";
}

TempFolder::~TempFolder() {
    std::error_code leftBehind;
    std::filesystem::remove_all(path.c_str(), leftBehind);
}

OString TempFolder::Write(const OString& name, std::string_view contents) const {
    const OString file = Path(name);
    OFile::CreateDirectoryHelper(FileUtility::PathPart(file));
    EXPECT_TRUE(OFile::WriteAll(file, AsBytes(contents))) << "Can't write " << file.ToUTF8();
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
