/*
 * Holds the file storages to one contract: the computer's drives, an FTP server and small
 * stand-alone storages defined here. ExpectFilesToComeAndGo runs the same sequence of operations
 * on the real ones, so that a file manager can treat them alike. MemoryStorage supplies just the
 * basic operations and so shows what the base class makes of them, above all that a move keeps the
 * file. The remaining tests cover sizes at their limits, the result code for each kind of failure,
 * and the care taken of FTP passwords.
 */
#include <gmock/gmock.h>

#include <map>
#include <random>

#include "comm/storage/file_system_ftp.h"
#include "comm/storage/file_system_native.h"
#include "core/registry/oregistry.h"
#include "support/ftp_folder.h"
#include "support/scripted_answers.h"
#include "support/temp_folder.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace {

// The generator starts from its default seed, so the same size gives the same bytes on each run
// and a failure can be repeated.
OBuffer<char> Noise(size_t size) {
    OBuffer<char> bytes(size);
    std::ranges::generate(bytes, [random = std::minstd_rand()]() mutable { return static_cast<char>(random() >> 8); });
    return bytes;
}

// "name flags type size" for each entry, sorted.
std::vector<std::string> Listing(FileSystem& storage, const OString& path) {
    // A failed listing is reported here and then shows as an empty or partial list, so one cause
    // may fail two checks.
    DirectoryInformation folder;
    EXPECT_EQ(storage.GetDirectoryInformation(path, folder), FS_SUCCESS);
    std::vector<std::string> lines;
    for (const FileProperties* entry : folder.entries)
        lines.push_back((entry->name + OString::Format(L" %X %u %X", entry->flags, entry->type, entry->size)).ToUTF8());
    std::ranges::sort(lines);
    return lines;
}

// What a user of the file manager does, which must work alike on every storage.
void ExpectFilesToComeAndGo(FileSystem& storage, const OString& root) {
    const OString sub = root + "\\Fonts";
    const OBuffer<char> large = Noise(1 << 20);
    // A failed ASSERT leaves only this function; the calling test carries on with its own checks.
    ASSERT_EQ(storage.MakeDirectory(sub), FS_SUCCESS);
    EXPECT_THAT(Listing(storage, sub), IsEmpty());
    ASSERT_EQ(storage.PutFile(root + "\\a.ttf", large), FS_SUCCESS);
    ASSERT_EQ(storage.PutFile(root + "\\empty", {}), FS_SUCCESS);
    // Flags, type and size follow the name. The size is in hexadecimal, so 1 << 20 reads 100000.
    // The folder shows FFFFFFFF because it has no size, and it comes first because capitals sort
    // before small letters.
    EXPECT_THAT(Listing(storage, root), ElementsAre("Fonts 2 0 FFFFFFFF", "a.ttf 1 41 100000", "empty 1 0 0"));

    ASSERT_EQ(storage.CopyFile(root + "\\a.ttf", sub + "\\b.ttf"), FS_SUCCESS);
    ASSERT_EQ(storage.MoveFile(sub + "\\b.ttf", sub + "\\c.bmp"), FS_SUCCESS);
    OBuffer<char> read;
    EXPECT_EQ(storage.GetFile(sub + "\\c.bmp", read), FS_SUCCESS);
    EXPECT_TRUE(read == large);
    // The buffer still holds the megabyte from the read before, so this also shows that an empty
    // file replaces old contents.
    EXPECT_EQ(storage.GetFile(root + "\\empty", read), FS_SUCCESS);
    EXPECT_TRUE(read.IsEmpty());

    // The file goes first, since a folder is expected to be removable only when it is empty.
    EXPECT_EQ(storage.RemoveFile(sub + "\\c.bmp"), FS_SUCCESS);
    EXPECT_EQ(storage.RemoveDirectory(sub), FS_SUCCESS);
    EXPECT_THAT(Listing(storage, root), testing::SizeIs(2));
}

