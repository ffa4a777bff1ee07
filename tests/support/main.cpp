/*
 * Runs the tests with two listeners around each: one wipes stored settings before it and checks
 * the heaps after it, the other begins and ends the scripted answers.
 */
#include "support/child_test.h"
#include "support/clean_machine.h"
#include "support/crash_report.h"
#include "support/scripted_answers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A test that runs in a child process works on the machine of the test that started it.
class CleanMachine : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        // Without a buffer the call gives the size needed, terminator included, so even an empty
        // variable counts as set.
        if (!GetEnvironmentVariableW(kChildTestVariable, nullptr, 0))
            WipeStoredSettings();
    }
    void OnTestEnd(const testing::TestInfo&) override { EXPECT_TRUE(HeapsAreIntact()); }
};

class UserStandIn : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { BeginScriptedAnswers(); }
    void OnTestEnd(const testing::TestInfo&) override { EndScriptedAnswers(); }
};

}  // namespace

int main(int argc, char** argv) {
    ReportCrashes();
    testing::InitGoogleMock(&argc, argv);
    // GoogleTest calls the start events in this order and the end events in reverse, so the heaps
    // are checked after the scripted answers have ended.
    testing::UnitTest::GetInstance()->listeners().Append(new CleanMachine);
    testing::UnitTest::GetInstance()->listeners().Append(new UserStandIn);
    return RUN_ALL_TESTS();
}
