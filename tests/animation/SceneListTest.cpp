/*
 * Checks a list of animation scenes: naming, order, copies, stored bytes with their frame counts,
 * and the archive record the list writes and reads. The editing tests change a list and compare
 * its names in order, so one comparison covers count, order and numbering. GoldenRecord spells out
 * the stored form byte by byte. The record tests compare a stored list with it, load it back, and
 * then feed the loader shortened and altered copies.
 */
#include "animation/SceneList.h"

#include "animation/AnimRecordBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scene_list_test {

std::string Narrow(const CString& s)
{
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i) out += static_cast<char>(s[i]);
    return out;
}

std::vector<std::string> Names(const CSceneList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) names.push_back(Narrow(list.GetSceneName(i)));
    return names;
}

// RemoveAllScenes has to leave the list empty, without the fresh first scene that RemoveScene puts
// back; otherwise the given names would start at index 1.
void Rename(CSceneList& list, std::initializer_list<const char16_t*> names)
{
    list.RemoveAllScenes();
    for (const char16_t* name : names) list.AddScene()->name = name;
}

TEST(SceneListTest, NewScenesAreNumbered)
{
    CSceneList list;
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Scene 1"}));
    EXPECT_EQ(list.currentScene, 0);
    list.AddScene();
    list.AddScene();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Scene 1", "Scene 2", "Scene 3"}));

    // Removing the only scene leaves a fresh first scene.
    CSceneList single;
    single.StoreScene(0, reinterpret_cast<const BYTE*>("xyz"), 3, 12);
    single.SetSceneName(0, _T("Intro"));
    single.RemoveScene(0);
    EXPECT_EQ(Names(single), (std::vector<std::string>{"Scene 1"}));
    EXPECT_EQ(single.GetFrameCount(0), 0);
    // Starts at -1 so that the 0 below can only come from GetSceneData.
    int size = -1;
    EXPECT_EQ(single.GetSceneData(0, size), nullptr);
    EXPECT_EQ(size, 0);
}

// The target is a gap in the old order. Moving A from 0 to 2 puts it in front of C, and since A
// has left its own place it ends at index 1: BACD. Targets 4, 9 and -1 mean the end, while a
// source outside 0 to 3 returns -1 and leaves the order alone.
TEST(SceneListTest, MoveDropsInFrontOfTheTarget)
{
    const struct {
        int from, to, result;
        const char* order;
    } moves[] = {
        {0, 2, 1, "BACD"},  {0, 4, 3, "BCDA"},  {3, 0, 0, "DABC"},  {0, 1, 0, "ABCD"},
        {2, 2, 2, "ABCD"},  {1, 9, 3, "ACDB"},  {2, -1, 3, "ABDC"}, {3, 1, 1, "ADBC"},
        {-1, 0, -1, "ABCD"}, {4, 0, -1, "ABCD"},
    };
    for (const auto& m : moves) {
        CSceneList list;
        Rename(list, {u"A", u"B", u"C", u"D"});
        EXPECT_EQ(list.MoveScene(m.from, m.to), m.result) << m.from << " to " << m.to;
        std::string order;
        for (const std::string& name : Names(list)) order += name;
        EXPECT_EQ(order, m.order) << m.from << " to " << m.to;
    }
}

