/*
 * Drives the contact card, smart card encoder and magnetic stripe pages as a user would, and
 * checks what they show, refuse and store. Each fixture class ties one page to the sample printer
 * "Card", and the base class sets that printer up before the test body runs. A test seeds settings
 * or readers, opens the page, changes it and closes it, then reads the printer's registry or
 * model, or reopens the page to see what was kept.
 */
#include "encoder_pages/encoder_fixture.h"
#include "frame/common_ids.h"
#include "pages/encoding/cards/card_encoder_ids.h"
#include "pages/encoding/cards/contact_smart_card.h"
#include "pages/encoding/cards/mag_stripe_setup.h"
#include "pages/encoding/cards/smart_card_encoders.h"

class ContactCard : public EncoderPageTest {
protected:
    ContactCard() : EncoderPageTest("Card", {"*:SMART_CARD/CONTACT", ppContactSmartCard::WinProc}) {}
};

// The size counts bytes, so 2 asks for four hex digits. Of "a1x2" the first byte stays, and the
// one with the invalid digit shows as FF. "123456" is too long and comes back as "1234" after
// reopening.
TEST_F(ContactCard, TheCodeIsFittedToItsLengthButAnEmptyOneIsRefused) {
    TestSheet& page = Open();
    EXPECT_EQ(page.Text(IDC_CONTACT_CARD_TYPE), "Generic");
    page.Check(IDC_CONTACT_USE_CODE);
    page.Enter(IDC_CONTACT_CODE_SIZE, "2");
    page.Enter(IDC_CONTACT_CODE, "a1x2");
    EXPECT_EQ(page.Text(IDC_CONTACT_CODE), "A1FF");
    page.Enter(IDC_CONTACT_CODE, "");
    ExpectRefusal(page, IDS_CONTACT_BAD_CODE, IDC_CONTACT_CODE);
    page.Enter(IDC_CONTACT_CODE, "123456");
    page.CheckLayout("contact_card");
    // Changes on this page leave Apply off, so it is OK that saves them.
    EXPECT_FALSE(page.CanApply());
    page.Ok();

    TestSheet& again = Reopen();
    EXPECT_EQ(again.Number(IDC_CONTACT_CODE_SIZE), 2);
    EXPECT_EQ(again.Text(IDC_CONTACT_CODE), "1234");
    // This card sets its own code size, which is why both the check box and the size are disabled.
    // The stored code grows from two bytes to three, and the new byte is FF: "1234" becomes
    // "1234FF".
    again.Choose(IDC_CONTACT_CARD_TYPE, "Protected memory card (256 bytes)");
    EXPECT_FALSE(again.IsEnabled(IDC_CONTACT_USE_CODE) || again.IsEnabled(IDC_CONTACT_CODE_SIZE));
    again.Ok();
    EXPECT_EQ(Reopen().Text(IDC_CONTACT_CODE), "1234FF");
}

TEST_F(ContactCard, AnUnknownCardShowsAsGenericAndARestrictedUserSavesNothing) {
    // The settings are seeded before the user is restricted. The stored name matches no card the
    // page knows, so it falls back to "Generic" and leaves the code unchecked although UsePSC was
    // saved as true.
    ContactSmartCardSecurity security;
    security.CardName = "Discontinued";
    security.UsePSC = true;
    security.Save(Printer().Model());
    RestrictUser();

    TestSheet& page = Open();
    EXPECT_EQ(page.Text(IDC_CONTACT_CARD_TYPE), "Generic");
    EXPECT_FALSE(page.IsChecked(IDC_CONTACT_USE_CODE));
    page.Ok();
    security.Load(Printer().Model());
    EXPECT_EQ(security.CardName, "Discontinued");
}

class SmartCardEncoders : public EncoderPageTest {
protected:
    static constexpr char kContact[] = "Settings:Smart Card/Contact Encoder";
    static constexpr char kContactless[] = "Settings:Smart Card/Contactless Encoder";

    SmartCardEncoders() : EncoderPageTest("Card", {"*:SMART_CARD/ENCODERS", ppSmartCardEncoderSetup::WinProc}) {}

    // The list in the registry takes the place of connected hardware, so it has to be written
    // before the page opens. A failed ASSERT_TRUE leaves this helper, not the test that called it.
    static void ConnectReaders(const OStringArray& names) {
        ASSERT_TRUE(ORegistry().SetMultiString(SmartCardReader::kReadersSetting, names));
    }
    OString Setting(const char* path) { return Printer().Registry().GetString(path); }
};

TEST_F(SmartCardEncoders, TheModelsReadersAreTakenUntilOthersAreChosen) {
    ConnectReaders({"Desk Reader", "Corvane Contact Encoder"});
    TestSheet& page = Open();
    // The contactless setting is filled on opening, before OK. That reader isn't in the connected
    // list, so its box stays empty, while the contact reader is connected and shows.
    EXPECT_EQ(Setting(kContactless), "Corvane Contactless Encoder");
    EXPECT_EQ(page.Text(IDC_ENCODERS_CONTACTLESS), "");
    EXPECT_EQ(page.Text(IDC_ENCODERS_CONTACT), "Corvane Contact Encoder");

    page.ChooseIndex(IDC_ENCODERS_CONTACT, 0);
    page.Choose(IDC_ENCODERS_CONTACTLESS, "Desk Reader");
    page.CheckLayout("smart_card_encoders");
    EXPECT_FALSE(page.CanApply());
    page.Ok();
    // The first entry reads as IDS_NOT_PRESENT but is stored as "Unknown", which the page turns
    // back into that text when reopened.
    EXPECT_EQ(Setting(kContact), "Unknown");
    EXPECT_EQ(Setting(kContactless), "Desk Reader");
    EXPECT_EQ(Reopen().Text(IDC_ENCODERS_CONTACT), String(IDS_NOT_PRESENT));
}

