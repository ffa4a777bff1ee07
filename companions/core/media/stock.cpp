#include "core/media/stock.h"

#include "core/base/crc32.h"
#include "core/printer/kds.h"

#include <cstdlib>

namespace {

// Far beyond any printer, and small enough for sums of lengths not to overflow.
constexpr long kLargestNumber = 100'000'000;

}  // namespace

template <typename Self, typename Visitor>
void Stock::ForEachNumber(Self& self, Visitor visit) {
    visit("ID", self.id);
    visit("Type", self.type);
    visit("Kind", self.labelStockType);
    visit("Width", self.width);
    visit("Height", self.height);
    visit("LeftMargin", self.leftMargin);
    visit("RightMargin", self.rightMargin);
    visit("TopMargin", self.topMargin);
    visit("BottomMargin", self.bottomMargin);
    visit("StockTopMargin", self.stockTopMargin);
    visit("StockBottomMargin", self.stockBottomMargin);
    visit("XResolution", self.xResolution);
    visit("YResolution", self.yResolution);
    visit("RasterYDotCount", self.rasterYDotCount);
    visit("User", self.user);
    visit("Fixed", self.fixed);
}

OSize Stock::GetPhysicalSize() const {
    if (isSheetType())
        return {width, height};
    return {leftMargin + width + rightMargin, topMargin + height + bottomMargin};
}

unsigned long Stock::GetCRC32(unsigned long seed) const {
    CRC32_Calculator crc(seed);
    ForEachNumber(*this, [&](const char*, auto number) { crc.Add(number); });
    return crc.Add(GetName(), presetName).GetValue();
}

KdsSection Stock::ToSection() const {
    KdsSection section(kSectionTag);
    section.Add("Name", GetName());
    ForEachNumber(*this, [&](const char* key, auto number) {
        if (number)
            section.AddNumber(key, number);
    });
    if (has_preset())
        section.Add("Preset", presetName);
    return section;
}

std::optional<Stock> Stock::FromSection(const KdsSection& section) {
    Stock stock;
    stock.SetName(section.Find("Name").value_or(OString()));
    stock.presetName = section.Find("Preset").value_or(OString());
    bool whole = true;
    ForEachNumber(stock, [&]<typename Number>(const char* key, Number& number) {
        if (!section.Find(key))
            return;
        const long value = section.FindNumber(key).value_or(kLargestNumber);
        number = static_cast<Number>(value);
        whole = whole && number == value && std::llabs(value) < kLargestNumber;
    });
    return whole && stock.IsSound() ? std::optional(stock) : std::nullopt;
}

bool Stock::IsSound() const {
    return !GetName().IsEmpty() && GetName().GetLength() <= kLongestName && id > 0 && width > 0 && height > 0 &&
           user == (id == kUserDefinedId);
}
