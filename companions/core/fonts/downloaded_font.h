#pragma once

#include "core/fonts/font_download.h"
#include "core/fonts/font_list.h"
#include "core/fonts/font_utility.h"

// A Windows font that was sent to the printer, as its file or as bitmaps of one size.
class CORE_API DownloadedFont : public KdsRecord {
public:
    enum Status : uint16_t { kUnverified, kPresent, kMissing, kResident };

    const wchar_t* GetTag() const override { return L"downloadedfont"; }
    std::unique_ptr<DownloadedFont> Clone() const { return std::make_unique<DownloadedFont>(*this); }
    // One face can be in the printer many times, so its place there is part of what names it.
    OString GetItemName() const;

    UTDownloadedFontInfo& GetInfo() { return info; }
    const UTDownloadedFontInfo& GetInfo() const { return info; }

    int GetType() const { return info.type; }
    void SetType(int type) { info.type = static_cast<uint16_t>(type); }
    int GetStatus() const { return info.status; }
    void SetStatus(Status status) { info.status = status; }
    bool IsResident() const { return info.status == kResident; }
    bool CanResend() const { return !IsResident() && !faceName.IsEmpty(); }
    // Set on a record that only stands in for an optional font while its storage is edited.
    bool IsOptionalFont() const { return optionalFont; }
    void SetOptionalFont(bool optional) { optionalFont = optional; }

    const OString& GetFaceName() const { return faceName; }
    void SetFaceName(const OString& name) { faceName = name; }
    // The face name until a download has found the full one.
    OString GetFullName() const { return info.fullName[0] ? OString(info.fullName) : faceName; }
    void SetFullName(const OString& name);
    int GetWeight() const { return info.weight; }
    void SetWeight(int weight) { info.weight = static_cast<uint16_t>(weight); }
    bool IsItalic() const { return info.italic != 0; }
    void SetItalic(bool italic) { info.italic = italic; }
    uint8_t GetCharSet() const { return info.charSet; }
    void SetCharSet(uint8_t charSet) { info.charSet = charSet; }
    const OString& GetCharSetName() const { return charSetName; }
    void SetCharSetName(const OString& name) { charSetName = name; }
    int GetPointSize() const { return info.pointSize; }
    void SetPointSize(int tenths) { info.pointSize = static_cast<uint16_t>(tenths); }
    uint32_t GetScaleFactor() const { return info.scaleFactor; }
    void SetScaleFactor(uint32_t factor) { info.scaleFactor = factor; }
    const EncodingTable& GetEncodingTable() const { return encodingTable; }
    void SetEncodingTable(const EncodingTable& table) { encodingTable = table; }
    void SetSelectedCharsMaxWidth(int width) { info.selectedMaximumWidth = static_cast<uint16_t>(width); }
    uint32_t GetMemoryUsed() const { return info.memoryUsed; }

    long GetLocation() const { return static_cast<long>(info.location); }
    void SetLocation(long location) { info.location = location; }
    OString GetFileID() const { return info.fileID; }
    void SetFileID(const OString& id);
    OString GetFileName() const { return info.fileName; }
    void SetFileName(const OString& name);
    OString GetFilePath() const { return info.filePath; }
    void SetFilePath(const OString& path);

    // The types, statuses, weights and sizes that the download page gives a font; empty when they are all met.
    OString Fault() const override;
    // A size in tenths of a point, as the download page takes it.
    static constexpr int kSmallestPointSize = 20;
    static constexpr int kLargestPointSize = 3600;

private:
    void Exchange(KdsFields& fields) override;

    UTDownloadedFontInfo info;
    OString faceName;
    OString charSetName;
    EncodingTable encodingTable;
    bool optionalFont = false;
};

class CORE_API DownloadedFontManager : public FontList<DownloadedFont> {
public:
    void Load(const PrinterModel* model);
    // What another writer changed meanwhile that this list changed too is kept and told.
    KdsConflicts Save(const PrinterModel* model) const;
    int ExportDownloadedFont(OFile& file, const PrinterModel* model) const;
    int ImportDownloadedFont(OFile& file, const PrinterModel* model, KdsRefusals* refusals = nullptr);
    // Lists the fonts that the factory put into the printer, and returns how many.
    int LoadPreDownloadedPrinterFonts(const PrinterModel* model);

    bool IsReservedFileID(const OString& id) const;
    bool IsReservedFileName(const OString& name) const;
};
