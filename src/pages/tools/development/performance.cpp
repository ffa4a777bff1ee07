#include "core/printer/spooler_interface.h"
#include "frame/prtspool.h"
#include "pages/fonts/data/symbology_ids.h"
#include "pages/tools/development/development.h"
#include "pages/tools/development/development_ids.h"

namespace {

constexpr char kJobName[] = "Performance Test";
constexpr int kResultColumn = 120;
constexpr uint32_t kRepetitions = 10;
constexpr int kTextLines = 36, kLineHeight = 100;

template <class Action>
long MillisecondsOf(Action action) {
    const DWORD start = GetTickCount();
    action();
    return static_cast<long>(GetTickCount() - start);
}

}  // namespace

void ppDevelopmentPerformance::Init() {
    prtpage::Init();
    driverTests.Bind(this, IDC_PERFORMANCE_DRIVER_TESTS);
    systemTests.Bind(this, IDC_PERFORMANCE_SYSTEM_TESTS);
    tools.Bind(this, IDC_PERFORMANCE_TOOLS);
    results.Bind(this, IDC_PERFORMANCE_RESULTS);

    driverTests.BindMenu(LoadPopupMenu(menu, "*:DEVELOPMENT/PERFORMANCE/MENU"));
    systemTests.BindMenu(menu.GetSubMenu(1));
    tools.BindMenu(menu.GetSubMenu(2));
    results.Send(EM_SETTABSTOPS, 1, &kResultColumn);
}

bool ppDevelopmentPerformance::Command(WORD id, WORD, long) {
    if (id == IDM_PERFORMANCE_FLUSH_CACHE) {
        GetModel()->FlushDataCache();
        return kRefresh;
    }
    if (id == IDM_PERFORMANCE_CLEAR) {
        results.SetText("");
        return kRefresh;
    }
    if (const std::optional<long> milliseconds = RunTest(id))
        results.SetText(results.GetText() << menu.GetItemText(id) << '\t' << *milliseconds << " ms\r\n");
    return kNoRefresh;
}

std::optional<long> ppDevelopmentPerformance::RunTest(WORD id) {
    std::unique_ptr<PrinterDevice> device;
    const auto open = [&] { device = PrinterDevice::Open(ui->GetPrinterName()); };
    switch (id) {
    case IDM_PERFORMANCE_CREATE_CONTEXT:
        return MillisecondsOf(open);
    case IDM_PERFORMANCE_DELETE_CONTEXT:
        open();
        return MillisecondsOf([&] { device.reset(); });
    case IDM_PERFORMANCE_EMPTY_JOB:
        return MillisecondsOf([&] { PrintEmptyJob(); });
    case IDM_PERFORMANCE_TEXT_JOB:
        return MillisecondsOf([&] { PrintTextJob(); });
    }
    if (id < IDM_PERFORMANCE_FIRST_DRIVER_TEST || id > IDM_PERFORMANCE_LAST_DRIVER_TEST)
        return std::nullopt;
    const uint32_t request[] = {static_cast<uint32_t>(id - IDM_PERFORMANCE_FIRST_DRIVER_TEST), kRepetitions};
    open();
    return device ? device->Escape(kEscapePerformanceTest, sizeof request, request, 0, nullptr) : 0;
}

void ppDevelopmentPerformance::PrintEmptyJob() const {
    const auto device = PrinterDevice::Open(ui->GetPrinterName());
    if (!device || device->StartDocument(kJobName) <= 0)
        return;
    device->StartPage();
    device->EndPage();
    device->EndDoc();
}

// Any text would do; the names of the symbologies are a long list that is at hand.
void ppDevelopmentPerformance::PrintTextJob() const {
    prtspool job(ui);
    if (job.StartDoc(kJobName) <= 0)
        return;
    job.StartPage();
    {
        const UniqueFont font(CreateFontW(kLineHeight, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial"));
        const ScopedSelect selected(job.GetDC(), font.get());
        SetMapMode(job.GetDC(), MM_TEXT);
        for (int line = 0; line < kTextLines; ++line) {
            const OString text = GetString(IDS_SYMBOLOGY + line);
            TextOutW(job.GetDC(), 0, line * kLineHeight, text, text.GetLength());
        }
    }
    job.EndPage();
    job.EndDoc();
}
