/*
 * Keeps the list of fonts held in the printer, each a fixed-size record plus a face name, a
 * character set name and an encoding table. Exchange names the stored fields, Fault judges their
 * values, and GetItemName makes the identity by which the list finds, replaces and merges records.
 * Load comes before Save, which merges the changes made since; imports and the factory's fonts
 * change only the list in memory.
 */
#include "core/fonts/downloaded_font.h"

namespace {

constexpr wchar_t kStoredFonts[] = L"DATA:Downloaded Fonts/List";

// The record is sent and compared whole, so nothing of an earlier text may stay behind.
template <class Char, size_t kSize>
void SetField(Char (&field)[kSize], std::basic_string_view<Char> text) {
    std::ranges::fill(field, Char());
    // Copying one character less than the field holds leaves the last one 0, so longer text is
    // cut: a file name of 40 characters keeps its first 31.
    text.copy(field, kSize - 1);
}

}  // namespace

// Status and weight are left out, so a font whose status changes stays the same item. The list
// refuses to read a record whose name is empty. Arial, scalable, 12 points, at location 0 with ID
// F1 and no file name is "Arial|1|120|0|F1|".
OString DownloadedFont::GetItemName() const {
    if (GetFullName().IsEmpty())
        return {};
    return GetFullName() << L'|' << info.type << L'|' << info.pointSize << L'|' << info.location << L'|' << GetFileID()
                         << L'|' << GetFileName();
}

void DownloadedFont::SetFullName(const OString& name) {
    SetField(info.fullName, name.View());
}

void DownloadedFont::SetFileID(const OString& id) {
    SetField<char>(info.fileID, id.Narrow());
}

void DownloadedFont::SetFileName(const OString& name) {
    SetField<char>(info.fileName, name.Narrow());
}

void DownloadedFont::SetFilePath(const OString& path) {
    SetField<char>(info.filePath, path.Narrow());
}

OString DownloadedFont::Fault() const {
    // 0 is a record whose type is not chosen yet.
    if (info.type > kBitmapFont)
        return OString("its Type ") << info.type << " is neither " << int{kScalableFont} << " nor " << int{kBitmapFont};
    if (info.status > kResident)
        return OString("its Status ") << info.status << " is outside 0 to " << int{kResident};
    if (info.weight > FontUtility::kHeaviestWeight)
        return OString("its Weight ") << info.weight << " is outside 0 to " << FontUtility::kHeaviestWeight;
    if (info.pointSize < kSmallestPointSize || info.pointSize > kLargestPointSize)
        return OString("its PointSize ") << info.pointSize << " is outside " << kSmallestPointSize << " to "
                                         << kLargestPointSize << " tenths of a point";
    // The metrics are those that the system measured when the font was made, and hold together as they do.
    if (info.characterHeight + info.internalLeading > info.cellHeight)
        return OString("its CharacterHeight and InternalLeading together, ")
               << info.characterHeight + info.internalLeading << ", are more than its CellHeight " << info.cellHeight;
    // Both values widen to int before they are added, so 16-bit heights can't wrap round and pass:
    // 65535 + 1 is 65536, not 0.
    if (info.ascent + info.descent > info.cellHeight)
        return OString("its Ascent and Descent together, ")
               << info.ascent + info.descent << ", are more than its CellHeight " << info.cellHeight;
    if (info.averageWidth > info.maximumWidth || info.selectedMaximumWidth > info.maximumWidth)
        return OString("its AverageWidth ")
               << info.averageWidth << " or SelectedMaximumWidth " << info.selectedMaximumWidth
               << " is more than its MaximumWidth " << info.maximumWidth;
    // A width of 0 is the font's own; any other stretches its average width.
    if (info.scaleFactor != 0) {
        // 0x10000 is full scale, so 0x18000 gives 1.5 and passes as 150%, while 0x400 gives
        // 0.015625 and is refused as below 2.5%.
        if (OString why =
                FontUtility::WhyNotScale("Scale", info.scaleFactor / double{UTDownloadedFontInfo::kFullScale});
            !why.IsEmpty())
            return why;
    }
    return {};
}

