#pragma once

#include <string>
#include <string_view>

#include "core/base/ostring.h"

// A new, empty folder that is deleted with everything in it.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const OString& Path() const { return path; }
    OString Path(const OString& name) const { return path + "\\" + name; }
    // Makes the file, and the folders above it, and returns its path.
    OString Write(const OString& name, std::string_view contents) const;
    std::string Read(const OString& name) const;
    // A file of `size` zero bytes that take no room on the disk, so that it can be far larger than memory.
    OString WriteZeros(const OString& name, uint64_t size) const;

private:
    OString path;
};

// Fails the test when the file can't be read.
std::string ReadWholeFile(const OString& path);
