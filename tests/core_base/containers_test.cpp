/*
 * Pins down how the core containers grow, edit, look up and name their elements, and how
 * exceptions leave the core and stop at a boundary. Each test builds its own objects, so none
 * depends on another. Within a test the calls build on one another, and the expected contents are
 * the result of the whole sequence.
 */
#include <gmock/gmock.h>

#include "core/base/containers.h"
#include "core/base/exception.h"
#include "core/base/file_version_info.h"
#include "core/base/olist.h"

using testing::ElementsAre;

TEST(OTypedArray, GrowsByAnEighthWithinBounds) {
    // Growth is an eighth of the size, but at least 4 and at most 1024: 10 gains 4, 800 gains 100,
    // and 20000 gains 1024 rather than 2500. SetSize on a new array allocates exactly, and
    // shrinking to 3 gives no storage back.
    for (const auto& [size, grown] : {std::pair{10, 14}, {800, 900}, {20000, 21024}}) {
        OTypedArray<int> array;
        array.SetSize(size);
        EXPECT_EQ(array.GetCapacity(), size);
        array.Add(1);
        array.SetSize(3);
        EXPECT_EQ(array.GetCapacity(), grown);
    }
}

TEST(OTypedArray, ZeroesWhatItUncoversAndShiftsOnEdits) {
    OTypedArray<int> array{1, 2, 3};
    // The steps give 1, then 1 0 0 4, where the old 2 and 3 must not reappear, then 1 9 0 0 4,
    // then 1 9 0 4. Appending the array to itself must survive its own storage moving.
    array.SetSize(1);
    array.SetAtGrow(3, 4);
    array.InsertAt(1, 9);
    array.RemoveAt(2);
    array.Append(array);
    EXPECT_THAT(std::vector(array.begin(), array.end()), ElementsAre(1, 9, 0, 4, 1, 9, 0, 4));
}

TEST(OTypedArray, FailedGrowthThrowsAndChangesNothing) {
    // Elements of 128 KiB make INT_MAX of them about 256 TiB, which no allocation can meet, while
    // the count itself still fits an int.
    OTypedArray<std::array<char, 1 << 17>> array;
    array.SetSize(1);
    EXPECT_THROW(array.SetAtGrow(INT_MAX - 1, {}), std::bad_alloc);
    EXPECT_EQ(array.GetSize(), 1);
}

TEST(OStringMap, KeysWithOneHashStayApart) {
    // The rest proves something only while these two keys collide, so that is asserted first.
    // Removing one of them must leave the other within reach.
    ASSERT_EQ(OStringMap<int>::HashKey("plumless"), OStringMap<int>::HashKey("buckeroo"));
    OStringMap<int> map;
    map.SetAt("plumless", 1);
    map.SetAt("other", 5);
    EXPECT_EQ(map.FindKey("buckeroo"), -1);

    map.SetAt("buckeroo", 2);
    map.SetAt("plumless", 3);
    map.RemoveKey("absent");
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_EQ(map.Lookup("plumless"), 3);
    map.RemoveKey("plumless");
    EXPECT_EQ(map.Lookup("plumless"), 0);
    EXPECT_EQ(map.Lookup("buckeroo"), 2);
    EXPECT_EQ(map.Lookup("other"), 5);
}

TEST(ONamedList, KeepsNamesUniqueAndForgetsDeletedNodes) {
    ONamedList_T<ONamedNode> list;
    // Names are compared without case: B becomes B (2), and the last b finds that taken too and
    // becomes b (3).
    for (const char* name : {"b", "gone", "B", "a", "b"})
        list.AddTail_UniqueName(new ONamedNode(name), true);
    list.AddTail_ReplaceName(new ONamedNode("A"));
    // Deleting a node takes it out of its list, so the loop below never meets it.
    delete list.Find("GONE");
    list.Sort();

    OStringArray names;
    for (const ONamedNode* node : list)
        names.Add(node->GetName());
    EXPECT_EQ(names, (OStringArray{"A", "b", "B (2)", "b (3)"}));
    EXPECT_EQ(list.GetCount(), 4);
}

TEST(Exceptions, CrossFromTheCoreAndStopAtABoundary) {
    const auto readMissingFile = [] { return FileVersionInfo("no such file.dll").GetVersionInfo().GetSize(); };
    EXPECT_THROW(readMissingFile(), OException);
    // A boundary returns the fallback it is given, or false for a bool without one.
    EXPECT_EQ(ExceptionBoundary("test", -1, readMissingFile), -1);
    EXPECT_FALSE(ExceptionBoundary("test", []() -> bool { throw std::bad_alloc(); }));
    EXPECT_NO_THROW(ExceptionBoundary("test", [] { throw OStdException("trouble"); }));
}
