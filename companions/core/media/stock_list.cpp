#include "core/media/stock_list.h"

#include "core/base/ofile.h"
#include "core/printer/devmode.h"
#include "core/printer/kds.h"
#include "core/printer/kds_record.h"
#include "core/printer/printer_model.h"
#include "core/registry/registry_read_scope.h"

#include <bitset>
#include <unordered_map>

namespace {

using IdSet = std::bitset<Stock::kLastId + 1>;

OString StoragePath(StockList::typeStock type, bool user) {
    if (type == StockList::kShared)
        return user ? "USERSTOCK:List" : "Stock:List";
    return user ? "USERPAPERSIZES:List" : "PAPERSIZES:List";
}

Stock MakeStock(const PrinterModel& model, const OString& name, short id, long width, long height) {
    Stock stock;
    stock.SetName(name);
    stock.SetID(id);
    stock.SetWidth(width);
    stock.SetHeight(height);
    stock.SetXResolution(model.GetXResolution());
    stock.SetYResolution(model.GetYResolution());
    stock.SetLabelStockType(model.Number("StockKind"));
    stock.SetType(stock.isSheetType() ? Stock::kSheetType : Stock::kRollType);
    stock.SetLeftMargin(model.GetDefaultSideMargin().Microns());
    stock.SetRightMargin(stock.GetLeftMargin());
    return stock;
}

Stock MakeUserStock(const PrinterModel& model) {
    Stock stock = MakeStock(model, "USER", Stock::kUserDefinedId, model.GetDefaultPaperWidth().Microns(),
                            model.GetDefaultPaperLength().Microns());
    stock.set_user(true);
    return stock;
}

// The description lists a stock as "name = width, height" in its [Stocks] section.
std::vector<Stock> PredefinedStocks(const PrinterModel& model) {
    std::vector<Stock> stocks;
    for (const OString& name : model.FactsIn("Stocks")) {
        const OStringArray size = model.List("Stocks." + name);
        Measurement width, height;
        if (size.GetCount() != 2 || !width.SetText(size[0]) || !height.SetText(size[1]) ||
            name.GetLength() > Stock::kLongestName)
            continue;
        stocks.push_back(MakeStock(model, name, Stock::kFirstId + stocks.size(), width.Microns(), height.Microns()));
        stocks.back().set_fixed(model.Flag("HasFixedStocks"));
    }
    return stocks;
}

std::vector<Stock> ParseStocks(const std::vector<KdsSection>& sections, const PrinterModel& model) {
    std::vector<Stock> stocks;
    for (const KdsSection& section : sections) {
        if (!KDS_CanImport(section.GetHead(), model.GetModelName(), model.GetPrefix()))
            continue;
        if (auto stock = Stock::FromSection(section))
            stocks.push_back(std::move(*stock));
    }
    return stocks;
}

bool HasPaperSize(const DEVMODEW& devMode) {
    return (devMode.dmFields & DM_PAPERWIDTH) && (devMode.dmFields & DM_PAPERLENGTH) && devMode.dmPaperWidth > 0 &&
           devMode.dmPaperLength > 0;
}

// A length that the DEVMODE's coarser unit can't tell from the stock's stays as it is.
void TakeSize(Stock& stock, const DEVMODEW& devMode) {
    const long physicalWidth = stock.GetPhysicalSize().cx;
    const long margins = physicalWidth - stock.GetWidth();
    if (physicalWidth / kMicronsPerPaperUnit != devMode.dmPaperWidth)
        stock.SetWidth(std::max(devMode.dmPaperWidth * kMicronsPerPaperUnit - margins, kMicronsPerPaperUnit));
    if (stock.GetHeight() / kMicronsPerPaperUnit != devMode.dmPaperLength)
        stock.SetHeight(devMode.dmPaperLength * kMicronsPerPaperUnit);
}

template <typename Predicate>
Stock* FindIf(const StockList& stocks, Predicate matches) {
    const auto found = std::ranges::find_if(stocks, matches);
    return found == stocks.end() ? nullptr : *found;
}

IdSet UsedIds(const StockList& stocks) {
    IdSet ids;
    for (const Stock* stock : stocks)
        ids.set(std::max<short>(stock->GetID(), 0));
    return ids;
}

IdSet IdsOf(const std::vector<KdsSection>& sections) {
    IdSet ids;
    for (const KdsSection& section : sections) {
        if (const long id = section.FindNumber("ID").value_or(0); id > 0 && id <= Stock::kLastId)
            ids.set(id);
    }
    return ids;
}

short FirstFreeId(const IdSet& used, int from = Stock::kFirstId) {
    while (from <= Stock::kLastId && used[from])
        ++from;
    return from <= Stock::kLastId ? from : -1;
}

OString NameKey(const Stock& stock) {
    return OString(stock.GetName()).MakeLower();
}

// Whether the model offers a stock of that size, which otherwise no list shows.
bool Fits(const Stock& stock, const PrinterModel& model) {
    if (stock.is_user())
        return model.OffersUserDefinedStock();
    return stock.GetWidth() >= model.GetPaperWidthMin().Microns() &&
           stock.GetWidth() <= model.GetPaperWidthMax().Microns() &&
           stock.GetHeight() >= model.GetPaperLengthMin().Microns() &&
           stock.GetHeight() <= model.GetPaperLengthMax().Microns();
}

// Why a file's stock would be one that no list shows, or that no printer of the model can take; empty when neither.
OString WhyNotOffered(const Stock& stock, const PrinterModel& model) {
    if (stock.is_user() && !Fits(stock, model))
        return "the " + model.GetModelName() + " offers no user-defined stock";
    const long widest = model.GetPaperWidthMax().Microns();
    if (!Fits(stock, model))
        return OString("its size ") << stock.GetWidth() << " x " << stock.GetHeight() << " is outside the "
                                    << model.GetPaperWidthMin().Microns() << " to " << widest << " x "
                                    << model.GetPaperLengthMin().Microns() << " to "
                                    << model.GetPaperLengthMax().Microns() << " microns that the "
                                    << model.GetModelName() << " takes";
    if (!stock.is_user() && stock.GetPhysicalSize().cx > widest)
        return OString("its width with its margins, ") << stock.GetPhysicalSize().cx << ", is more than the " << widest
                                                       << " microns that the " << model.GetModelName() << " takes";
    return {};
}

// The stocks of a file. A stock with a field that is wrong is refused alone, and the others come in; a file whose
// sections can't be told apart, or that names a stock twice, changes no stock, since which one it meant is unknown.
std::optional<std::vector<Stock>> ReadStocks(OFile& file, const PrinterModel& model, KdsRefusals& refusals) {
    const OStringArray fields = Stock::FieldNames();
    KdsRefusals damaged;
    std::vector<Stock> stocks;
    std::unordered_map<OString, bool> names;
    for (const KdsSection& section : KDS_Read(file, Stock::kSectionTag, &damaged)) {
        OString fault;
        if (const OString why = KDS_WhyNotImport(section.GetHead(), model); !why.IsEmpty()) {
            refusals.push_back({section.Describe(), why});
        } else if (fault = section.DescribeUnreadable(); !fault.IsEmpty()) {
            refusals.push_back({section.Describe(), fault});
        } else if (auto stock = Stock::FromSection(section, fault, true); !stock) {
            refusals.push_back({section.Describe(), fault});
        } else if (fault = KDS_FieldFault(section, fields); !fault.IsEmpty()) {
            refusals.push_back({section.Describe(), fault});
        } else if (fault = WhyNotOffered(*stock, model); !fault.IsEmpty()) {
            refusals.push_back({section.Describe(), fault});
        } else if (std::exchange(names[NameKey(*stock)], true)) {
            damaged.push_back({section.Describe(), "the file holds more than one stock of this name"});
        } else {
            stocks.push_back(std::move(*stock));
        }
    }
    for (KdsRefusal& refusal : damaged)
        refusals.push_back({std::move(refusal.section), refusal.reason + "; no stock changed"});
    return damaged.empty() ? std::optional(std::move(stocks)) : std::nullopt;
}

}  // namespace

