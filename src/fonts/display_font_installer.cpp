#include "fonts/display_font_installer.h"

#include "core/base/driver_utility.h"
#include "core/base/event_log.h"
#include "core/base/file_utility.h"
#include "core/base/ofile.h"
#include "core/base/resource_file.h"
#include "core/printer/printer_model.h"
#include "fonts/true_type_revision.h"

namespace {

constexpr char kInstallFonts[] = "DisplayFontInstaller::InstallCustomDisplayFonts";
constexpr char kAddFont[] = "DisplayFontInstaller::AddFontFileFromResource";
constexpr wchar_t kFontsKey[] = L"LOCAL_MACHINE:SOFTWARE/Microsoft/Windows NT/CurrentVersion/Fonts/";

OString FontValue(const OString& name) {
    return kFontsKey + ORegistry::EscapeName(name);
}

void AnnounceFontChange() {
    constexpr UINT kPatienceMs = 1000;
    SendMessageTimeoutW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, kPatienceMs, nullptr);
}

bool IsBareFileName(const OString& name) {
    return name.FindOneOf(L"\\/:") < 0 && !OString(name).Trim(L". ").IsEmpty();
}

bool IsNewer(const OString& candidate, const OString& installed) {
    unsigned long newRevision = 0, oldRevision = 0;
    return FindTrueTypeTable(newRevision, candidate) &&
           (!FindTrueTypeTable(oldRevision, installed) || newRevision > oldRevision);
}

bool InstallFont(const OString& source, const OString& target) {
    if (!OFile::Copy(source, target))
        return false;
    AddFontResourceW(target);
    return true;
}

// The font ends up loaded as often as it was, whether or not the copy succeeds.
bool ReplaceFont(const OString& source, const OString& target) {
    constexpr int kMostLoads = 1000;
    int loads = 0;
    while (loads < kMostLoads && RemoveFontResourceW(target))
        ++loads;
    AnnounceFontChange();
    const bool copied = OFile::ForceCopy(source, target);
    while (loads-- > 0)
        AddFontResourceW(target);
    return copied;
}

}  // namespace

void DisplayFontInstaller::InstallCustomDisplayFonts(const PrinterModel* model) const {
    const OStringArray entries = model->List("Font.DisplayFont.Install");
    const OString oem = model->GetOEM();
    if (entries.IsEmpty() || oem.GetLength() != 3 || oem[0] != L'o')
        return;

    const OString path = DriverUtility::GetDriverFile(oem.Right(2) + L"#base.ddz");
    OResourceFile archive;
    if (!archive.Load(path))
        return LogError(kInstallFonts, L"Unable to find: " + path);
    for (const OString& entry : entries) {
        const OString fileName = model->GetPropertyString(entry, L"FontFileName");
        const OString typeface = model->GetPropertyString(entry, L"TypefaceName");
        if (fileName.IsEmpty() || typeface.IsEmpty())
            LogError(kInstallFonts, L"Data missing from: " + entry);
        else
            AddFontFileFromResource(archive, typeface, fileName);
    }
}

void DisplayFontInstaller::AddFontFileFromResource(const OResourceFile& archive, const OString& typeface,
                                                   const OString& fileName) const {
    if (!IsBareFileName(fileName))
        return LogError(kAddFont, fileName + L" is not a file name");
    if (!archive.Find(fileName))
        return LogError(kAddFont, fileName + L" not found in resource file");

    const OString extracted = DriverUtility::GetDriverFile(fileName);
    const ScopeExit removeExtracted([&] { OFile::Delete(extracted); });
    if (!archive.ExtractFile(fileName, extracted, OResourceFile::kIfChanged))
        return LogError(kAddFont, L"Unable to write: " + extracted);

    const OString target = FileUtility::WindowsDirectory() + L"\\fonts\\" + fileName;
    const bool replacing = OFile::Exists(target);
    if (replacing && !IsNewer(extracted, target))
        return;
    if (replacing ? ReplaceFont(extracted, target) : InstallFont(extracted, target)) {
        const ORegistry registry;
        if (replacing)
            registry.Delete(FontValue(typeface));
        registry.SetString(FontValue(typeface + L" (TrueType)"), fileName);
    } else {
        LogError(kAddFont, L"Unable to write: " + target);
    }
    AnnounceFontChange();
}

void DisplayFontInstaller::LogError(const char* function, const OString& text) const {
    if (log)
        log->LogErrorEvent(OString(function) + L": " + text);
}
