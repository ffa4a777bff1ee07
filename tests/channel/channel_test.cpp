/*
 * Exercises SpoolerInterface_UI, the channel a model module prints and asks through, against
 * sample and emulated printers. The tests build a UI for a printer, wrap a channel around its
 * pointer and then look at what reached the printer, the port or the network policy. The channel
 * works on a UI that the test owns, so the UI has to outlive it. Where a monitor is needed, its
 * answers are scripted before the call that asks for them.
 */
#include "comm/channel/spooler_interface_ui.h"

#include "comm/policy/network_policy.h"
#include "support/monitored_printer.h"
#include "support/sample_ui.h"
#include "support/scripted_monitor.h"
#include "support/vtable_slot.h"

#include <gmock/gmock.h>

#include <numeric>

namespace {

// A model module built apart calls the channel through these entries: the core's own six lie in the middle.
TEST(Channel, KeepsTheOrderOfItsVirtualOperations) {
    using C = SpoolerInterface_UI;
    // The list is in table order and not grouped by purpose. Inserting, removing or moving a
    // virtual function shifts the slots behind it, and a module built earlier would then call the
    // wrong function.
    const std::vector<ptrdiff_t> slots = {SlotOf(&C::write_packet),
                                          SlotOf(&C::GetDPI),
                                          SlotOf(&C::GetXResolution),
                                          SlotOf(&C::GetYResolution),
                                          SlotOf(&C::GetPageWidth),
                                          SlotOf(&C::GetPageHeight),
                                          SlotOf(&C::GetPageOffsetX),
                                          SlotOf(&C::GetPageOffsetY),
                                          SlotOf(&C::GetModel),
                                          SlotOf(&C::get_prtdev),
                                          SlotOf(&C::Tag_FormatName),
                                          SlotOf(&C::Tag_Copies),
                                          SlotOf(&C::Tag_SerializedCount),
                                          SlotOf(&C::Tag_BatchCount),
                                          SlotOf(&C::Phase),
                                          SlotOf(&C::Escape),
                                          SlotOf(&C::StartJob),
                                          SlotOf(&C::StartPage),
                                          SlotOf(&C::EndPage),
                                          SlotOf(&C::EndJob),
                                          SlotOf(&C::GetDC),
                                          SlotOf(&C::GetCacheInformation),
                                          SlotOf(&C::CacheAction),
                                          SlotOf(&C::CacheItemAction),
                                          SlotOf(&C::SendConfiguration),
                                          SlotOf(&C::IsMonitorSupported),
                                          SlotOf(&C::IsStatusCleaningSupportOnly),
                                          SlotOf(&C::QueryStart),
                                          SlotOf(&C::QueryRequest),
                                          SlotOf(&C::QueryRequestWriteOnly),
                                          SlotOf(&C::QueryRequestReadOnly),
                                          SlotOf(&C::QueryEnd),
                                          SlotOf(&C::QueryExecute),
                                          SlotOf(&C::QueryResponseBinary),
                                          SlotOf(&C::QueryResponseString),
                                          SlotOf(&C::QueryExecuteSilently)};
    std::vector<ptrdiff_t> expected(slots.size());
    // Counting starts at 1, so write_packet is expected in slot 1, GetDPI in slot 2 and
    // QueryExecuteSilently, the last of the 36, in slot 36.
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(slots, expected);
}

TEST(Channel, LooseDataBecomesAJobOfItsOwnHoweverLongItIs) {
    MonitoredPrinter printer;
    const auto ui = MakeUI(printer);
    // That makes 65535 + 3 = 65538 bytes, more than a 16-bit length can hold. The zero near the
    // end shows that the data goes by its count and not by a terminator, which is also why the
    // literal needs an explicit 3.
    const std::string data = std::string(UINT16_MAX, 'a') + std::string("b\0c", 3);
    // The channel is a temporary and is gone at the end of this statement, before the job is
    // looked at. No StartJob was called, yet the data is expected as one job.
    SpoolerInterface_UI(ui.get()).write_packet(data.data(), static_cast<int>(data.size()));
    EXPECT_EQ(printer.Machine().Jobs(), OStringArray{"write_packet"});
    EXPECT_TRUE(printer.Machine().Received() == data);
}

TEST(Channel, BlocksTheShadowForAsLongAsItHasADeviceContext) {
    SamplePrinter printer;
    printer.MakeClient();
    ScriptedMonitor monitor;
    const auto ui = MakeUI(printer);
    // The policy belongs to the UI and not to the channel, so it can still be read after the inner
    // block has ended.
    const NetworkPolicy& policy = ui->GetNetworkPolicy();
    {
        SpoolerInterface_UI channel(ui.get());
        // Ending a job when none was started reports failure.
        EXPECT_FALSE(channel.EndJob());
        channel.SendConfiguration();
        EXPECT_TRUE(policy.IsShadowBlocked());

        // Starting a raw job is expected to lift the block that SendConfiguration left, and a job
        // number of 0 would mean failure.
        ASSERT_NE(channel.StartJob("Raw", SpoolerInterface::kRawJob | SpoolerInterface::kUrgentJob), 0u);
        EXPECT_FALSE(policy.IsShadowBlocked());
        channel.write_packet("a\0b", 3);
        EXPECT_TRUE(channel.EndJob());
        EXPECT_EQ(printer.PortBytes(), std::string("a\0b", 3));

        // Asking for the resolution after the job brings the block back. It then lasts until the
        // channel is destroyed at the end of the block, which the last check confirms.
        EXPECT_GT(channel.GetDPI(), 0);
        EXPECT_TRUE(policy.IsShadowBlocked());
    }
    EXPECT_FALSE(policy.IsShadowBlocked());
}

TEST(Channel, MonitoringDependsOnThePortTheModelAndTheMonitor) {
    const struct {
        const char* port;
        const char* monitorSays;
        bool supported;
    } cases[] = {
        {"USB", "1", true}, {"LPT", "1", false}, {"COM", "1", true}, {"TCP/IP", "0", false}, {"FILE", "1", false}};
    const SamplePrinter printer("Label", {{"StatusPortFlags", "0x4"}});
    ScriptedMonitor monitor;
    for (const auto& each : cases) {
        // The fourth field carries the monitor's own verdict and the fifth the port. A verdict of
        // 1 is not enough by itself: USB and COM pass with it, while LPT and FILE are refused.
        monitor.AnswerState(std::string("8.1;;0;") + each.monitorSays + ";" + each.port + ";1;0");
        // The temporary UI lives until the whole expression is done, so the channel's pointer
        // stays valid. Building a new one for each row makes it start from the answer just
        // scripted.
        EXPECT_EQ(SpoolerInterface_UI(MakeUI(printer).get()).IsMonitorSupported(), each.supported) << each.port;
    }
}

}  // namespace