StockList::StockList(const PrinterModel* model)
    : model(model), type(model && model->SharesPageSizes() ? kShared : kPrinterSpecific) {}

StockList& StockList::operator=(const StockList& other) {
    if (this == &other)
        return *this;
    Initialize(other.model, other.type);
    loadedKinds = other.loadedKinds;
    std::ranges::copy(other.baselines, baselines);
    DeleteAll();
    for (const Stock* stock : other)
        AddTail(new Stock(*stock));
    return *this;
}

void StockList::Initialize(const PrinterModel* printerModel, typeStock listType) {
    model = printerModel;
    type = listType;
}

namespace {

// What a list loaded, as a read scope keeps it.
struct LoadedStocks {
    std::shared_ptr<const std::vector<Stock>> stocks;
    KdsBaseline baselines[2];
};

std::vector<KdsSection> SectionsOf(const std::vector<Stock>& stocks, bool user) {
    std::vector<KdsSection> sections;
    for (const Stock& stock : stocks) {
        if (stock.is_user() == user)
            sections.push_back(stock.ToSection());
    }
    return sections;
}

}  // namespace

void StockList::Load(unsigned long kinds) {
    DeleteAll();
    loadedKinds = kinds;
    if (!model)
        return;
    // Setting up a printer's settings asks for its stocks several times, which then read the same values.
    const std::wstring name =
        (OString("Stocks\\") << model->GetRegistry().GetPrinterName() << "\\" << model->GetModelName() << "\\"
                             << model->GetOEM() << "\\" << static_cast<long>(type) << "\\" << static_cast<long>(kinds))
            .c_str();
    if (const auto kept = RegistryReadScope::FindMade<LoadedStocks>(name)) {
        for (const Stock& stock : *kept->stocks)
            AddTail(new Stock(stock));
        std::ranges::copy(kept->baselines, baselines);
        return;
    }
    const auto stored = [&](bool user) {
        return KDS_LoadItems(model->GetRegistry(), StoragePath(type, user), Stock::kSectionTag);
    };
    const Stock user = MakeUserStock(*model);
    AddTail(new Stock(user));
    // What the list read of each kind: its sections, or else the stocks that an absent list means.
    std::shared_ptr<const std::vector<KdsSection>> read[2];
    std::shared_ptr<const std::vector<Stock>> meant[2] = {std::make_shared<const std::vector<Stock>>(),
                                                          std::make_shared<const std::vector<Stock>>(1, user)};
    if (auto sections = kinds & kUserStocks ? stored(true) : std::nullopt) {
        Merge(ParseStocks(*sections, *model), false);
        read[true] = std::make_shared<const std::vector<KdsSection>>(std::move(*sections));
    }
    if (kinds & kGlobalStocks) {
        auto sections = stored(false);
        std::vector<Stock> stocks = sections ? ParseStocks(*sections, *model) : PredefinedStocks(*model);
        if (sections)
            read[false] = std::make_shared<const std::vector<KdsSection>>(std::move(*sections));
        else
            meant[false] = std::make_shared<const std::vector<Stock>>(stocks);
        Merge(std::move(stocks), false);
    }
    auto loaded = std::make_shared<LoadedStocks>();
    auto stocks = std::make_shared<std::vector<Stock>>();
    for (const Stock* stock : *this)
        stocks->push_back(*stock);
    loaded->stocks = stocks;
    for (const bool user : {false, true}) {
        baselines[user].Reset(
            KdsStoredList{StoragePath(type, user), {Stock::kSectionTag}},
            [read = read[user], meant = meant[user], user] { return read ? *read : SectionsOf(*meant, user); },
            [stocks = loaded->stocks, user] { return SectionsOf(*stocks, user); });
    }
    std::ranges::copy(baselines, loaded->baselines);
    RegistryReadScope::KeepMade<LoadedStocks>(name, std::move(loaded));
}