// A storage with only the three operations that the base class builds on, and a listing.
class MemoryStorage : public FileSystem {
public:
    FSRESULT GetDirectoryInformation(const OString&, DirectoryInformation& folder) override {
        // Mid(2) drops the drive letter and the backslash, so the key E\A is listed as A.
        for (const auto& file : files)
            folder.AddEntry(FileProperties{file.first.Mid(2)});
        return FS_SUCCESS;
    }
    FSRESULT GetFile(const OString& path, OBuffer<char>& contents) override {
        // Reading a missing file throws from at() and fails the test, so a test must ask only for
        // files that exist.
        contents = OBuffer<char>(files.at(Key(path)));
        return FS_SUCCESS;
    }
    FSRESULT PutFile(const OString& path, const OBuffer<char>& contents) override {
        // A full storage leaves the map untouched, so a failed write can't damage a file that is
        // already there.
        if (!full)
            files[Key(path)] = contents.Text();
        return full ? FS_DEVICE_FAILURE : FS_SUCCESS;
    }
    FSRESULT RemoveFile(const OString& path) override { return files.erase(Key(path)) ? FS_SUCCESS : FS_NOT_FOUND; }

    // The path is taken by value because MakeUpper changes it. When case is ignored, E\a and E\A
    // become one key, as on a drive that doesn't tell them apart.
    OString Key(OString path) const { return ignoresCase ? path.MakeUpper() : path; }

    std::map<OString, std::string> files{{"E\\A", "only copy"}};
    bool full = false;
    bool ignoresCase = true;
};

// A module's storage built on the computer's drives, which gets its files its own way.
class ModuleDrives : public FileSystem_Native {
public:
    // A path ending in stop plays a module that breaks off a transfer itself, with the same code
    // that a file over the limit gives.
    FSRESULT GetFile(const OString& path, OBuffer<char>& contents) override {
        contents = OBuffer<char>(path.EndsWith("stop") ? "" : "from the module");
        return path.EndsWith("stop") ? FS_STOP_TRANSFER : FS_SUCCESS;
    }
};

}  // namespace

TEST(FileSystem, TypesGoByTheWholeLastExtension) {
    // x.peg must not match as the tail of jpeg, txt has no dot and so no extension, and the
    // extension of end. is empty. With two dots the last one counts.
    const std::pair<const char*, int> cases[] = {
        {"a.b.jpeg", 20}, {"FONT.ttf", 41}, {"x.peg", 0}, {"txt", 0}, {"end.", 0}};
    for (const auto& [name, type] : cases)
        EXPECT_EQ(FileTypeOfName(name), type) << name;
}

TEST(FileSystem, MovingNeverRemovesTheOnlyCopy) {
    // The base class has no basic operations to build a move on, so it reports that instead of
    // failing halfway.
    EXPECT_EQ(FileSystem().MoveFile("E\\A", "E\\A"), FS_NOT_SUPPORTED);
    MemoryStorage storage;
    EXPECT_EQ(storage.MoveFile("E\\A", "E\\A"), FS_SUCCESS);
    // Source and target are the same file here. Writing the target and then removing the source
    // would delete it.
    EXPECT_EQ(storage.MoveFile("E\\A", "E\\a"), FS_SUCCESS);
    storage.full = true;
    // The copy fails on the full storage, so the source must stay.
    EXPECT_EQ(storage.MoveFile("E\\A", "E\\B"), FS_DEVICE_FAILURE);
    EXPECT_THAT(storage.files, ElementsAre(Pair("E\\A", "only copy")));

    // Now case matters, so B and b are two files: the move has to write the new one and remove the
    // old one.
    storage.full = storage.ignoresCase = false;
    EXPECT_EQ(storage.MoveFile("E\\A", "E\\B"), FS_SUCCESS);
    EXPECT_EQ(storage.MoveFile("E\\B", "E\\b"), FS_SUCCESS);
    EXPECT_THAT(storage.files, ElementsAre(Pair("E\\b", "only copy")));
}

TEST(NativeFileSystem, FilesComeAndGo) {
    FileSystem_Native storage;
    // The temporary folder lives until the call has returned, so it exists for the whole sequence.
    ExpectFilesToComeAndGo(storage, TempFolder().Path());

    DiskInformation disks;
    ASSERT_EQ(storage.GetDiskInformation(disks), FS_SUCCESS);
    EXPECT_EQ(disks[0]->name, "C:");
    EXPECT_LE(disks[0]->freeKB, disks[0]->totalKB);
    EXPECT_NE(disks[0]->totalKB, kSizeNotReported);
}

