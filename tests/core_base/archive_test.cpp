#include <gtest/gtest.h>

#include "core/base/base64.h"
#include "core/base/handles.h"
#include "core/base/lz77.h"
#include "core/base/ofile.h"
#include "core/base/resource_file.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace {

const std::string kContents = std::string(500, 'x') + "end";

std::string Archive(const ZipClaims& claims = {}) {
    return BuildZip("Sample.txt", kContents, claims);
}

}  // namespace

// A target is kept only when it holds the member's bytes already, whatever the dates: a release's members may be dated
// before the file that an earlier one left, and an earlier release's file may be the same size.
TEST(OResourceFile, ExtractsAMemberUnlessTheTargetHoldsItAlready) {
    const TempFolder folder;
    const OResourceFile archive(folder.Write("a.ddz", Archive()));
    EXPECT_EQ(AsText(archive.Lock("SAMPLE.TXT")), kContents);

    const OString target = folder.Write("target", std::string(kContents.size(), 'y'));
    EXPECT_FALSE(archive.ExtractFile("absent.txt", target, OResourceFile::kIfChanged));
    EXPECT_TRUE(archive.ExtractFile("sample.txt", target, OResourceFile::kIfChanged));
    EXPECT_EQ(folder.Read("target"), kContents);

    // A target that holds the member is left as it is, which one that nobody may write while it is open shows.
    const UniqueHandle reading(
        CreateFileW(target, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(reading);
    EXPECT_TRUE(archive.ExtractFile("sample.txt", target, OResourceFile::kIfChanged));
    EXPECT_FALSE(archive.ExtractFile("sample.txt", target));
}

TEST(OResourceFile, RefusesTruncatedAndLyingArchives) {
    const TempFolder folder;
    const std::string whole = Archive();
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(OResourceFile().Load(folder.Write("a.ddz", whole.substr(0, length)))) << length;

    const ZipClaims lies[] = {{.crc = 1},    {.packedSize = 3},    {.packedSize = 0xFFFFFFFF}, {.size = 10},
                              {.size = 600}, {.size = 0xFFFFFFFF}, {.offset = 0xFFFFFFF0},     {.members = 2}};
    for (const ZipClaims& lie : lies)
        EXPECT_FALSE(OResourceFile(folder.Write("a.ddz", Archive(lie))).Read("Sample.txt")) << &lie - lies;
}

// Each opening of a family reads its archive, so a process keeps what it read until the file's stamp moves.
// The directory's size of a member bounds what is unpacked: one past the bound is neither read nor extracted.
TEST(OResourceFile, UnpacksNoMemberLargerThanItsBound) {
    const TempFolder folder;
    for (const size_t size : {OResourceFile::kLargestMember, OResourceFile::kLargestMember + 1}) {
        const bool within = size <= OResourceFile::kLargestMember;
        const OResourceFile archive(folder.Write("a.ddz", BuildZip("Profile.icm", std::string(size, 'p'))));
        ASSERT_TRUE(archive.Find("Profile.icm")) << size;
        EXPECT_EQ(archive.Read("Profile.icm").has_value(), within) << size;
        EXPECT_EQ(archive.Lock("Profile.icm").size(), within ? size : 0) << size;
        EXPECT_EQ(archive.ExtractFile("Profile.icm", folder.Path("Profile.icm")), within) << size;
        EXPECT_EQ(OFile::Exists(folder.Path("Profile.icm")), within) << size;
        OFile::Delete(folder.Path("Profile.icm"));
    }
}

TEST(OResourceFile, ReadsAnArchiveAgainWhenItsFileChanges) {
    const TempFolder folder;
    const auto writeAt = [&](const std::string& text, int hoursAgo) {
        const OString path = folder.Write("a.ddz", BuildZip("Sample.txt", text));
        const UniqueHandle file(CreateFileW(path, FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER when{.LowPart = now.dwLowDateTime, .HighPart = now.dwHighDateTime};
        when.QuadPart -= hoursAgo * 3600 * 10'000'000ULL;
        const FILETIME written{when.LowPart, when.HighPart};
        EXPECT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &written));
        return path;
    };
    // Then the same size written later, another size with the same time, and a file just written.
    const std::pair<const char*, int> versions[] = {{"first", 2}, {"again", 1}, {"longer text", 1}, {"fresh", 0}};
    for (const auto& [text, hoursAgo] : versions) {
        const OString path = writeAt(text, hoursAgo);
        for (int read = 0; read < 2; ++read)
            EXPECT_EQ(AsText(OResourceFile(path).Lock("Sample.txt")), text) << text << " " << read;
    }
}

// An installer copies the next version over the installed one, and the copy keeps the source's time of writing:
// with the same length too, only the archive's directory tells them apart.
TEST(OResourceFile, ReadsAnArchiveCopiedOverWithTheSameTimeAndLength) {
    const TempFolder folder;
    const OString installed = folder.Write("a.ddz", BuildZip("Sample.txt", "first"));
    const OString next = folder.Write("next.ddz", BuildZip("Sample.txt", "other"));
    // Both were built a while ago, long enough for any file system's grain of time.
    FILETIME now, written;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER when{.LowPart = now.dwLowDateTime, .HighPart = now.dwHighDateTime};
    when.QuadPart -= 3600 * 10'000'000ULL;
    written = {when.LowPart, when.HighPart};
    for (const OString& path : {installed, next}) {
        const UniqueHandle file(CreateFileW(path, FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &written));
    }
    EXPECT_EQ(AsText(OResourceFile(installed).Lock("Sample.txt")), "first");
    ASSERT_TRUE(CopyFileW(next, installed, FALSE));
    WIN32_FILE_ATTRIBUTE_DATA copied;
    ASSERT_TRUE(GetFileAttributesExW(installed, GetFileExInfoStandard, &copied));
    EXPECT_EQ(CompareFileTime(&copied.ftLastWriteTime, &written), 0);
    EXPECT_EQ(AsText(OResourceFile(installed).Lock("Sample.txt")), "other");
    EXPECT_EQ(AsText(OResourceFile(installed).Lock("Sample.txt")), "other");
}

TEST(LZ77, DecodesOnlyToTheStatedSize) {
    EXPECT_EQ(LZ77::Decode(LZ77::Encode({})), ByteVector());
    ByteVector block = LZ77::Encode(AsBytes(kContents));
    EXPECT_EQ(AsText(LZ77::Decode(block).value()), kContents);
    EXPECT_FALSE(LZ77::Decode(ByteSpan(block).first(block.size() - 1)));
    EXPECT_FALSE(LZ77::Decode({}));
    --block[0];
    EXPECT_FALSE(LZ77::Decode(block));
}

TEST(Base64, MatchesTheStandardAndRefusesStrangers) {
    for (const auto& [plain, coded] :
         {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"\xFB\xFF\xFE!", "+//+IQ=="}}) {
        EXPECT_EQ(Base64::Encode(AsBytes(plain)), coded);
        EXPECT_EQ(AsText(Base64::Decode(coded).value()), plain);
    }
    for (const char* damaged : {"Z", "Zg*=", "Zg==Zg=="})
        EXPECT_FALSE(Base64::Decode(damaged)) << damaged;
}

TEST(ByteReader, StaysFailedAfterReadingPastTheEnd) {
    const ByteVector bytes = ByteWriter().U16(0x1234).U32(0xFFFFFFFF).U8(7).Take();
    ByteReader reader(bytes);
    EXPECT_EQ(reader.U16(), 0x1234);
    EXPECT_EQ(reader.String(), "");
    EXPECT_EQ(reader.Seek(0).U8(), 0);
    EXPECT_FALSE(reader.Ok());
}

TEST(OFile, WritesTextInItsCodePageAndRemembersAFailure) {
    const TempFolder folder;
    OFile file(folder.Path("out.txt"), OFile::kCreateWrite);
    file << L"\xE9" << OCore::endl;
    file.SetCodePage(1252);
    file << L"\xE9";
    EXPECT_FALSE(file.Failed());

    ASSERT_TRUE(file.Open(folder.Path("out.txt"), OFile::kRead));
    EXPECT_EQ(AsText(file.ReadAll().value()), "\xC3\xA9\r\n\xE9");
    file << "read-only";
    EXPECT_TRUE(file.Failed());
}