std::vector<KdsSection> StockList::Sections(bool user) const {
    std::vector<KdsSection> sections;
    for (const Stock* stock : *this) {
        if (stock->is_user() == user)
            sections.push_back(stock->ToSection());
    }
    return sections;
}

KdsStoredList StockList::StoredList(bool user) const {
    KdsStoredList list{StoragePath(type, user), {Stock::kSectionTag}, {}};
    if (!model)
        return list;
    if (user)
        list.whenAbsent.push_back(MakeUserStock(*model).ToSection());
    for (const Stock& stock : user ? std::vector<Stock>() : PredefinedStocks(*model))
        list.whenAbsent.push_back(stock.ToSection());
    return list;
}

KdsConflicts StockList::Save() {
    KdsConflicts conflicts;
    if (!model)
        return conflicts;
    for (const bool user : {false, true}) {
        if (!(loadedKinds & (user ? kUserStocks : kGlobalStocks)))
            continue;
        // The numbers of the stored stocks, read once, and those of this list too.
        std::optional<IdSet> storedIds;
        IdSet used;
        const auto renumber = [&](const KdsSection& added, const std::vector<KdsSection>& stored) {
            if (!storedIds) {
                storedIds = IdsOf(stored);
                used = *storedIds | UsedIds(*this);
            }
            KdsSection section = Renumbered(added, *storedIds, used);
            const long id = section.FindNumber("ID").value_or(0);
            if (id > 0 && id <= Stock::kLastId) {
                storedIds->set(id);
                used.set(id);
            }
            return section;
        };
        KdsConflicts found = baselines[user].Merge(model->GetRegistry(), StoredList(user), Sections(user), renumber);
        std::ranges::move(found, std::back_inserter(conflicts));
    }
    return conflicts;
}

