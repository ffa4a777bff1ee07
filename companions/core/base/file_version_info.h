#pragma once

#include "core/base/byte_reader.h"
#include "core/base/containers.h"
#include "core/base/ostring.h"

// The version resource of a file.
class CORE_API FileVersionInfo {
public:
    // Throws OException when the file is missing or has no version information.
    explicit FileVersionInfo(const OString& path);

    // The four parts of the product version.
    OTypedArray<int> GetVersionInfo() const;
    // A value such as "ProductVersion" in the file's first language; empty when it has none.
    OString GetVersionString(const OString& name) const;

    bool HasTranslation() const;

    // Compares dotted versions number by number, a missing part counting as 0: -1, 0 or 1.
    static int CompareVersions(const OString& left, const OString& right);

private:
    ByteSpan Query(const OString& path, size_t unitSize) const;

    ByteVector block;
};
