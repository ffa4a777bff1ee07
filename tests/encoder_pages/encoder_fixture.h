#pragma once

#include "support/page_test.h"

#include <functional>
#include <utility>

// Opens one of the exported encoder pages, on a sample printer that has the encoder.
class EncoderPageTest : public PageTest {
protected:
    EncoderPageTest(const char* sample, const PageName& page) : pageName(page) { UsePrinter(sample); }

    TestSheet& Open() { return OpenSheet({pageName}); }
    // With a new UI object, so that it shows what was stored.
    TestSheet& Reopen() {
        NextUI();
        return Open();
    }

    template <class Settings>
    Settings Stored() {
        Settings settings;
        settings.Load(Printer().Registry());
        return settings;
    }

    // OK must bring up the message, and leave the page open with the focus on the field.
    void ExpectRefusal(TestSheet& page, int textId, int fieldId) {
        ExpectMessage(String(textId));
        page.Ok();
        ASSERT_TRUE(page.IsOpen());
        EXPECT_TRUE(page.HasFocus(fieldId));
    }

    // What the user changes on a page, and how a failure names it.
    using Change = std::pair<const char*, std::function<void()>>;

    // Each change, one after the other, turns Apply on, and Apply saves it and turns it off again.
    static void ExpectEachTurnsOnApply(TestSheet& page, std::initializer_list<Change> changes) {
        for (const auto& [what, change] : changes) {
            EXPECT_FALSE(page.CanApply()) << what;
            change();
            EXPECT_TRUE(page.CanApply()) << what;
            page.Apply();
        }
    }

private:
    PageName pageName;
};
