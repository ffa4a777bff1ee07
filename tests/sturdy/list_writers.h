// The lists of the many writers' campaign: processes whose UI objects add, change and delete stocks, presets and font
// aliases of one printer, each its own and some that they all change on purpose, and the ledger that replays what each
// was told in the order in which they held the printer's lock.
#pragma once

#include "core/base/ostring.h"
#include "support/child_test.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An item by what a conflict names it, `stock "Box"`; its mark is the one field that its writers change (a stock's
// width, a preset's description, an alias's printer font); nothing while it is not stored.
using ListMarks = std::map<OString, std::optional<OString>>;

// A UI object in a process of its own, which loads the lists, then saves random changes to them a few times, pushing
// each save to the shared printer, and keeps a journal of what it read and what each save told it.
class ListWriter {
public:
    // `writer` tells its own items and marks apart from those of the other writers, in this round and the others.
    ListWriter(const OString& printerName, int writer, uint64_t seed, int saves);
    ListWriter(const ListWriter&) = delete;
    ListWriter& operator=(const ListWriter&) = delete;
    ~ListWriter();

    // Waits for it to end, and fails unless it did; its journal.
    std::string Finish();

private:
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<ChildTest> child;
};

// What the list writers must find stored, from the journals of the rounds so far.
class ListLedger {
public:
    // Replays one round's journals by the order of their loads and saves under the printer's lock: what a writer read
    // is what was stored then; a change that it saved is stored unless another writer stored the item since this one
    // last read or stored it, which is then told as a conflict and nothing else is. Failures are added to the test.
    void Replay(const std::vector<std::string>& journals);
    // An item that another writer, such as an import, stored with this mark.
    void Stored(const OString& item, std::optional<OString> mark) { expected[item] = std::move(mark); }
    const ListMarks& Expected() const { return expected; }

    int saves = 0, stored = 0, conflicts = 0;

private:
    ListMarks expected;
};

// The marks of these items as a new UI object of the printer reads them, through the user's copy of a shared printer.
ListMarks ShownMarks(const OString& printerName, const ListMarks& items);
// Their marks in the printer's own lists, as the server stores them.
ListMarks ServerMarks(const OString& printerName, const ListMarks& items);
