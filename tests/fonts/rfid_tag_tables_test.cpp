#include "fonts/rfid_tag_tables.h"

#include <gtest/gtest.h>

TEST(RfidTags, MalformedAnswerCountsAsNone) {
    const auto answer = [](int count, int nameOffset) {
        return ByteWriter().Zeros(8).U16(count).U16(0).U32(kTagPjm).U16(nameOffset).U16(0).CString("PJM").Take();
    };
    ASSERT_EQ(ParseRFIDTagTypes(answer(1, 20)).size(), 1u);
    EXPECT_EQ(ParseRFIDTagTypes(answer(1, 20))[0].name, L"PJM");
    EXPECT_TRUE(ParseRFIDTagTypes(answer(2, 20)).empty());
    EXPECT_TRUE(ParseRFIDTagTypes(answer(1, 24)).empty());
    EXPECT_TRUE(ParseRFIDTagTypes(ByteSpan(answer(1, 20)).first(23)).empty());
}
