#include "support/clean_machine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class CleanMachine : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { WipeStoredSettings(); }
    void OnTestEnd(const testing::TestInfo&) override { EXPECT_TRUE(HeapsAreIntact()); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CleanMachine);
    return RUN_ALL_TESTS();
}
