#include "comm/pages/files/file_display.h"

#include "comm/pages/files/file_manager_ids.h"
#include "frame/common_ids.h"
#include "core/base/regex.h"
#include "frame/prtpage.h"

namespace {

constexpr uint64_t kKilo = 1024;
constexpr uint64_t kMega = kKilo * kKilo;

constexpr std::pair<EntryType, EntryLook> kLooks[] = {
    {FST_NONE, {IDS_FILE_TYPE_FILE, IDI_FILES_FILE}},
    {FST_TEXT, {IDS_FORMAT, IDI_FILES_TEXT}},
    {FST_IMAGE, {IDS_FILE_TYPE_IMAGE, IDI_FILES_IMAGE}},
    {FST_BAR_CODE, {IDS_FILE_TYPE_BAR_CODE, IDI_FILES_BAR_CODE}},
    {FST_FONT, {IDS_FILE_TYPE_FONT, IDI_FILES_FONT}},
    {FST_TRUETYPE_FONT, {IDS_FILE_TYPE_TRUETYPE, IDI_FILES_TRUETYPE}},
    {FST_POSTSCRIPT_FONT, {IDS_FILE_TYPE_POSTSCRIPT, IDI_FILES_POSTSCRIPT}},
    {FST_LIBRARY, {IDS_FILE_TYPE_LIBRARY, IDI_FILES_LIBRARY}},
    {FST_DISK, {IDS_FILE_TYPE_DISK, IDI_FILES_DISK}},
    {FST_DISK_2, {IDS_FILE_TYPE_MEMORY, IDI_FILES_MEMORY}},
    {FST_DISK_3, {IDS_FILE_TYPE_CARD, IDI_FILES_CARD}},
};

constexpr std::pair<FSRESULT, int> kFinalErrors[] = {
    {FS_NOT_SUPPORTED, IDS_FILES_NOT_SUPPORTED}, {FS_ACCESS_DENIED, IDS_FILES_ACCESS_DENIED},
    {FS_NOT_FOUND, IDS_FILES_NOT_FOUND},         {FS_INVALID_NAME, IDS_FILES_INVALID_NAME},
    {FS_DEVICE_FAILURE, IDS_FILES_NO_ROOM},      {FS_STOP_TRANSFER, IDS_FILES_STOPPED},
};

EntryLook LookOfType(int type, int otherIcon) {
    for (const auto& [known, look] : kLooks) {
        if (known == type)
            return look;
    }
    return {0, otherIcon};
}

uint64_t Rounded(uint64_t value, uint64_t unit) {
    return (value + unit / 2) / unit;
}

}  // namespace

EntryLook LookOf(const FileProperties& entry) {
    if (entry.type == FST_NONE && (entry.flags & FSF_DIRECTORY))
        return {IDS_FILE_TYPE_FOLDER, IDI_FILES_FOLDER};
    return LookOfType(entry.type, IDI_FILES_FILE);
}

EntryLook LookOf(const DiskProperties& disk) {
    return disk.kind >= FST_DISK ? LookOfType(disk.kind, IDI_FILES_DISK) : EntryLook{0, IDI_FILES_DISK};
}

OString GroupDigits(uint64_t number, const OString& separator) {
    constexpr int kGroup = 3;
    OString text = OString::FromNumber(number);
    for (int at = text.GetLength() - kGroup; at > 0; at -= kGroup)
        text.Insert(at, separator);
    return text;
}

OString FormatDiskSize(uint64_t kilobytes, const OString& separator) {
    if (kilobytes >= kMega)
        return GroupDigits(Rounded(kilobytes, kMega), separator) + " GB";
    if (kilobytes >= kKilo)
        return GroupDigits(Rounded(kilobytes, kKilo), separator) + " MB";
    return GroupDigits(kilobytes, separator) + " KB";
}

OString FormatFileSize(uint64_t bytes, const OString& separator) {
    return GroupDigits(bytes == 0 ? 0 : std::max<uint64_t>(Rounded(bytes, kKilo), 1), separator) + " KB";
}

void CompleteSizes(DiskProperties& disk) {
    const uint32_t sizes[] = {disk.totalKB, disk.freeKB, disk.usedKB};
    if (std::ranges::count(sizes, kSizeNotReported) != 1)
        return;
    if (disk.totalKB == kSizeNotReported)
        disk.totalKB = ReportedSize(uint64_t{disk.freeKB} + disk.usedKB);
    else if (disk.freeKB == kSizeNotReported)
        disk.freeKB = disk.totalKB - std::min(disk.usedKB, disk.totalKB);
    else
        disk.usedKB = disk.totalKB - std::min(disk.freeKB, disk.totalKB);
}

OString FormatCount(const prtpage& page, int stringId, int count) {
    OString text = page.GetString(stringId);
    text.Replace("%d", OString::FromNumber(count));
    return text;
}

bool IsSafeLocalName(const OString& name) {
    // Windows drops dots and blanks from the end of a name, and sees a device whatever the extension.
    constexpr const wchar_t* kDevice =
        L"^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|(COM|LPT)[0-9\u00B9\u00B2\u00B3]) *(\\.|$)";
    return !OString(name).TrimRight(". ").IsEmpty() && name.FindOneOf("\\/:") < 0 &&
           std::ranges::none_of(name, [](wchar_t c) { return c < L' '; }) &&
           !RegEx::Match(name, kDevice, RegEx::kIgnoreCase);
}

bool ReportStorageError(prtpage& page, FSRESULT result) {
    for (const auto& [error, text] : kFinalErrors) {
        if (error == result) {
            page.Message(text, IDS_FILES_CAPTION, MB_OK);
            return false;
        }
    }
    return page.Message(IDS_FILES_FAILED, IDS_FILES_CAPTION, MB_RETRYCANCEL | MB_ICONERROR) == IDRETRY;
}

bool TryStorage(prtpage& page, const std::function<FSRESULT()>& call) {
    for (FSRESULT result; (result = call()) != FS_SUCCESS;) {
        if (!ReportStorageError(page, result))
            return false;
    }
    return true;
}
