#pragma once

#include "support/page_test.h"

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

private:
    PageName pageName;
};
