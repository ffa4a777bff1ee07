#pragma once

#include "core/printer/devmode.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_model.h"
#include "family/setup/sample_printers.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

// Facts of a model description, as its file states them: {{"MaxCopies", "5"}, {"OEM.About.Default", "true"}}.
using ModelFacts = std::initializer_list<std::pair<const char*, const char*>>;

// A sample printer ("Label", "RFID", "Card", "Tape" or "Color") in the real spooler, as good as newly installed.
// What is changed here holds for every model and UI object that is made afterwards.
class SamplePrinter {
public:
    // With a `printerName`, a further printer of the sample's model.
    explicit SamplePrinter(const OString& sample = "Label", ModelFacts facts = {}, const OString& printerName = {});
    ~SamplePrinter();

    const OString& Name() const { return name; }
    HANDLE Handle() const { return handle; }
    PrinterModel* Model() const { return model.get(); }
    PrinterRegistry& Registry() const { return model->GetRegistry(); }
    DevMode DefaultDevMode() const;

    void SetFact(const OString& fact, const OString& text);
    // One of UserInfo::AccessLevel, for this process. Guests are restricted on a new printer.
    void SetAccessLevel(int level);
    // Makes the printer a connection to a print server. Model() is a new one afterwards.
    void MakeClient();
    void SetBidirectional(bool enabled);
    void Share(const OString& shareName);
    // Gives the printer the driver of that name; its model stays the one loaded.
    void GiveDriver(const OString& driverName);
    // Installs a driver of the sample family under `driverName`, as an administrator would, with a language monitor
    // or none and the dependent files given.
    static void InstallDriver(const OString& driverName, const OString& monitorName,
                              const OStringArray& dependentFiles = {});

    // The last job that reached the port; empty when there was none.
    std::string PortBytes() const;

private:
    void AddForeign(const SamplePrinters::Sample& sample);
    void LoadModel();
    void ChangePrinter(const std::function<void(PRINTER_INFO_2W&)>& change);

    OString name;
    PrinterHandle handle;
    std::unique_ptr<PrinterModel> model;
};
