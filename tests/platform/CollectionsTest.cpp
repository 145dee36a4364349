/*
 * Exercises the framework's array, list and map classes and pins down their results step by step.
 * Each test builds one container and carries it through a chain of changes, so an expected value
 * depends on the calls above it and reordering them breaks the later checks. Three small helpers
 * copy a container into a std::vector, which lets the whole content be compared in one assertion.
 * Walking a list both ways checks the forward and the backward links separately.
 */
#include "platform/framework/Collections.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace collections_test {

std::vector<CString> Forward(const CStringList& list)
{
    std::vector<CString> items;
    // GetNext returns the element at pos and moves pos on; pos becomes null after the tail, which
    // ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(list.GetNext(pos));
    return items;
}

std::vector<CString> Backward(const CStringList& list)
{
    std::vector<CString> items;
    for (POSITION pos = list.GetTailPosition(); pos;)
        items.push_back(list.GetPrev(pos));
    return items;
}

std::vector<DWORD> Items(const CDWordArray& array)
{
    return std::vector<DWORD>(array.GetData(), array.GetData() + array.GetSize());
}


TEST(Collections, ArrayGrowsInsertsAndRemovesLikeTheFramework)
{
    CDWordArray array;
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_EQ(array.GetUpperBound(), -1);
    EXPECT_EQ(array.Add(10), 0);
    EXPECT_EQ(array.Add(20), 1);
    // Two copies of 15 go in before index 1, so 20 moves from index 1 to index 3.
    array.InsertAt(1, 15, 2);
    EXPECT_EQ(Items(array), (std::vector<DWORD>{10, 15, 15, 20}));
    // Inserting past the end fills the gap with zeros.
    array.InsertAt(6, 99);
    EXPECT_EQ(Items(array), (std::vector<DWORD>{10, 15, 15, 20, 0, 0, 99}));
    // Takes out indexes 1 to 3, that is 15, 15 and 20.
    array.RemoveAt(1, 3);
    EXPECT_EQ(Items(array), (std::vector<DWORD>{10, 0, 0, 99}));
    // The array has four elements, so setting index 5 grows it to six and leaves a zero at index
    // 4.
    array.SetAtGrow(5, 7);
    array[1] = 3;
    array.ElementAt(2) += 4;
    EXPECT_EQ(Items(array), (std::vector<DWORD>{10, 3, 4, 99, 0, 7}));
    // Append returns the index of the first added element, here the old size 6. The source is the
    // array itself, so its size has to be read before it grows.
    EXPECT_EQ(array.Append(array), 6);
    EXPECT_EQ(array.GetCount(), 12);
    array.SetSize(2);
    EXPECT_EQ(Items(array), (std::vector<DWORD>{10, 3}));

    CDWordArray copy;
    copy.Copy(array);
    copy.InsertAt(0, copy[1]); // the value refers into the array being grown
    EXPECT_EQ(Items(copy), (std::vector<DWORD>{3, 10, 3}));

    CStringArray strings;
    strings.Add(u"one");
    strings.Add(CString(u"two"));
    strings.InsertAt(0, u"zero");
    EXPECT_EQ(strings.GetAt(2), u"two");
    strings.RemoveAll();
    EXPECT_EQ(strings.GetSize(), 0);
}

TEST(CollectionsDeathTest, IndexOutsideTheArrayStopsTheProgram)
{
    CPtrArray array;
    array.Add(nullptr);
    // The statement runs in a child process, and the second argument must match what that process
    // prints before it dies. Index 1 is the first one past a single element.
    EXPECT_DEATH(array.GetAt(1), "GetAt");
    // The start index is valid here; it is the count of 2 that runs past the end.
    EXPECT_DEATH(array.RemoveAt(0, 2), "RemoveAt");
    CPtrList list;
    EXPECT_DEATH(list.GetHead(), "GetHead");
}

