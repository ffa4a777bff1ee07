#include "core/fonts/alias_font.h"
#include "family/emulator/emulated_printer.h"
#include "fonts/code_page_table.h"
#include "fonts/device_fonts.h"
#include "fonts/true_type_downloader.h"
#include "support/sample_ui.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

DownloadedFont Arial(FontType type, std::wstring_view characters = {}) {
    DownloadedFont font;
    font.SetType(type);
    font.SetFaceName(L"Arial");
    EncodingTable table;
    table.SetSize(kEncodingTableSize);
    for (const wchar_t character : characters)
        table[character] = character;
    font.SetEncodingTable(table);
    return font;
}

struct SentGlyph {
    explicit SentGlyph(const ByteVector& packet)
        : header(ByteReader(packet).Read<UTDownloadBitmapChar>()), bits(packet.begin() + sizeof header, packet.end()) {}
    bool Ink(int row, int column) const { return bits.at(row * header.bytesPerRow + column / 8) & 0x80 >> column % 8; }

    UTDownloadBitmapChar header;
    ByteVector bits;
};

// A driver that refuses escapes after the first few.
struct FailingUI : SampleUI {
    struct Channel : SpoolerInterface_UI {
        using SpoolerInterface_UI::SpoolerInterface_UI;
        int Escape(int escape, int inputSize, const void* input, int outputSize, void* output) override {
            return ++escapes > 2 ? 0 : SpoolerInterface_UI::Escape(escape, inputSize, input, outputSize, output);
        }
        bool EndJob() override { return ++jobsEnded, SpoolerInterface_UI::EndJob(); }
        int escapes = 0, jobsEnded = 0;
    };
    void InitEx() override {
        SampleUI::InitEx();
        printerStream = &failingStream;
    }
    ~FailingUI() override { printerStream = nullptr; }

    Channel failing{this};
    prtstream failingStream{failing};
};

class Downloader : public SampleUITest {
protected:
    std::vector<int> Commands() const {
        std::vector<int> commands;
        for (const ByteVector& record : machine.Escapes(kEscapeFontHeader))
            commands.push_back(ByteReader(record).U16());
        return commands;
    }

    EmulatedPrinter machine{printer.Name()};
};

}  // namespace

TEST_F(Downloader, ChunksRejoinToTheFontFile) {
    DownloadedFont font = Arial(kScalableFont);
    ASSERT_EQ(TrueTypeDownloader(&UI()).Download(font), TrueTypeDownloader::kSent);

    ByteWriter sent;
    for (const ByteVector& chunk : machine.Escapes(kEscapeFontData)) {
        ByteReader reader(chunk);
        const size_t length = reader.U16();
        EXPECT_TRUE(length <= 16384 && length == reader.Remaining());
        sent.Bytes(reader.Bytes(length));
    }
    const LOGFONTW logFont = MakeLogFont(L"Arial", {}, ANSI_CHARSET);
    const UniqueFont arial(CreateFontIndirectW(&logFont));
    const WindowDC screen;
    const ScopedSelect selected(screen.get(), arial.get());
    ByteVector file(GetFontData(screen.get(), 0, 0, nullptr, 0));
    GetFontData(screen.get(), 0, 0, file.data(), file.size());
    EXPECT_TRUE(sent.Data() == file);
    EXPECT_EQ(font.GetMemoryUsed(), file.size());
    EXPECT_THAT(Commands(), ElementsAre(1, 5, 4));
    EXPECT_EQ(machine.Jobs(), OStringArray{font.GetFullName()});
}

TEST_F(Downloader, RotatedGlyphIsTheUprightOneTurned) {
    DownloadedFont font = Arial(kBitmapFont, L"F");
    ASSERT_EQ(TrueTypeDownloader(&UI()).Download(font), TrueTypeDownloader::kSent);
    EXPECT_THAT(Commands(), ElementsAre(2, 6, 4, 2, 6, 4));
    EXPECT_EQ(font.GetInfo().characterHeight, MulDiv(12, UI().GetPrinterStream()->GetYResolution(), 72));

    const auto packets = machine.Escapes(kEscapeBitmapCharacter);
    ASSERT_EQ(packets.size(), 2u);
    const SentGlyph upright(packets[0]), turned(packets[1]);
    ASSERT_EQ(turned.header.rows, upright.header.advance);
    int ink = 0;
    for (int y = 0; y < upright.header.rows; ++y) {
        for (int x = 0; x < upright.header.advance; ++x) {
            ASSERT_EQ(upright.Ink(y, x), turned.Ink(x, upright.header.rows - 1 - y));
            ink += upright.Ink(y, x);
        }
    }
    EXPECT_TRUE(ink > 0 && ink < upright.header.rows * upright.header.advance / 2) << ink;
    EXPECT_EQ(font.GetMemoryUsed(), upright.bits.size() + turned.bits.size());
}

TEST_F(Downloader, RefusedFontStartsNoJob) {
    printer.SetFact(L"MaxBitmapFontHeight", L"100");
    for (const auto& [tenths, result] :
         {std::pair{3600, TrueTypeDownloader::kGlyphTooLarge}, {480, TrueTypeDownloader::kTooTall}}) {
        DownloadedFont font = Arial(kBitmapFont, L"W");
        font.SetPointSize(tenths);
        EXPECT_EQ(TrueTypeDownloader(&UI()).Download(font), result);
    }
    EXPECT_TRUE(machine.Jobs().IsEmpty());
}

