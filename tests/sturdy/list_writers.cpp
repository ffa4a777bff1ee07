/*
 * Sets several processes to change the same printer's stocks, presets and aliases at once, then
 * checks that each save either stored its change or told a conflict. A ListWriter passes its task
 * to a child process through environment variables, and the child runs the disabled test at the
 * end. The child journals each load and save with a turn number taken under the printer's lock.
 * ListLedger::Replay merges the journals by turn and works out what should be stored, carrying
 * that on from call to call. ShownMarks and ServerMarks read the same items back, from a new UI
 * object and from the registry lists, in a form that can be compared with the ledger.
 */
#include "sturdy/list_writers.h"

#include "comm/policy/network_policy.h"
#include "core/base/byte_reader.h"
#include "core/base/locks.h"
#include "core/base/ofile.h"
#include "core/fonts/alias_font.h"
#include "core/media/preset.h"
#include "core/printer/kds_merge.h"
#include "core/printer/kds_sections.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_model.h"
#include "family/ui/sample_ui.h"
#include "sturdy/campaign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

// The constructor of ListWriter sets these five and the child's test reads them, so both sides
// have to agree on each one's meaning.
constexpr wchar_t kPrinterVariable[] = L"CORVANE_LIST_WRITER_PRINTER";
constexpr wchar_t kWriterVariable[] = L"CORVANE_LIST_WRITER";
constexpr wchar_t kSeedVariable[] = L"CORVANE_LIST_WRITER_SEED";
constexpr wchar_t kSavesVariable[] = L"CORVANE_LIST_WRITER_SAVES";
constexpr wchar_t kJournalVariable[] = L"CORVANE_LIST_WRITER_JOURNAL";
// A writer's own items go by its number modulo this, so that writers of later rounds change and delete what earlier
// ones stored; the writers of one round, never more than this, share none of them.
constexpr int kOwnSlots = 4;
// Where the writers count their turns at the printer's lock.
constexpr wchar_t kTurnsKey[] = L"Software\\Corvane Tests\\List Writers";
// Stands in a journal for an item that doesn't exist. The marks that SetMark gives are a number,
// "Mark n" or "Font n", so none of them can be taken for it.
constexpr const char* kAbsent = "-";

enum class Kind { kStock, kPreset, kAlias };

// One list entry that a writer may touch. Its value at a given time is its mark: a stock's width,
// a preset's description or an alias's target font, as text.
struct Item {
    Kind kind;
    OString name;

    OString Id() const {
        // The key of the item in journals, in the ledger and in the conflicts that a save tells.
        // It has to equal what KdsSection::Describe gives for the stored item, or ServerMarks
        // won't find it.
        return kds::Named(kind == Kind::kStock ? "stock" : kind == Kind::kPreset ? "preset" : "aliasfont", name);
    }
};

// A writer's own stocks, presets and aliases, then those that every writer changes.
std::vector<Item> ItemsOf(int writer) {
    // Writers 1 and 5 both get "Writer 1", as 5 % 4 is 1, so they may not run in the same round.
    const OString own = OString("Writer ") << static_cast<long>(writer % kOwnSlots);
    std::vector<Item> items;
    for (int i = 0; i < 3; ++i)
        items.push_back({Kind::kStock, own + " stock " << static_cast<long>(i)});
    for (int i = 0; i < 2; ++i) {
        items.push_back({Kind::kPreset, own + " preset " << static_cast<long>(i)});
        items.push_back({Kind::kAlias, own + " alias " << static_cast<long>(i)});
    }
    // Only these four can bring writers of one round into conflict, so the random picks have to
    // reach them often enough: they are 4 of the 11 items.
    for (const char* shared : {"Shared stock 0", "Shared stock 1"})
        items.push_back({Kind::kStock, shared});
    items.push_back({Kind::kPreset, "Shared preset"});
    items.push_back({Kind::kAlias, "Shared alias"});
    return items;
}

// Aliases are looked up by item name and not by source font, so a throwaway alias with just the
// source set is asked what its name would be.
OString AliasName(const OString& name) {
    AliasFont alias;
    alias.SourceName = name;
    return alias.GetItemName();
}