void StockList::KeepOwnChanges() {
    for (KdsBaseline& baseline : baselines)
        baseline.KeepOwnChanges();
}

// Documents know a stock by its number, so a new one gives way to one that another writer stored meanwhile.
KdsSection StockList::Renumbered(const KdsSection& added, const IdSet& stored, const IdSet& used) {
    const long id = added.FindNumber("ID").value_or(0);
    if (id <= 0 || id > Stock::kLastId || !stored[id])
        return added;
    Stock* stock = Find(added.Find("Name").value_or(OString()));
    const short free = FirstFreeId(used);
    if (!stock || stock->is_user() || free < 0)
        return added;
    stock->SetID(free);
    return stock->ToSection();
}

bool StockList::LoadInitialPrinterSpecificStocks() {
    return model && Merge(PredefinedStocks(*model), true) > 0;
}

int StockList::Merge(std::vector<Stock> stocks, bool keepExisting, KdsRefusals* refusals) {
    std::unordered_map<OString, Stock*> byName;
    for (Stock* stock : *this)
        byName[NameKey(*stock)] = stock;
    IdSet used = UsedIds(*this);
    short freeId = Stock::kFirstId;

    int merged = 0;
    for (Stock& stock : stocks) {
        Stock* existing = stock.is_user() ? Find(Stock::kUserDefinedId) : byName[NameKey(stock)];
        if (existing && !keepExisting && existing->is_user() != stock.is_user() && refusals)
            refusals->push_back({stock.ToSection().Describe(), "it is named as the user-defined stock \"" +
                                                                   existing->GetName() +
                                                                   "\", which only a stock with User=1 replaces"});
        if (existing && (keepExisting || existing->is_user() != stock.is_user()))
            continue;
        // Documents know a stock by its id, so one that is taken stays with its owner. A stock of a file that gave it
        // no number keeps the one of its name, or takes a free one.
        if (stock.GetID() == 0 || used[stock.GetID()]) {
            if (!existing && freeId >= 0)
                freeId = FirstFreeId(used, freeId);
            if (!existing && freeId < 0) {
                if (refusals)
                    refusals->push_back(
                        {stock.ToSection().Describe(), "its stock number is in use and no other is free"});
                continue;
            }
            stock.SetID(existing ? existing->GetID() : freeId);
        }
        used.set(stock.GetID());
        if (existing)
            *existing = stock;
        else
            AddTail(byName[NameKey(stock)] = new Stock(stock));
        ++merged;
    }
    return merged;
}

