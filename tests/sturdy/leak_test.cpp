// Work that is done again and again must leave the process as it found it. Each measure is shown to move when
// something is leaked on purpose, through the same road.
//
// Wine's heap checking holds freed blocks back for a while, which looks like growth, so the measures run in a child
// process of this program without it.

#include "sturdy/campaign.h"
#include "sturdy/resource_counts.h"
#include "sturdy/sheets.h"
#include "support/child_test.h"
#include "support/ticket_module.h"
#include "support/page_test.h"
#include "support/sample_printer.h"
#include "support/temp_folder.h"
#include "support/window_tools.h"
#include "ui/activation_context.h"
#include "core/base/handles.h"
#include "core/base/ofile.h"
#include "frame/page_table.h"

#include <gmock/gmock.h>

#include <iostream>

using namespace Corvane::PrintTicketLib;

namespace {

// Heap that settles late, in allocator caches and the like, but not as much as a leak of a few bytes each time.
constexpr int64_t kHeapSlack = 24 * 1024;

struct Leaks {
    bool heap = false, gdi = false, window = false, file = false;
};

// Leaks one of each that is asked for, and keeps what it leaked, so that the test can clean up afterwards.
class DeliberateLeaks {
public:
    explicit DeliberateLeaks(Leaks leaks) : leaks(leaks) {}
    ~DeliberateLeaks() {
        for (void* block : blocks)
            HeapFree(GetProcessHeap(), 0, block);
        for (HGDIOBJ object : objects)
            DeleteObject(object);
        for (HWND window : windows)
            DestroyWindow(window);
        for (const OString& file : files)
            OFile::Delete(file);
    }