// The item's mark as the UI object's lists have it now, saved or not; nullopt if it isn't in them.
std::optional<OString> MarkIn(SampleUI& ui, const Item& item) {
    switch (item.kind) {
    case Kind::kStock:
        if (const Stock* stock = ui.GetStocks().Find(item.name))
            return OString::FromNumber(stock->GetWidth());
        return std::nullopt;
    case Kind::kPreset:
        if (const Preset* preset = ui.GetPresets().FindName(item.name))
            return preset->GetDescription();
        return std::nullopt;
    case Kind::kAlias: {
        const AliasFontManager& aliases = ui.GetAliasFontManager();
        const int index = aliases.FindItem(AliasName(item.name));
        return index < 0 ? std::nullopt : std::optional(aliases.GetAt(index)->TargetName);
    }
    }
    return std::nullopt;
}

// Adds, changes or deletes the item in the UI object's lists, as a page does.
void SetMark(SampleUI& ui, const Item& item, long number, bool remove) {
    // Within the widths that the sample model takes.
    const long width = 10'000 + number % 100'000;
    // A missing item is added, a present one changed or deleted. An ASSERT that fails in here
    // leaves only this function, and the caller goes on.
    switch (item.kind) {
    case Kind::kStock: {
        StockList& stocks = ui.GetStocks();
        Stock* stock = stocks.Find(item.name);
        if (remove) {
            delete stock;
        } else if (stock) {
            stock->SetWidth(width);
        } else {
            const Stock* model = stocks.Find(OString("4 x 4"));
            ASSERT_NE(model, nullptr);
            auto* added = new Stock(*model);
            added->SetName(item.name);
            added->SetID(stocks.GetNextAvailableStockID());
            added->SetWidth(width);
            ASSERT_TRUE(stocks.AddStock(added));
        }
        return;
    }
    case Kind::kPreset: {
        PresetList& presets = ui.GetPresets();
        Preset* preset = presets.FindName(item.name);
        const OString description = OString("Mark ") << number;
        if (remove) {
            delete preset;
        } else if (preset) {
            preset->SetDescription(description);
        } else {
            auto* added = new Preset(ui.GetPrtConfigDependencies());
            added->SetName(item.name);
            added->SetDevMode(ui.GetWorkingDevMode());
            added->SetDescription(description);
            presets.AddTail(added);
        }
        return;
    }
    case Kind::kAlias: {
        AliasFontManager& aliases = ui.GetAliasFontManager();
        const int index = aliases.FindItem(AliasName(item.name));
        if (remove) {
            // The index isn't checked here: the caller asks for a removal only if MarkIn has just
            // found the item.
            aliases.DeleteAt(index);
        } else if (index >= 0) {
            aliases.GetAt(index)->TargetName = OString("Font ") << number;
        } else {
            auto alias = std::make_unique<AliasFont>();
            alias->SourceName = item.name;
            alias->TargetName = OString("Font ") << number;
            aliases.Add(std::move(alias));
        }
        return;
    }
    }
}

OString Variable(const wchar_t* name) {
    wchar_t text[1024] = {};
    const DWORD length = GetEnvironmentVariableW(name, text, std::size(text));
    // An unset variable gives 0. One that doesn't fit gives the size it would need, which is more
    // than the buffer holds, so both come out as an empty string.
    return length > 0 && length < std::size(text) ? OString(text) : OString();
}

// The next turn at the printer's lock, which the caller holds.
long NextTurn(const OString& printerName) {
    // Stays 0 if the printer has no count yet, so the first turn is 1. Reading and writing back
    // are two steps, and without the lock two writers could get the same turn.
    DWORD turn = 0, size = sizeof(turn);
    RegGetValueW(HKEY_CURRENT_USER, kTurnsKey, printerName, RRF_RT_REG_DWORD, nullptr, &turn, &size);
    ++turn;
    EXPECT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kTurnsKey, printerName, REG_DWORD, &turn, sizeof(turn)),
              ERROR_SUCCESS);
    return static_cast<long>(turn);
}