void StockList::GetValidStocks(OTypedArray<Stock*>& stocks) const {
    stocks.RemoveAll();
    if (!model)
        return;
    for (Stock* stock : *this) {
        if (Fits(*stock, *model))
            stocks.Add(stock);
    }
}

Stock* StockList::Find(short id) const {
    return FindIf(*this, [&](const Stock* stock) { return stock->GetID() == id; });
}

Stock* StockList::FindCRC32(unsigned long crc) const {
    return FindIf(*this, [&](const Stock* stock) { return stock->GetCRC32(0) == crc; });
}

Stock* StockList::FindAndCalculate(const DEVMODEW* devMode) {
    if (!devMode || devMode->dmSize < offsetof(DEVMODEW, dmLogPixels))
        return nullptr;
    Stock* stock = devMode->dmFields & DM_PAPERSIZE ? Find(devMode->dmPaperSize) : nullptr;
    if (!stock && (devMode->dmFields & DM_FORMNAME))
        stock = Find(OString(std::wstring_view(devMode->dmFormName, wcsnlen(devMode->dmFormName, CCHFORMNAME))));
    if (!HasPaperSize(*devMode))
        return stock;
    if (stock && stock->is_user())
        TakeSize(*stock, *devMode);
    return stock ? stock : FindIf(*this, [&](const Stock* candidate) {
        return candidate->GetPhysicalSize().cx / kMicronsPerPaperUnit == devMode->dmPaperWidth &&
               candidate->GetHeight() / kMicronsPerPaperUnit == devMode->dmPaperLength;
    });
}

bool StockList::IsStockIdInUse(int id) const {
    return FindIf(*this, [&](const Stock* stock) { return stock->GetID() == id; }) != nullptr;
}

short StockList::GetNextAvailableStockID() const {
    return FirstFreeId(UsedIds(*this));
}

bool StockList::AddStock(Stock* stock) {
    return stock && stock->IsSound() && !IsStockIdInUse(stock->GetID()) && AddTail_UniqueName(stock, true);
}

int StockList::Export(OFile& file) const {
    // A stock that the printer's settings hide (the user-defined one, when they disable it; one outside the paper that
    // they restate) is left out: the import of the file, which takes those settings first, would refuse it.
    int exported = 0;
    for (const Stock* stock : *this) {
        if (model && !WhyNotOffered(*stock, *model).IsEmpty())
            continue;
        KdsSection section = stock->ToSection();
        if (model)
            section.AddAttribute("model", model->GetModelName());
        KDS_Write(file, section);
        ++exported;
    }
    return exported;
}

int StockList::Import(OFile& file, const PrinterModel* printerModel, bool keepExisting, KdsRefusals* refusals) {
    if (!printerModel)
        return 0;
    KdsRefusals refused;
    const auto stocks = ReadStocks(file, *printerModel, refused);
    if (refusals)
        refusals->insert(refusals->end(), refused.begin(), refused.end());
    return stocks ? Merge(*stocks, keepExisting, refusals) : 0;
}

// A stock file is the line "KFM1" and then stock sections.
int StockList::ImportKFM1(OFile& file, KdsRefusals* refusals) {
    return Import(file, model, false, refusals);
}

Stock StockList::GetDefaultStock(const PrinterModel& model) {
    StockList stocks(&model);
    stocks.Load();
    const Stock* predefined = stocks.Find(model.GetDefaultPredefinedStock());
    return *(predefined ? predefined : stocks.Find(Stock::kUserDefinedId));
}