void DownloadedFont::Exchange(KdsFields& fields) {
    // A copy of the array's text goes through Field, and the setter then puts back whatever the
    // copy holds, cut to fit.
    const auto text = [&](std::wstring_view key, OString value, void (DownloadedFont::*set)(const OString&)) {
        fields.Field(key, value);
        (this->*set)(value);
    };
    // The array itself is read, not GetFullName, whose fallback would store the face name as a
    // full name.
    text(L"FullName", info.fullName, &DownloadedFont::SetFullName);
    text(L"FileID", GetFileID(), &DownloadedFont::SetFileID);
    text(L"FileName", GetFileName(), &DownloadedFont::SetFileName);
    text(L"FilePath", GetFilePath(), &DownloadedFont::SetFilePath);
    fields.Field(L"FaceName", faceName);
    fields.Field(L"Type", info.type);
    fields.Field(L"Status", info.status);
    fields.Field(L"Location", info.location);
    fields.Field(L"PointSize", info.pointSize);
    fields.Field(L"Weight", info.weight);
    fields.Field(L"Italic", info.italic);
    fields.Field(L"Scale", info.scaleFactor);
    fields.Field(L"CharSet", info.charSet);
    fields.Field(L"CharSetName", charSetName);
    fields.Field(L"CellHeight", info.cellHeight);
    fields.Field(L"CharacterHeight", info.characterHeight);
    fields.Field(L"AverageWidth", info.averageWidth);
    fields.Field(L"MaximumWidth", info.maximumWidth);
    fields.Field(L"SelectedMaximumWidth", info.selectedMaximumWidth);
    fields.Field(L"Ascent", info.ascent);
    fields.Field(L"Descent", info.descent);
    fields.Field(L"InternalLeading", info.internalLeading);
    fields.Field(L"Characters", info.characterCount);
    fields.Field(L"MemoryUsed", info.memoryUsed);
    fields.Field(L"Encoding", encodingTable);
}

void DownloadedFontManager::Load(const PrinterModel* model) {
    // LoadKind appends, so without this a second Load would list the stored fonts twice.
    Clear();
    LoadKind<DownloadedFont>(model, kStoredFonts);
}

KdsConflicts DownloadedFontManager::Save(const PrinterModel* model) const {
    // With no tag given, Store takes all the records. It updates the baseline even through this
    // const method, so the next save counts changes from this one.
    return Store(model, kStoredFonts);
}

int DownloadedFontManager::ExportDownloadedFont(OFile& file, const PrinterModel*) const {
    return ExportKind(file, DownloadedFont().GetTag());
}

// Returns how many fonts were taken: 0, with the list unchanged, when two in the file share an
// item name. A listed font that is replaced is destroyed, and pointers to it with it.
int DownloadedFontManager::ImportDownloadedFont(OFile& file, const PrinterModel* model, KdsRefusals* refusals) {
    return ImportKind<DownloadedFont>(file, model, {}, refusals);
}

int DownloadedFontManager::LoadPreDownloadedPrinterFonts(const PrinterModel* model) {
    const OStringArray ids = model->FactsIn("PreDownloadedFonts");
    for (const OString& id : ids) {
        auto font = std::make_unique<DownloadedFont>();
        font->SetFullName(model->GetPropertyString(L"PreDownloadedFonts", id));
        font->SetFileID(id);
        font->SetType(kScalableFont);
        font->SetStatus(DownloadedFont::kResident);
        // Added last, because the item name is built from the fields set above. A second call
        // finds the same names and replaces those records instead of doubling them.
        AddOrReplace(std::move(font));
    }
    return ids.GetCount();
}

// Resident fonts count as well as sent ones. An empty ID matches a listed font that has none.
bool DownloadedFontManager::IsReservedFileID(const OString& id) const {
    return std::ranges::any_of(All(), [&](const DownloadedFont* font) { return font->GetFileID().EqualsNoCase(id); });
}

bool DownloadedFontManager::IsReservedFileName(const OString& name) const {
    return std::ranges::any_of(All(),
                               [&](const DownloadedFont* font) { return font->GetFileName().EqualsNoCase(name); });
}
