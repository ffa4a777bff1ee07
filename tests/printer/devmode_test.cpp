/*
 * Tests the wrapper around a Windows DEVMODEW block: whether it works on a caller's buffer or on
 * its own copy, which blocks it accepts as valid, and what it takes over when merging. Blocks are
 * compared byte for byte, private part included, so a single wrong byte counts.
 */
#include "family/ui/sample_config.h"
#include "support/sample_printer.h"

#include <gmock/gmock.h>

namespace {

ByteVector BytesOf(const DevMode& devMode) {
    const ByteSpan bytes = DevModeBytes(devMode.GetDevMode());
    return {bytes.begin(), bytes.end()};
}

DEVMODEW* Head(ByteVector& bytes) {
    return reinterpret_cast<DEVMODEW*>(bytes.data());
}

}  // namespace

TEST(DevMode, AViewIsWrittenThroughAndACopyIsNot) {
    const SamplePrinter printer;
    // The filler makes any byte that Reset() leaves unwritten show up in the comparison below.
    ByteVector buffer(DevMode::GetDefaultDevModeSize(SampleConfigDependencies()), 0xCD);
    DevMode view(SampleConfigDependencies(), Head(buffer));
    view.Reset(printer.Model());
    EXPECT_EQ(buffer, BytesOf(printer.DefaultDevMode()));
    EXPECT_EQ(Head(buffer)->dmDitherType, view.GetConfig()->dither.method);

    DevMode copy = view;
    copy.SetOrientation(DevMode::kLandscape180);
    EXPECT_NE(view, copy);
    // Assigning to a view writes into its buffer instead of binding it to the copy's block.
    view = copy;
    EXPECT_EQ(buffer, BytesOf(copy));
    EXPECT_EQ(Head(buffer)->dmOrientation, DMORIENT_LANDSCAPE);
}

TEST(DevMode, ForeignShortAndLyingOnesAreInvalid) {
    const SamplePrinter printer;
    const ByteVector good = BytesOf(printer.DefaultDevMode());
    // Each damage is done to a fresh copy of a good block, so each must be enough by itself: a
    // missing byte, a cut-off block, a spoilt end mark, a wrong size.
    const std::function<void(ByteVector&)> damages[] = {
        [](ByteVector& bytes) { bytes.pop_back(); },
        [](ByteVector& bytes) { bytes.resize(40); },
        [](ByteVector& bytes) { bytes[bytes.size() - sizeof(endconfig_pt)] = 'x'; },
        [](ByteVector& bytes) { bytes.back() = 0x7F; },
        [](ByteVector& bytes) { bytes.back() = 0; },
        [](ByteVector& bytes) { Head(bytes)->dmSize = 0; },
        [](ByteVector& bytes) { prtconfig::get_cfg(Head(bytes))->moduleDataSize = 5000; },
    };
    EXPECT_TRUE(DevMode::IsValid(SampleConfigDependencies(), AsDevMode(good)));
    for (const auto& damage : damages) {
        ByteVector bytes = good;
        damage(bytes);
        EXPECT_FALSE(DevMode::IsValid(SampleConfigDependencies(), AsDevMode(bytes))) << &damage - damages;
    }
}

TEST(DevMode, MergeTakesWhatTheModelAllows) {
    const SamplePrinter printer;
    DevMode wish = printer.DefaultDevMode();
    wish.SetCopies(5000);
    wish.SetResolution(600, 600);
    wish.SetDuplex(DMDUP_VERTICAL);
    wish.SetMirror(true);

    DevMode merged = printer.DefaultDevMode(), document = merged, fromOld = merged;
    merged.Merge(wish.GetDevMode(), printer.Model());
    // 5000 copies are limited to 999, while a resolution and duplex mode that the model lacks
    // leave its own values in place.
    EXPECT_EQ(merged.GetCopies(), 999);
    EXPECT_EQ(merged.GetResolutionID(), MAKELONG(203, 203) + 0UL);
    EXPECT_EQ(merged.GetDuplex(), DMDUP_SIMPLEX);
    EXPECT_TRUE(merged.GetMirror());

    document.MergeDocumentSettings(wish.GetDevMode(), printer.Model());
    EXPECT_EQ(document.GetCopies(), 999);
    // Merging document settings takes the copies as well, but leaves mirroring to the printer.
    EXPECT_FALSE(document.GetMirror());

    // A block that ends before dmCopies and has no private part. The wishes still lie in memory
    // behind that end, and none of them may be read.
    wish.GetDevMode()->dmSize = offsetof(DEVMODEW, dmCopies);
    wish.GetDevMode()->dmDriverExtra = 0;
    fromOld.Merge(wish.GetDevMode(), printer.Model());
    EXPECT_EQ(fromOld, printer.DefaultDevMode());
}