// Gives "item, tab, mark" for a load, with a further tab and the outcome for a save. ReadJournal
// splits at the tabs, so neither names nor marks may contain one.
std::string Line(const OString& item, const std::optional<OString>& mark, const char* outcome = nullptr) {
    std::string line = item.ToUTF8() + "\t" + (mark ? mark->ToUTF8() : kAbsent);
    return (outcome ? line + "\t" + outcome : line) + "\n";
}

// The journal of one writer: a load or a save, in its turn, and the items it read or changed.
struct Entry {
    std::string item;
    std::optional<std::string> mark;
    std::string outcome;
};
// A load or a save by one writer. The number places it among the turns of all writers at that
// printer.
struct Turn {
    long number = 0;
    int writer = 0;
    bool save = false;
    std::vector<Entry> entries;
};

std::vector<Turn> ReadJournal(const std::string& journal, int writer) {
    std::vector<Turn> turns;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);) {
        // A heading such as "S 12" opens turn 12, a save; the item lines up to the next heading
        // belong to it.
        if (line.size() > 2 && (line[0] == 'L' || line[0] == 'S') && line[1] == ' ') {
            turns.push_back({std::stol(line.substr(2)), writer, line[0] == 'S', {}});
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (turns.empty() || fields.size() < 2) {
            ADD_FAILURE() << "a writer's journal has the line \"" << line << "\"";
            continue;
        }
        turns.back().entries.push_back({fields[0], fields[1] == kAbsent ? std::nullopt : std::optional(fields[1]),
                                        fields.size() > 2 ? fields[2] : std::string()});
    }
    return turns;
}

// Brings a mark into the UTF-8 form that journals use, so that the ledger's marks and a journal's
// can be compared.
std::optional<std::string> Narrow(const std::optional<OString>& mark) {
    return mark ? std::optional(mark->ToUTF8()) : std::nullopt;
}

std::string Shown(const std::optional<std::string>& mark) {
    return mark.value_or("nothing");
}

}  // namespace

