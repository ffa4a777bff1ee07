/*
 * Builds a second printer family from the sample one. The constructor copies the module under the
 * new name and reads the members of the sample's archive into memory; each InstallRelease merges
 * them with the test's own and writes the archive anew. The destructor deletes only the archive.
 */
#include "support/own_family.h"

#include <gtest/gtest.h>

#include "core/base/driver_utility.h"
#include "core/base/exception.h"
#include "core/base/handles.h"
#include "core/base/ofile.h"
#include "core/base/resource_file.h"
#include "family/setup/sample_printers.h"

OwnFamily::OwnFamily(const OString& name) : name(name) {
    const OString module = DriverUtility::GetDriverFile(name + ".dll");
    // The copy can fail because a process still has the module of an earlier run loaded; the file
    // that is there then serves as well.
    if (!CopyFileW(DriverUtility::GetDriverFile(OString(SamplePrinters::kFamily) + ".dll"), module, FALSE) &&
        !OFile::Exists(module))
        throw OException::FromLastError("Can't copy the sample's module to " + module);
    const OResourceFile archive(DriverUtility::GetDriverFile(OString(SamplePrinters::kFamily) + ".ddz"));
    OStringArray names;
    archive.Enumerate(names);
    for (const OString& member : names) {
        const auto bytes = archive.Read(member);
        if (!bytes)
            throw OException("The sample's archive has a damaged member " + member);
        sample.push_back({member.ToUTF8(), std::string(AsText(*bytes))});
    }
}

// The module stays: a process that loaded it never lets it go.
OwnFamily::~OwnFamily() {
    OFile::Delete(ArchivePath());
}

OString OwnFamily::ArchivePath() const {
    return DriverUtility::GetDriverFile(name + ".ddz");
}

void OwnFamily::InstallRelease(const std::vector<ZipMember>& own, uint16_t dosDate) const {
    std::vector<ZipMember> members = own;
    for (const ZipMember& member : sample) {
        // Names are compared without case, so an own member A.TXT takes the place of the sample's
        // a.txt instead of standing beside it.
        const auto replaced = [&](const ZipMember& mine) { return OString(mine.name).EqualsNoCase(member.name); };
        if (std::ranges::none_of(own, replaced))
            members.push_back(member);
    }
    const std::string release = BuildZip(members, dosDate);
    OFile file;
    ASSERT_TRUE(file.Open(ArchivePath(), OFile::kCreateWrite));
    ASSERT_TRUE(file.Write(AsBytes(release)));
    file.Close();

    // The time is set through a new handle after the file is closed, so that the writing can't
    // change it afterwards.
    const UniqueHandle written(
        CreateFileW(ArchivePath(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // The third field is the weekday, which SystemTimeToFileTime ignores; the day of the month is
    // the fourth.
    constexpr SYSTEMTIME kBuilt{2021, 1, 5, 2, 12, 0, 0, 0};
    FILETIME built;
    ASSERT_TRUE(written && SystemTimeToFileTime(&kBuilt, &built) && SetFileTime(written.get(), &built, &built, &built));
}

void OwnFamily::InstallDriver(const OString& driverName) const {
    if (!SamplePrinters::AddDriver(driverName, DriverUtility::GetDriverFile(name + ".dll")))
        throw OException::FromLastError("Can't install the driver " + driverName);
}
