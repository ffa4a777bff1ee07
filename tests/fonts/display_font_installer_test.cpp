/*
 * Has the installer put a small font from a freshly built archive into the Windows font folder,
 * and checks the revision found there, the registry entry and the log. The fixture's Install does
 * one such round and can be repeated to offer another revision.
 */
#include "core/base/driver_utility.h"
#include "core/base/event_log.h"
#include "core/base/file_utility.h"
#include "core/base/ofile.h"
#include "fonts/display_font_installer.h"
#include "fonts/true_type_revision.h"
#include "support/sample_printer.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

#include <gmock/gmock.h>

namespace {

// Just enough of a TrueType file to have a revision.
std::string FontWithRevision(int revision, uint32_t magic = 0x5F0F3CF5) {
    // TrueType numbers are big-endian, hence the swaps. The header takes 12 bytes and the two
    // table entries 16 each, so the table with the revision starts at 44.
    ByteWriter font;
    font.U32(_byteswap_ulong(0x10000)).U16(_byteswap_ushort(2)).Zeros(6);
    font.Bytes(AsBytes("cmap")).Zeros(12).Bytes(AsBytes("HEAD")).U32(0).U32(_byteswap_ulong(44)).U32(0);
    font.U32(_byteswap_ulong(0x10000)).U32(_byteswap_ulong(revision)).U32(0).U32(_byteswap_ulong(magic));
    return std::string(AsText(font.Data()));
}

struct RecordingLog : OEventLog {
    RecordingLog() : OEventLog(L"Test", true, kDefaultMask) {}
    void Write(unsigned long, const OString& text) override { entries.push_back(text.Narrow()); }

    std::vector<std::string> entries;
};

class DisplayFonts : public testing::Test {
protected:
    ~DisplayFonts() override {
        OFile::Delete(archive);
        // Windows does not delete a read-only file, so the attributes are reset first.
        SetFileAttributesW(installed, FILE_ATTRIBUTE_NORMAL);
        OFile::Delete(installed);
        ORegistry().Delete(kValue);
    }

    unsigned long Install(int revision, const OString& fileName = {}) {
        const std::string member = fileName.IsEmpty() ? name.Narrow() : fileName.Narrow();
        OFile::WriteAll(archive, AsBytes(BuildZip(member, FontWithRevision(revision))));
        printer.SetFact(L"Screen.FontFileName", member);
        DisplayFontInstaller(log).InstallCustomDisplayFonts(printer.Model());
        // Stays 0 when no font was installed, because a failed search leaves the value alone.
        unsigned long found = 0;
        FindTrueTypeTable(found, installed);
        return found;
    }

    static constexpr wchar_t kValue[] =
        L"LOCAL_MACHINE:SOFTWARE/Microsoft/Windows NT/CurrentVersion/Fonts/Screen (TrueType)";
    // Tests that run side by side share the driver's folder.
    const OString maker =
        OString::Hex(std::hash<std::string>()(testing::UnitTest::GetInstance()->current_test_info()->name()) % 256, 2);
    // Members are initialized in the order of their declaration, so those built from maker must
    // follow it, and printer must follow oem.
    const OString name = L"screen" + maker + L".ttf";
    const OString archive = DriverUtility::GetDriverFile(maker + L"#base.ddz");
    const OString installed = FileUtility::WindowsDirectory() + L"\\fonts\\" + name;
    const std::string oem = "o" + maker.Narrow();
    SamplePrinter printer{
        "Label",
        {{"OEM", oem.c_str()}, {"Font.DisplayFont.Install", "Empty, Screen"}, {"Screen.TypefaceName", "Screen"}}};
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
};

}  // namespace

TEST_F(DisplayFonts, OnlyAHigherRevisionReplacesAFont) {
    EXPECT_EQ(Install(2), 2u);
    EXPECT_EQ(ORegistry().GetString(kValue), name);
    // "Empty" is in the install list without any facts of its own; it is reported and does not
    // keep "Screen" from being installed.
    EXPECT_THAT(log->entries, testing::ElementsAre(testing::EndsWith("Data missing from: Empty")));
    EXPECT_EQ(Install(1), 2u);
    EXPECT_EQ(Install(3), 3u);
    // The unpacked font must not stay behind in the driver's folder.
    EXPECT_FALSE(OFile::Exists(DriverUtility::GetDriverFile(name)));
}

TEST_F(DisplayFonts, PathForAFileNameIsRefused) {
    EXPECT_EQ(Install(1, L"..\\fonts\\" + name), 0u);
    EXPECT_THAT(log->entries, testing::Contains(testing::EndsWith("is not a file name")));
}

TEST(TrueTypeRevision, DamagedFileLeavesTheRevisionAlone) {
    const TempFolder folder;
    // One has a wrong magic number, one ends at byte 50 inside the table that starts at 44, and
    // one has another signature.
    for (const std::string& bytes :
         {FontWithRevision(5, 0), FontWithRevision(5).substr(0, 50), "OTTO" + FontWithRevision(5).substr(4)}) {
        // A start value other than 0 shows that a failure does not reset it either.
        unsigned long revision = 7;
        EXPECT_FALSE(FindTrueTypeTable(revision, folder.Write(L"font.ttf", bytes)));
        EXPECT_EQ(revision, 7u);
    }
}