ListWriter::ListWriter(const OString& printerName, int writer, uint64_t seed, int saves)
    : folder(std::make_unique<TempFolder>()) {
    // The remainder keeps the seed below 2^31, so it fits the 32-bit long of Windows and the child
    // reads back the same number.
    const OString writerText = OString::FromNumber(writer),
                  seedText = OString::FromNumber(static_cast<long>(seed % 1'000'000'007)),
                  savesText = OString::FromNumber(saves), journal = folder->Path("journal.txt");
    const ScopedEnvironment printer(kPrinterVariable, printerName), number(kWriterVariable, writerText),
        random(kSeedVariable, seedText), count(kSavesVariable, savesText), written(kJournalVariable, journal);
    // A process gets its environment when it starts, so the child has to be created while the five
    // variables above are in scope.
    child = std::make_unique<ChildTest>("DISABLED_ManyWriters.ListWriter");
}

ListWriter::~ListWriter() = default;

std::string ListWriter::Finish() {
    // Has to come before the read, because the child writes its whole journal in one go as its
    // last step.
    child->ExpectPassed();
    return folder->Read("journal.txt");
}

// Writers that ran at the same time must have their journals in the same call, as their turns
// interleave, and rounds must be replayed in the order they ran.
void ListLedger::Replay(const std::vector<std::string>& journals) {
    std::vector<Turn> turns;
    for (size_t writer = 0; writer < journals.size(); ++writer)
        std::ranges::move(ReadJournal(journals[writer], static_cast<int>(writer)), std::back_inserter(turns));
    std::ranges::sort(turns, {}, &Turn::number);
    // What each writer last read or stored of each item, which tells a change of another writer since.
    std::map<int, std::map<std::string, std::optional<std::string>>> known;
    // Looking an item up also adds it, as absent, if the ledger didn't have it. So each item that
    // a writer loads ends up among those expected.
    const auto now = [&](const std::string& item) { return Narrow(expected[OString::FromUTF8(item)]); };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(testing::Message() << "writer " << turn.writer << ", turn " << turn.number);
        if (!turn.save) {
            for (const Entry& entry : turn.entries) {
                EXPECT_EQ(Shown(entry.mark), Shown(now(entry.item))) << entry.item << " as the writer read it";
                // Takes the ledger's mark and not the one read, so that a wrong read is reported
                // here and doesn't upset the later turns too.
                known[turn.writer][entry.item] = now(entry.item);
            }
            continue;
        }
        ++saves;
        for (const Entry& entry : turn.entries) {
            if (entry.outcome == "unasked") {
                ADD_FAILURE() << "a save told a conflict over " << entry.item << ", which it did not change";
                continue;
            }
            const std::optional<std::string> storedNow = now(entry.item);
            // A conflict needs another writer's change that differs from this one's. If the writer
            // had 5 and made it 8, then a stored 9 is a conflict, while a stored 5 or 8 is not.
            const bool conflict = storedNow != known[turn.writer][entry.item] && storedNow != entry.mark;
            EXPECT_EQ(entry.outcome, conflict ? "conflict" : "stored")
                << entry.item << ": this writer had " << Shown(known[turn.writer][entry.item]) << ", made it "
                << Shown(entry.mark) << ", and " << Shown(storedNow) << " was stored";
            // Goes by the outcome the writer reported, even if the check above failed, so the
            // ledger keeps following what the save said it did. After a conflict the other
            // writer's mark stays expected.
            if (entry.outcome == "conflict") {
                ++conflicts;
            } else {
                ++stored;
                expected[OString::FromUTF8(entry.item)] =
                    entry.mark ? std::optional(OString::FromUTF8(*entry.mark)) : std::nullopt;
                known[turn.writer][entry.item] = entry.mark;
            }
        }
    }
}

namespace {

// Keeps the keys of the items and replaces their marks, so the result can be compared with the map
// that was passed in.
template <class Read>
ListMarks MarksOf(const ListMarks& items, Read read) {
    ListMarks marks;
    for (const auto& [item, mark] : items)
        marks[item] = read(item);
    return marks;
}

}  // namespace

ListMarks ShownMarks(const OString& printerName, const ListMarks& items) {
    PrinterHandle printer;
    EXPECT_TRUE(printer.Open(printerName));
    SampleUI ui;
    ui.init(printer, nullptr, prtui::kDefaultDevMode, prtui::kInteractive);
    std::map<OString, std::optional<OString>> shown;
    for (int writer = 0; writer < kOwnSlots; ++writer) {
        // Four writer numbers cover every slot, and so every name that a writer of any number can
        // use. The shared items are just read four times.
        for (const Item& item : ItemsOf(writer))
            shown[item.Id()] = MarkIn(ui, item);
    }
    return MarksOf(items, [&](const OString& item) {
        if (const auto found = shown.find(item); found != shown.end())
            return found->second;
        // A stock that no list writer changes, such as an import's.
        const OString name = item.Mid(item.Find('"') + 1, item.GetLength() - item.Find('"') - 2);
        // The name is what stands between the quotes: in stock "4 x 4", of 13 characters with the
        // first quote at 6, that is 5 characters from 7.
        const Stock* stock = ui.GetStocks().Find(name);
        return stock ? std::optional(OString::FromNumber(stock->GetWidth())) : std::nullopt;
    });
}

ListMarks ServerMarks(const OString& printerName, const ListMarks& items) {
    PrinterRegistry server(printerName);
    server.SetShadow(false);
    std::map<OString, std::optional<OString>> stored;
    const auto take = [&](const OString& path, const char* tag, const char* field) {
        // A list that can't be loaded counts as empty. Since emplace keeps the first entry, a
        // stock that is in both lists below has its width from Stock:List.
        for (const KdsSection& section : KDS_LoadItems(server, path, tag).value_or(std::vector<KdsSection>()))
            stored.emplace(section.Describe(), section.Find(field));
    };
    take("Stock:List", "stock", "Width");
    take("PAPERSIZES:List", "stock", "Width");
    take("Presets:List", "preset", "Description");
    take("DATA:Alias Fonts/List", "aliasfont", "PrinterFont");
    return MarksOf(items, [&](const OString& item) {
        const auto found = stored.find(item);
        return found == stored.end() ? std::nullopt : found->second;
    });
}

// One list writer: it loads the lists and saves a few changes to them, each save under the printer's lock with its
// turn, so that the ledger knows the order in which the writers' loads and saves met the stored lists.
TEST(DISABLED_ManyWriters, ListWriter) {
    const OString printerName = Variable(kPrinterVariable);
    const int writer = Variable(kWriterVariable).ToLong(), saves = Variable(kSavesVariable).ToLong();
    Random random(static_cast<uint64_t>(Variable(kSeedVariable).ToLong()));
    PrinterHandle printer;
    ASSERT_TRUE(printer.Open(printerName));
    SampleUI ui;
    ui.init(printer, nullptr, prtui::kDefaultDevMode, prtui::kInteractive);
    ASSERT_NE(ui.GetModel(), nullptr);
    const PrinterRegistry& registry = ui.GetModel()->GetRegistry();
    const std::vector<Item> items = ItemsOf(writer);
    std::string journal;
    // What this writer last read or stored of each, and those of another writer's that it keeps as the other's.
    std::map<OString, std::optional<OString>> made;
    std::set<OString> conflicted;
    {
        // The lists are loaded and the turn is taken in one hold of the lock, so no save can come
        // between what was read and its number in the journal.
        const OAutoLock lock(registry.GetMutex());
        ui.LoadStocks();
        ui.LoadPresets();
        ui.GetAliasFontManager().Load(ui.GetModel());
        journal += "L " + std::to_string(NextTurn(printerName)) + "\n";
        for (const Item& item : items) {
            made[item.Id()] = MarkIn(ui, item);
            journal += Line(item.Id(), made[item.Id()]);
        }
    }
    // Never reset, so that each change gets a new mark.
    long next = 0;
    for (int save = 0; save < saves; ++save) {
        for (int change = std::uniform_int_distribution(1, 4)(random); change > 0; --change) {
            const Item& item = items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(random)];
            // Once in conflict, the item differs between this writer's lists and the stored ones,
            // so a further change would have no known starting point in the ledger.
            if (conflicted.contains(item.Id()))
                continue;
            const bool present = MarkIn(ui, item).has_value();
            // Writer 2's fifth change has the number 1,020,004: a stock gets the width 30,004, a
            // preset "Mark 1020004". A present item is deleted about one time in four instead.
            SetMark(ui, item, 1'000'000 + writer * 10'000L + next++, present && random() % 4 == 0);
        }
        {
            const OAutoLock lock(registry.GetMutex());
            // The UI object's conflicts add up over its saves, so only those from this position on
            // belong to the save below.
            const size_t before = ui.GetSaveConflicts().size();
            ui.SavePresets();
            ui.SaveStocks();
            ui.SaveFonts();
            const KdsConflicts all = ui.GetSaveConflicts();
            std::set<OString> told;
            for (size_t i = before; i < all.size(); ++i)
                told.insert(all[i].item);
            journal += "S " + std::to_string(NextTurn(printerName)) + "\n";
            for (const Item& item : items) {
                const std::optional<OString> mark = MarkIn(ui, item);
                // Compares with the last stored mark, so several changes to an item before one
                // save make one entry, and an item that was added and deleted again makes none.
                if (mark == made[item.Id()] || conflicted.contains(item.Id()))
                    continue;
                // Erasing leaves in the set only the conflicts that no change of this save
                // accounts for.
                const bool conflict = told.erase(item.Id()) > 0;
                journal += Line(item.Id(), mark, conflict ? "conflict" : "stored");
                if (conflict)
                    conflicted.insert(item.Id());
                else
                    made[item.Id()] = mark;
            }
            // Also catches a conflict told again for an item that was already in conflict, since
            // the loop above skips those without erasing them. Replay fails on each such line.
            for (const OString& item : told)
                journal += Line(item, std::nullopt, "unasked");
        }
        // Pushed to the server as every save of a client is, outside the printer's lock.
        ui.GetNetworkPolicy().CommitShadow();
    }
    // Nothing is written before this, so a writer that stops at an earlier ASSERT leaves no
    // journal.
    ASSERT_TRUE(OFile::WriteAll(Variable(kJournalVariable), AsBytes(journal)));
}