TEST(SceneListTest, DuplicateStoreAndTotals)
{
    CSceneList list;
    Rename(list, {u"Intro", u"Outro"});
    const BYTE bytes[] = {1, 2, 3, 4};
    list.StoreScene(0, bytes, 4, 30);

    EXPECT_EQ(list.DuplicateScene(0), 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Intro", "Intro (copy)", "Outro"}));
    int size = 0;
    const BYTE* copy = list.GetSceneData(1, size);
    ASSERT_EQ(size, 4);
    EXPECT_NE(copy, list.GetSceneData(0, size));
    EXPECT_EQ(Bytes(copy, copy + 4), Bytes(bytes, bytes + 4));
    EXPECT_EQ(list.GetFrameCount(1), 30);

    EXPECT_EQ(list.DuplicateScene(2), 3);
    EXPECT_EQ(Narrow(list.GetSceneName(3)), "Outro (copy)");
    EXPECT_EQ(list.DuplicateScene(4), -1);
    EXPECT_EQ(list.DuplicateScene(-1), -1);

    // Storing past the end appends a numbered scene.
    CSceneList two;
    two.AddScene();
    // Index 5 is not kept: the list has two scenes, so the new one lands at index 2.
    two.StoreScene(5, bytes, 3, 45);
    EXPECT_EQ(Names(two), (std::vector<std::string>{"Scene 1", "Scene 2", "Scene 3"}));
    EXPECT_EQ(two.GetSceneData(2, size)[2], 3);
    EXPECT_EQ(size, 3);
    two.StoreScene(0, bytes, 4, 30);
    EXPECT_EQ(two.GetTotalFrames(), 75);

    // Storing a scene's own bytes again, and storing nothing.
    const BYTE* own = two.GetSceneData(0, size);
    // The source pointer lies in the buffer that is being replaced, so StoreScene must take the
    // bytes over before it lets the old buffer go.
    two.StoreScene(0, own, size, 31);
    EXPECT_EQ(Bytes(two.GetSceneData(0, size), two.GetSceneData(0, size) + 4), Bytes(bytes, bytes + 4));
    two.StoreScene(2, nullptr, 0, 0);
    EXPECT_EQ(two.GetSceneData(2, size), nullptr);
    EXPECT_EQ(size, 0);

    // Invalid indexes give neutral results and change nothing.
    EXPECT_EQ(two.GetSceneData(3, size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(two.GetSceneName(-1).IsEmpty());
    EXPECT_EQ(two.GetFrameCount(3), 0);
    EXPECT_FALSE(two.IsValidScene(3));
    two.SetSceneName(3, _T("nobody"));
    two.RemoveScene(-2);
    EXPECT_EQ(two.GetCount(), 3);
}

// A stored list of 49 bytes. After the current scene and the scene count, each scene has its name,
// frame count, data size, data and an end marker of 255; one more 255 ends the list. A name is FF
// FE FF, a length and two bytes per character, so "A" takes 6 bytes and the empty name 4.
Bytes GoldenRecord()
{
    Bytes expected;
    PutInt(expected, 1);  // current scene
    PutInt(expected, 2);
    PutBytes(expected, {0xFF, 0xFE, 0xFF, 1, 'A', 0});
    PutInt(expected, 30);
    PutInt(expected, 3);
    PutBytes(expected, {7, 8, 9});
    PutInt(expected, 255);
    PutBytes(expected, {0xFF, 0xFE, 0xFF, 0});
    PutInt(expected, 0);
    PutInt(expected, 0);
    PutInt(expected, 255);
    PutInt(expected, 255);
    return expected;
}

TEST(SceneListRecordTest, GoldenBytesAndRoundTrip)
{
    CSceneList list;
    const BYTE bytes[] = {7, 8, 9};
    list.StoreScene(0, bytes, 3, 30);
    list.SetSceneName(0, _T("A"));
    list.AddScene()->name = CString();
    list.currentScene = 1;
    const Bytes stored = StoredBytes(list);
    EXPECT_EQ(stored, GoldenRecord());

    CSceneList loaded;
    // The list holds three scenes beforehand, so two names afterwards show that loading replaces
    // the old content.
    loaded.AddScene();
    loaded.AddScene();
    LoadFromBytes(loaded, stored);
    EXPECT_EQ(loaded.currentScene, 1);
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(loaded.GetFrameCount(0), 30);
    EXPECT_EQ(StoredBytes(loaded), stored);

    // End markers are not checked.
    Bytes otherMarkers = stored;
    otherMarkers[otherMarkers.size() - 4] = 0;
    // Offset 25 is the first scene's end marker: 8 bytes of header, 6 of name, 8 for frame count
    // and data size, 3 of data.
    otherMarkers[8 + 6 + 8 + 3] = 1;
    LoadFromBytes(loaded, otherMarkers);
    EXPECT_EQ(StoredBytes(loaded), stored);

    // No scenes: the list stays empty.
    Bytes none;
    PutInt(none, 0);
    PutInt(none, 0);
    PutInt(none, 255);
    LoadFromBytes(loaded, none);
    EXPECT_EQ(loaded.GetCount(), 0);
    EXPECT_TRUE(loaded.GetSceneName(0).IsEmpty());
    EXPECT_EQ(loaded.GetTotalFrames(), 0);
}

TEST(SceneListRecordTest, DamagedRecordsRaiseTheArchiveException)
{
    const Bytes good = GoldenRecord();
    // Cuts the record at each length from 0 to 48. The test accepts whichever cause is reported;
    // -1 stands for a load that did not fail.
    for (size_t length = 0; length < good.size(); ++length) {
        CSceneList loaded;
        EXPECT_NE(LoadFailure(loaded, Bytes(good.begin(), good.begin() + length)), -1) << length;
    }

    // Scene counts and data sizes beyond what remains are refused before any allocation.
    const size_t countAt = 4;
    const size_t sizeAt = 8 + 6 + 4;
    // A count of 5 is refused too: a scene as small as the empty second one takes 16 bytes, so
    // five need 80 while 41 follow the count. Behind the data size only 27 bytes remain, far fewer
    // than 1000.
    const struct {
        size_t at;
        int32_t value;
    } damages[] = {
        {countAt, -1}, {countAt, INT32_MAX}, {countAt, 5}, {sizeAt, INT32_MAX}, {sizeAt, 1000},
    };
    for (const auto& d : damages) {
        Bytes damaged = good;
        Bytes value;
        PutInt(value, d.value);
        std::copy(value.begin(), value.end(), damaged.begin() + static_cast<long>(d.at));
        CSceneList loaded;
        EXPECT_EQ(LoadFailure(loaded, damaged), CArchiveException::badSchema) << d.at << " " << d.value;
    }
}

}  // namespace scene_list_test