TEST_F(Downloader, FailureInMidJobEndsItAndKeepsTheTable) {
    for (DownloadedFont font : {Arial(kScalableFont), Arial(kBitmapFont, L"ABC")}) {
        const auto ui = MakeUI<FailingUI>(printer);
        const EncodingTable before = font.GetEncodingTable();
        EXPECT_EQ(TrueTypeDownloader(ui.get()).Download(font), TrueTypeDownloader::kNotSent);
        EXPECT_EQ(ui->failing.escapes, 3);
        EXPECT_EQ(ui->failing.jobsEnded, 1);
        EXPECT_EQ(font.GetEncodingTable(), before);
    }
}

TEST_F(Downloader, LongDataIsSplitAndAnOversizedGlyphRefused) {
    const ByteVector data(70000, 1);
    EXPECT_TRUE(UI().DownloadFontData(data.data(), data.size()));
    EXPECT_THAT(machine.Escapes(kEscapeFontData),
                ElementsAre(testing::SizeIs(65535), testing::SizeIs(70000 - 65533 + 2)));
    EXPECT_FALSE(UI().DownloadBitmapData({.bitsSize = 65520}));
}

TEST_F(Downloader, StorageTakesFreeNamesAndIds) {
    DownloadedFontManager fonts;
    const auto next = [&] {
        DownloadedFont font = Arial(kBitmapFont);
        font.SetWeight(FW_BOLD);
        font.SetItalic(true);
        TrueTypeDownloader(&UI()).AssignStorage(fonts, font);
        return fonts.Add(font.Clone());
    };
    EXPECT_EQ(next()->GetFileName(), L"ARIA12BI");
    EXPECT_EQ(next()->GetFilePath(), L"R:ARI12BI2.FNT");
    EXPECT_EQ(next()->GetFileID(), L"3");
    while (fonts.GetCount() < 79)
        next();
    EXPECT_THROW(next(), NoAvailableIDException);
}

TEST_F(Downloader, IdCycleThatSkipsItsStartEnds) {
    struct CyclingUI : SampleUI {
        void FontDownload_GetNextID(FontDownloadValidateParameters& next) override {
            next.FileID = next.FileID == L"2" ? L"3" : next.FileID.IsEmpty() ? L"1" : L"2";
        }
    };
    DownloadedFontManager fonts;
    for (const wchar_t* id : {L"1", L"2", L"3"})
        fonts.Add(std::make_unique<DownloadedFont>())->SetFileID(id);
    DownloadedFont font = Arial(kScalableFont);
    EXPECT_THROW(TrueTypeDownloader(MakeUI<CyclingUI>(printer).get()).AssignStorage(fonts, font),
                 NoAvailableIDException);
}

using DeviceFonts = SampleUITest;

TEST_F(DeviceFonts, EnumeratorFiltersAndCaches) {
    FontEnumerator fonts(printer.Name(), FontEnumerator::kDeviceOnly | FontEnumerator::kScalableOnly);
    EXPECT_THAT(fonts.GetTypefaceNames(),
                ElementsAre("Corvane Sans", "Corvane Sans Condensed", "Corvane Serif", "Corvane Serif Condensed"));
    EXPECT_EQ(fonts.GetTypefaceFonts(L"Corvane Sans")[0], fonts.GetTypefaceFonts(L"Corvane Sans")[0]);

    fonts.SetPrinterName({});
    EXPECT_EQ(fonts.GetTypefaceNames().GetCount(), 4);
    fonts.SetKindFilter(FontEnumerator::kTrueTypeOnly);
    EXPECT_TRUE(fonts.GetTypefaceNames().Contains(L"Arial"));
    EXPECT_TRUE(fonts.FindFont(L"Arial", {FW_BOLD, true}));
    fonts.SetDirectionFilter(0);
    EXPECT_TRUE(fonts.GetTypefaceNames().IsEmpty());
}

TEST_F(DeviceFonts, BestFontIsTheUnstretchedOneOfTheSameLook) {
    FontEnumerator printerFonts(printer.Name(), FontEnumerator::kDeviceOnly), screenFonts;
    EXPECT_EQ(FindBestPrinterFont(printerFonts, screenFonts.GetTypefaceFonts(L"Arial")), L"Corvane Sans");
    EXPECT_EQ(FindBestPrinterFont(printerFonts, screenFonts.GetTypefaceFonts(L"Courier New")), L"Corvane Mono");

    const auto scaleIn = [&](const wchar_t* target) {
        AliasFont font;
        font.SourceName = L"Corvane Sans";
        font.TargetName = target;
        CalculateAliasFontScale(printer.Name(), font);
        return font.ScaleX;
    };
    EXPECT_NEAR(scaleIn(L"Corvane Sans Condensed"), 4.0 / 3, 0.01);
    printer.SetFact(L"Metrics/Corvane Serif.AverageWidth", L"0");
    EXPECT_EQ(scaleIn(L"Corvane Serif"), 1);
}

TEST(DeviceAnswers, ThoseThatPointOutsideThemselvesCountAsNone) {
    const auto encoding = [](int descriptionOffset, int tableOffset) {
        return DeviceEncodingInfo::Parse(
            ByteWriter().U16(0).U16(descriptionOffset).U16(tableOffset).CString("Text").Zeros(511).Data());
    };
    EXPECT_EQ(encoding(6, 10)->description, L"Text");
    EXPECT_FALSE(encoding(6, 11));
    EXPECT_FALSE(encoding(522, 0));
    EXPECT_FALSE(DeviceFontProperties::Parse(ByteVector(19)));
}
