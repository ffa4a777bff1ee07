#pragma once

#include <optional>
#include <vector>

#include "core/base/ostring.h"
#include "support/zip_builder.h"

// A printer family of a test's own, beside the sample one in the driver folder: its configuration module is a copy of
// the sample's, and each release of its archive holds the sample's members with the test's own among them.
class OwnFamily {
public:
    explicit OwnFamily(const OString& name);
    OwnFamily(const OwnFamily&) = delete;
    OwnFamily& operator=(const OwnFamily&) = delete;
    ~OwnFamily();

    const OString& Name() const { return name; }
    OString ArchivePath() const;
    // Copies a release over the installed archive as an installer does: the same name, new contents, and the time of
    // the built file, which is the same for every release. The members are dated `dosDate`.
    void InstallRelease(const std::vector<ZipMember>& own, uint16_t dosDate) const;
    // Gives the spooler a driver of the family for the model `driverName`, as every installation and upgrade does.
    void InstallDriver(const OString& driverName) const;

private:
    OString name;
    std::vector<ZipMember> sample;
};