// With no reader connected, opening the page fills in no default: the contactless setting stays
// empty.
TEST_F(SmartCardEncoders, WithoutReadersTheSettingsStayAsTheyAre) {
    Printer().Registry().SetString(kContact, "Unknown");
    Open().Ok();
    EXPECT_EQ(Setting(kContact), "Unknown");
    EXPECT_EQ(Setting(kContactless), "");
}

TEST_F(SmartCardEncoders, AReaderThatLacksItsDriverIsReportedButAccepted) {
    const OString reader = "SCM Microsystems Inc. SDI010 Contact Reader";
    ConnectReaders({reader});
    TestSheet& page = Open();
    page.Choose(IDC_ENCODERS_CONTACT, reader);
    // Expected before OK, because the message comes up while OK runs. The reference is read
    // afterwards, when the caption has been filled in.
    const SeenMessage& warning = ExpectMessage(String(IDS_ENCODERS_DRIVER_MISSING));
    page.Ok();
    EXPECT_EQ(warning.caption, reader);
    EXPECT_EQ(Setting(kContact), reader);

    // With the reader stored, the warning comes again although nothing is chosen and the page is
    // cancelled.
    ExpectMessage(String(IDS_ENCODERS_DRIVER_MISSING));
    Open().Cancel();
}

class MagneticStripe : public EncoderPageTest {
protected:
    MagneticStripe() : EncoderPageTest("Card", {"*:MAGNETIC_STRIPE", ppStandardMagStripeSetup::WinProc}) {}
};

TEST_F(MagneticStripe, ItsSettingsAreSavedUnlessTheUserIsRestricted) {
    for (const bool restricted : {false, true}) {
        // Each round sets the printer up anew, so that the restricted one doesn't find the values
        // saved by the first.
        UsePrinter("Card");
        if (restricted)
            RestrictUser();
        TestSheet& page = Open();
        page.Choose(IDC_STRIPE_LOCATION, String(IDS_FRONT));
        page.Choose(IDC_STRIPE_COERCIVITY, String(IDS_STRIPE_LOW_COERCIVITY));
        page.Check(IDC_STRIPE_VERIFY, false);
        page.CheckLayout("magnetic_stripe");
        // Every choice is open, so nothing needs a reason.
        EXPECT_FALSE(page.IsShown(IDC_STRIPE_NOTE));
        page.Ok();
        const MagStripeSettings stored(Printer().Model());
        // Front is stored as 0 and low coercivity as 1. A restricted user can still make the
        // choices and press OK, but the model keeps location 1, coercivity 0 and verification on.
        EXPECT_EQ(std::tuple(stored.location, stored.coercivity, stored.dataVerification),
                  restricted ? std::tuple(1, 0, true) : std::tuple(0, 1, false));
    }
}

TEST_F(MagneticStripe, WhatTheEncoderCannotDoIsNotOffered) {
    for (const bool verifies : {false, true}) {
        UsePrinter("Card", {{"MagStripeSupportsFrontBackLocations", "false"},
                            {"MagStripeCoercivityFromCardSpecifications", "true"},
                            {"MagStripeSupportsDataVerification", verifies ? "true" : "false"}});
        TestSheet& page = Open();
        page.CheckLayout(verifies ? "magnetic_stripe_verified" : "magnetic_stripe_limited");
        // A location that can't be chosen stays visible but disabled, whereas the coercivity row
        // disappears.
        EXPECT_FALSE(page.IsEnabled(IDC_STRIPE_LOCATION));
        EXPECT_FALSE(page.IsShown(IDC_STRIPE_COERCIVITY));
        EXPECT_EQ(page.IsShown(IDC_STRIPE_VERIFY), verifies);
        // The group closes up under the last row that is shown.
        const RECT lastRow = page.Bounds(verifies ? IDC_STRIPE_VERIFY : IDC_STRIPE_LOCATION);
        const RECT row = page.Bounds(IDC_STRIPE_LOCATION);
        const long gap = page.Bounds(IDC_STRIPE_GROUP).bottom - lastRow.bottom;
        // A gap as high as a row would mean that the space of a hidden row was left open.
        EXPECT_TRUE(gap > 0 && gap < row.bottom - row.top) << gap;
        // What can't be chosen is said below the group.
        EXPECT_TRUE(page.IsShown(IDC_STRIPE_NOTE));
        EXPECT_EQ(page.Text(IDC_STRIPE_NOTE),
                  String(IDS_STRIPE_ONE_SIDE) + "\n" + String(IDS_STRIPE_COERCIVITY_OF_CARD));
        EXPECT_GT(page.Bounds(IDC_STRIPE_NOTE).top, page.Bounds(IDC_STRIPE_GROUP).bottom);
        page.Cancel();
    }
    // One fixed choice, one reason.
    UsePrinter("Card", {{"MagStripeCoercivityFromCardSpecifications", "true"}});
    // The location override is left out here, so the list is enabled and the note has no line
    // about one side.
    TestSheet& page = Open();
    EXPECT_TRUE(page.IsEnabled(IDC_STRIPE_LOCATION));
    EXPECT_EQ(page.Text(IDC_STRIPE_NOTE), String(IDS_STRIPE_COERCIVITY_OF_CARD));
    page.Cancel();
}