TEST(NativeFileSystem, TellsFailuresApart) {
    const TempFolder folder;
    const OString file = folder.Write("full\\file", "x");
    FileSystem_Native storage;
    DirectoryInformation listing;
    OBuffer<char> contents;
    // Writing full\file has already created the folder. Making it again succeeds, while making a
    // folder where a file stands fails.
    EXPECT_EQ(storage.MakeDirectory(folder.Path("full")), FS_SUCCESS);
    EXPECT_EQ(storage.MakeDirectory(file), FS_FAILURE);
    EXPECT_EQ(storage.RemoveDirectory(folder.Path("full")), FS_FAILURE);
    EXPECT_EQ(storage.GetDirectoryInformation(folder.Path("absent"), listing), FS_NOT_FOUND);
    // Windows doesn't allow a vertical bar in a file name, which has a result code of its own.
    EXPECT_EQ(storage.PutFile(folder.Path("a|b"), contents), FS_INVALID_NAME);
    EXPECT_EQ(storage.FormatDisk("C:\\"), FS_NOT_SUPPORTED);
    // A share mode of 0 keeps others from opening the file while this handle exists, so the read
    // fails although the file is there.
    const UniqueHandle held(CreateFileW(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(storage.GetFile(file, contents), FS_FAILURE);
}

TEST(NativeFileSystem, AFileOfFourGigabytesIsListedAsHugeAndNotRead) {
    const TempFolder folder;
    // The low 32 bits of this size are just 5. The listing must show FFFFFFFE instead of 5, a
    // value that also differs from the FFFFFFFF of a folder.
    folder.WriteZeros("huge", (1LL << 32) + 5);

    FileSystem_Native storage;
    OBuffer<char> contents;
    EXPECT_THAT(Listing(storage, folder.Path()), ElementsAre("huge 1 0 FFFFFFFE"));
    EXPECT_EQ(storage.GetFile(folder.Path("huge"), contents), FS_FAILURE);
}

// A file longer than the caller allows leaves nothing in the buffer, however the storage learns its length; one that
// fits is read whole. Only a module's own stop is not taken for a file too large.
TEST(FileSystem, ReadsNoFileLongerThanTheCallerAllows) {
    const TempFolder folder;
    const OString huge = folder.WriteZeros("huge", (1LL << 31) + 1), small = folder.Write("small", "12345");
    const OString overFtp = MakeFtpFolder() + "\\noise.prn";
    FileSystem_Native native;
    FileSystem_FTP ftp;
    MemoryStorage memory;
    ModuleDrives module;
    ASSERT_EQ(ftp.PutFile(overFtp, Noise(200000)), FS_SUCCESS);
    // Most rows come in pairs around a file's exact length: five bytes pass a limit of 5 and fail
    // one of 4. The module's text has 15 characters, hence 15 and 14. Its last row gives the same
    // result code as a file too large, but the flag must tell the two apart.
    const struct {
        FileSystem& storage;
        OString path;
        uint64_t most;
        FSRESULT result;
        size_t size;
        bool tooLarge;
    } cases[] = {
        {native, small, 5, FS_SUCCESS, 5, false},
        {native, small, 4, FS_STOP_TRANSFER, 0, true},
        {native, huge, 1 << 30, FS_STOP_TRANSFER, 0, true},
        {memory, "E\\A", 9, FS_SUCCESS, 9, false},
        {memory, "E\\A", 8, FS_STOP_TRANSFER, 0, true},
        {ftp, overFtp, 199999, FS_STOP_TRANSFER, 0, true},
        {ftp, overFtp, 200000, FS_SUCCESS, 200000, false},
        {module, small, 15, FS_SUCCESS, 15, false},
        {module, small, 14, FS_STOP_TRANSFER, 0, true},
        {module, folder.Path("stop"), 100, FS_STOP_TRANSFER, 0, false},
    };
    for (const auto& [storage, path, most, result, size, tooLarge] : cases) {
        // Old contents show whether a refused read really empties the buffer.
        OBuffer<char> contents("left over");
        // The flag starts with the opposite of the expected value, so the check fails if the call
        // doesn't set it.
        bool tooLong = !tooLarge;
        EXPECT_EQ(GetFileUpTo(storage, path, contents, most, &tooLong), result) << path.ToUTF8() << " " << most;
        EXPECT_EQ(contents.GetSize(), size) << path.ToUTF8() << " " << most;
        EXPECT_EQ(tooLong, tooLarge) << path.ToUTF8() << " " << most;
    }
}

TEST(FtpFileSystem, FilesComeAndGo) {
    FileSystem_FTP storage;
    // The user name ends at the first colon, so the password may itself contain one.
    ExpectFilesToComeAndGo(storage, "packer:a:b@" + MakeFtpFolder());
    EXPECT_THAT(Listing(storage, FtpServerAddress()), testing::Contains(testing::StartsWith("FilesComeAndGo")));
}

TEST(FtpFileSystem, KeepsAPasswordForItsUserAndOutOfTheSettingAndTheDiskName) {
    const OString folder = MakeFtpFolder();
    const OString address = "packer@" + FtpServerAddress();
    ORegistry().SetString(FileSystem_FTP::kDefaultServerPath, "packer:a:b@" + FtpServerAddress());
    DiskInformation disks;
    // Asking for the disks is what moves the password out of the setting. Afterwards the setting
    // and the disk's name hold the user and the server alone.
    ASSERT_EQ(FileSystem_FTP().GetDiskInformation(disks), FS_SUCCESS);
    EXPECT_EQ(disks[0]->name, address);
    EXPECT_EQ(ORegistry().GetString(FileSystem_FTP::kDefaultServerPath), address);
    const auto stored = ORegistry().GetBinary("USER:FTP/Passwords/" + address);
    ASSERT_TRUE(stored);
    // The password is kept under the user's address, but must not be readable there as plain text.
    EXPECT_EQ(std::string(AsText(*stored)).find("a:b"), std::string::npos);

    const OString inFolder = address + folder.Mid(folder.Find(L'\\'));
    // The path names no password and the storage object is new, so this succeeds only with the
    // stored one. Once that is deleted, the same kind of write is refused.
    EXPECT_EQ(FileSystem_FTP().PutFile(inFolder + "\\kept.prn", OBuffer<char>("kept")), FS_SUCCESS);
    ORegistry().Delete("USER:FTP/Passwords/" + address);
    EXPECT_EQ(FileSystem_FTP().PutFile(inFolder + "\\lost.prn", OBuffer<char>("lost")), FS_NOT_FOUND);
}

TEST(FtpFileSystem, AServerThatDiesIsAFailureAndTheNextCallConnectsAgain) {
    const OString root = MakeFtpFolder();
    FileSystem_FTP storage;
    ASSERT_EQ(storage.PutFile(root + "\\dies.prn", Noise(100000)), FS_SUCCESS);
    OBuffer<char> contents;
    EXPECT_EQ(storage.GetFile(root + "\\dies.prn", contents), FS_FAILURE);

    // The same object goes on after the failed read, so this can succeed only if it connects
    // again.
    ASSERT_EQ(storage.MakeDirectory(root + "\\dies"), FS_SUCCESS);
    ASSERT_EQ(storage.PutFile(root + "\\dies\\a", {}), FS_SUCCESS);
    DirectoryInformation listing;
    // A listing that breaks off must be a failure, not a shorter list that looks complete.
    EXPECT_EQ(storage.GetDirectoryInformation(root + "\\dies", listing), FS_FAILURE);
}

TEST(FtpFileSystem, TellsFailuresApart) {
    const OString root = MakeFtpFolder();
    FileSystem_FTP storage;
    OBuffer<char> contents;
    DirectoryInformation listing;
    // The messages are announced before the calls that raise them.
    for (int refusal = 0; refusal < 4; ++refusal)
        ExpectMessage("550 No such file");
    EXPECT_EQ(storage.GetFile(root + "\\absent", contents), FS_NOT_FOUND);
    EXPECT_EQ(storage.GetDirectoryInformation(root + "\\absent", listing), FS_NOT_FOUND);
    EXPECT_EQ(storage.MoveFile(root + "\\absent", root + "\\b"), FS_NOT_SUPPORTED);
    EXPECT_EQ(storage.RemoveFile(root + "\\absent"), FS_FAILURE);
    // A line break ends an FTP command, so the rest of this name would run as a second one. The
    // empty listing at the end shows that neither folder was made.
    EXPECT_EQ(storage.MakeDirectory(root + "\\a\r\nMKD b"), FS_NOT_FOUND);
    // A refused login and a server that can't be reached give the same result as a missing path.
    EXPECT_EQ(storage.MakeDirectory("packer:wrong@" + root + "\\a"), FS_NOT_FOUND);
    EXPECT_EQ(storage.MakeDirectory("127.0.0.1:1\\a"), FS_NOT_FOUND);
    EXPECT_THAT(Listing(storage, root), IsEmpty());
}