    void Leak() {
        if (leaks.heap)
            blocks.push_back(HeapAlloc(GetProcessHeap(), 0, kHeapSlack));
        if (leaks.gdi)
            objects.push_back(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
        if (leaks.window)
            windows.push_back(CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
        if (leaks.file)
            files.Add(OFile::TempName("lk"));
    }

private:
    Leaks leaks;
    std::vector<void*> blocks;
    std::vector<HGDIOBJ> objects;
    std::vector<HWND> windows;
    OStringArray files;
};

// What `times` more runs of the work leave behind, after `warmUp` that fill the caches.
ResourceCounts Growth(int warmUp, int times, const std::function<void()>& work) {
    for (int i = 0; i < warmUp; ++i)
        work();
    const ResourceCounts before = ResourceCounts::Now();
    for (int i = 0; i < times; ++i)
        work();
    return ResourceCounts::Now() - before;
}

// `allowed` is heap that Wine, and not this library, is known to keep.
void ExpectFlat(const ResourceCounts& growth, int64_t allowed = 0) {
    std::cout << "Grew by " << growth << (allowed ? ", of which Wine may keep " + std::to_string(allowed) : "") << "\n";
    EXPECT_LT(growth.heapBytes, kHeapSlack + allowed) << growth;
    EXPECT_LE(growth.gdiObjects, 0) << growth;
    EXPECT_LE(growth.windows, 0) << growth;
    EXPECT_LE(growth.temporaryFiles, 0) << growth;
}

// Every measure sees a leak of its own kind, and only that.
void ExpectEachLeakSeen(int warmUp, int times, const std::function<void()>& work) {
    const Leaks kinds[] = {{.heap = true}, {.gdi = true}, {.window = true}, {.file = true}};
    for (const Leaks& kind : kinds) {
        DeliberateLeaks leaks(kind);
        const ResourceCounts growth = Growth(warmUp, times, [&] {
            work();
            leaks.Leak();
        });
        SCOPED_TRACE(testing::PrintToString(growth));
        EXPECT_EQ(growth.heapBytes >= kHeapSlack * times, kind.heap);
        EXPECT_EQ(growth.gdiObjects >= times, kind.gdi);
        EXPECT_EQ(growth.windows >= times, kind.window);
        EXPECT_EQ(growth.temporaryFiles >= times, kind.file);
    }
}

constexpr unsigned short kRequests[] = {kRequestDefaultTicket,   kRequestValidation,    kRequestTicketToDevmode,
                                        kRequestDevmodeToTicket, kRequestTicketCommand, kRequestCapabilities};
constexpr int kRequestKinds = std::size(kRequests);

class DISABLED_Unchecked : public testing::Test {
protected:
    // Each kind in turn.
    void TicketRequest() {
        const unsigned short request = kRequests[requests++ % kRequestKinds];
        module.Ask(request, &ticket, devMode);
    }

    SamplePrinter printer;
    TicketModule module{printer.Name()};
    std::wstring ticket = module.Ask(kRequestDefaultTicket).ticket;
    ByteVector devMode = [this] {
        const DevMode defaults = printer.DefaultDevMode();
        const ByteSpan bytes = DevModeBytes(defaults.GetDevMode());
        return ByteVector(bytes.begin(), bytes.end());
    }();
    size_t requests = 0;
};

// Runs a disabled test of this program in a child process without heap checking, and fails with its output.
void ExpectPassesUnchecked(const std::string& test) {
    const ScopedEnvironment unchecked(L"WINEDEBUG", L"-all");
    ExpectPassesInChild(test);
}

}  // namespace

TEST(Leak, TicketRequestsLeaveNothingBehind) {
    ExpectPassesUnchecked("DISABLED_Unchecked.TicketRequestsLeaveNothingBehind");
}

TEST(Leak, SheetsLeaveNothingBehind) {
    ExpectPassesUnchecked("DISABLED_UncheckedSheets.SheetsLeaveNothingBehind");
}

TEST(Leak, PagesThatNoSheetTakesLeaveNothingBehind) {
    ExpectPassesUnchecked("DISABLED_UncheckedPages.PagesThatNoSheetTakesLeaveNothingBehind");
}

TEST_F(DISABLED_Unchecked, TicketRequestsLeaveNothingBehind) {
    ASSERT_TRUE(module.IsOpen());
    // Two of each kind fill the caches.
    const int warmUp = 2 * kRequestKinds;
    ExpectFlat(Growth(warmUp, Rounds(100, 10000), [&] { TicketRequest(); }));
    ExpectEachLeakSeen(warmUp, kRequestKinds, [&] { TicketRequest(); });
}

// Wine's themed static control keeps a few bytes of each one that is given a font, as every control of a dialog is,
// whoever makes it: this many.
int64_t WineBytesPerStaticControl() {
    const auto make = [] {
        const ActivationContextScope themed(true);
        const UniqueWindow parent(
            CreateWindowW(WC_STATICW, L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr));
        for (int i = 0; i < 10; ++i) {
            const HWND control =
                CreateWindowW(WC_STATICW, L"Text", WS_CHILD, 0, 0, 50, 20, parent.get(), nullptr, nullptr, nullptr);
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        }
    };
    return Growth(2, 8, make).heapBytes / 80;
}

BOOL CALLBACK CountStatic(HWND window, LPARAM count) {
    *reinterpret_cast<int*>(count) += IsOfClass(window, WC_STATICW);
    return TRUE;
}

TEST(DISABLED_UncheckedSheets, SheetsLeaveNothingBehind) {
    const int openings = Rounds(2, 200);
    const SamplePrinter first("Label");
    const int64_t perStatic = WineBytesPerStaticControl();
    std::cout << "Wine keeps " << perStatic << " bytes of each static control\n";
    for (const SheetOfSample& each : EverySheet()) {
        SCOPED_TRACE(each.Name());
        const SamplePrinter sample(each.sample);
        int statics = 0;
        const auto open = [&] {
            ShowSheet(sample, each.kind, [&](DialogDriver& sheet) {
                VisitEveryPage(sheet);
                statics = 0;
                EnumChildWindows(sheet.Window(), CountStatic, reinterpret_cast<LPARAM>(&statics));
                sheet.Cancel();
            });
        };
        const ResourceCounts growth = Growth(1, openings, open);
        ExpectFlat(growth, perStatic * statics * openings);
        if (each.sample == "Label" && each.kind == SheetKind::Preferences)
            ExpectEachLeakSeen(1, 1, open);
    }
}

class DISABLED_UncheckedPages : public PageTest {};

// A UI object outside any sheet has nowhere to put a page, so each page it makes is refused.
TEST_F(DISABLED_UncheckedPages, PagesThatNoSheetTakesLeaveNothingBehind) {
    const auto refused = [&] { EXPECT_FALSE(UI().AddPropertyPage("*:TOOLS", FindPageProcedure("*:TOOLS"))); };
    ExpectFlat(Growth(2, Rounds(1000, 10000), refused));
}