TEST(Collections, ListInsertsAndRemovesWhileWalking)
{
    CStringList list;
    for (const char16_t* s : {u"a", u"b", u"c", u"d"})
        list.AddTail(s);
    const POSITION b = list.Find(u"b");
    ASSERT_NE(b, nullptr);
    list.InsertAfter(b, u"b2");
    list.InsertBefore(list.GetHeadPosition(), u"start");
    list.InsertAfter(list.GetTailPosition(), u"end");
    // With a null position InsertAfter adds at the tail, and InsertBefore below adds at the head.
    list.InsertAfter(nullptr, u"tail");
    list.InsertBefore(nullptr, u"head");
    EXPECT_EQ(Forward(list), (std::vector<CString>{u"head", u"start", u"a", u"b", u"b2", u"c", u"d", u"end", u"tail"}));

    // The usual loop: keep the current position, step on, then remove.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION current = pos;
        // The reference points into the node at current, so it may be read only until RemoveAt.
        // pos has already left that node.
        const CString& item = list.GetNext(pos);
        if (item.GetLength() != 1)
            list.RemoveAt(current);
    }
    EXPECT_EQ(Forward(list), (std::vector<CString>{u"a", u"b", u"c", u"d"}));
    EXPECT_EQ(Backward(list), (std::vector<CString>{u"d", u"c", u"b", u"a"}));

    EXPECT_EQ(list.GetAt(list.FindIndex(2)), u"c");
    // Four elements have indexes 0 to 3, so 4 is the first that gives no position.
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.Find(u"missing"), nullptr);
    list.SetAt(list.FindIndex(0), u"A");
    EXPECT_EQ(list.RemoveHead(), u"A");
    EXPECT_EQ(list.RemoveTail(), u"d");
    list.AddTail(&list); // appending a list to itself doubles it once
    EXPECT_EQ(Forward(list), (std::vector<CString>{u"b", u"c", u"b", u"c"}));
    EXPECT_EQ(list.GetCount(), 4);
    // A search with a start position begins after it: from the first "b" at index 0 it finds the
    // one at index 2.
    EXPECT_EQ(list.Find(u"b", list.Find(u"b")), list.FindIndex(2));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(Collections, ObjectListHoldsPointers)
{
    int a = 1, b = 2;
    CPtrList list;
    list.AddHead(&b);
    list.AddHead(&a);
    EXPECT_EQ(list.GetHead(), &a);
    EXPECT_EQ(list.GetTail(), &b);
    EXPECT_EQ(list.Find(&b), list.GetTailPosition());
    CObList objects;
    // The cast picks the overload for a single object, as AddTail also accepts a whole list. A
    // null pointer counts as an element.
    objects.AddTail(static_cast<CObject*>(nullptr));
    EXPECT_EQ(objects.GetCount(), 1);
}

TEST(Collections, MapsLookUpIterateAndRemoveDuringIteration)
{
    int values[4] = {};
    CMapStringToPtr map;
    map.SetAt(u"one", &values[0]);
    map.SetAt(u"two", &values[1]);
    map[u"three"] = &values[2];
    map.SetAt(u"one", &values[3]); // replaces
    EXPECT_EQ(map.GetCount(), 3);
    void* found = nullptr;
    EXPECT_TRUE(map.Lookup(u"one", found));
    EXPECT_EQ(found, &values[3]);
    EXPECT_FALSE(map.Lookup(u"ONE", found)); // keys match exactly

    std::set<CString> seen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        void* value = nullptr;
        // pos moves to the next entry before the current one is removed, and key is a separate
        // string, so RemoveKey does not disturb the walk.
        map.GetNextAssoc(pos, key, value);
        // insert reports false for a key already in the set, so an entry visited twice fails here.
        EXPECT_TRUE(seen.insert(key).second);
        EXPECT_TRUE(map.RemoveKey(key));
    }
    EXPECT_EQ(seen, (std::set<CString>{u"one", u"two", u"three"}));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.RemoveKey(u"one"));
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    CMapStringToString names;
    names[u"a"] = u"x";
    names.SetAt(u"b", u"y");
    CString text;
    EXPECT_TRUE(names.Lookup(u"b", text));
    EXPECT_EQ(text, u"y");

    CMapWordToPtr byWord;
    byWord.SetAt(7, &values[0]);
    EXPECT_TRUE(byWord.Lookup(7, found));
    EXPECT_FALSE(byWord.Lookup(8, found));

    CMapPtrToPtr byPointer;
    byPointer[&values[1]] = &values[2];
    EXPECT_TRUE(byPointer.Lookup(&values[1], found));
    EXPECT_EQ(found, &values[2]);
}

}  // namespace collections_test
