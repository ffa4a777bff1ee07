#pragma once

#include "family/ui/sample_ui.h"
#include "support/sample_printer.h"

#include <gtest/gtest.h>

// A UI object for the printer, as Printing Preferences makes it unless the flags say otherwise. `UI` may be a test's
// own subclass of SampleUI.
template <class UI = SampleUI>
std::unique_ptr<UI> MakeUI(const SamplePrinter& printer, unsigned long flags = prtui::kDefaultDevMode,
                           DEVMODEW* callerDevMode = nullptr) {
    auto ui = std::make_unique<UI>();
    ui->init(printer.Handle(), callerDevMode, flags, prtui::kInteractive);
    return ui;
}

// A fixture with a sample printer and its UI object. Change the printer first: the UI object is made on first use.
class SampleUITest : public testing::Test {
protected:
    explicit SampleUITest(const OString& sample = "Label", ModelFacts facts = {}) : printer(sample, facts) {}

    SampleUI& UI() {
        if (!current)
            current = MakeUI(printer);
        return *current;
    }

    // Ends the UI object, so that the next one shows what was stored.
    SampleUI& NextUI() {
        current.reset();
        return UI();
    }

    SamplePrinter printer;

private:
    std::unique_ptr<SampleUI> current;
};
