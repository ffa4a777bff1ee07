#include "sturdy/sheets.h"

#include "family/setup/sample_printers.h"
#include "host/sheets/common_sheet.h"

std::string SheetOfSample::Name() const {
    return sample.ToUTF8() + (kind == SheetKind::Preferences ? " preferences" : " properties");
}

std::vector<SheetOfSample> EverySheet() {
    std::vector<SheetOfSample> sheets;
    for (const SamplePrinters::Sample& sample : SamplePrinters::All()) {
        for (const SheetKind kind : {SheetKind::Preferences, SheetKind::Properties})
            sheets.push_back({sample.name, kind});
    }
    return sheets;
}

void ShowSheet(const SamplePrinter& printer, SheetKind kind, DialogScript script) {
    ExpectDialog(printer.Name(), std::move(script));
    if (kind == SheetKind::Preferences)
        ShowPrintingPreferences(printer.Name());
    else
        ShowPrinterProperties(printer.Name());
}

void VisitEveryPage(DialogDriver& sheet) {
    for (const OString& tab : sheet.Tabs())
        sheet.SelectTab(tab);
}
