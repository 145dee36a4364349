// The library through its exports alone, in the order a host calls them, on
// effect files our own writer made.

#include "engine/TorvaneApi.h"
#include "common/ScratchFolder.h"
#include "engine/GraphTestNodes.h"
#include "engine/NodfxFixtures.h"
#include "engine/imaging/ISImageEx.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace torvane_api_test {

using namespace torvane;
using namespace graphtest;
using namespace nodfxtest;

constexpr unsigned kDone = 32813;
constexpr unsigned kAborted = 32817;
constexpr unsigned kProgress = 2049;
// A label beyond the Basic Multilingual Plane crosses as one wchar_t.
const wchar_t* const kWideLabel = L"Canvas Width \U0001F600";

std::vector<unsigned char> Pixels(int width, int height, unsigned char seed)
{
    std::vector<unsigned char> bits(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<unsigned char>(seed + i * 13);
    return bits;
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// main → pin → (middle) → Output, with one published entry bound to the
// main image's width and a Parameters Group holding the same entry.
Bytes MakeEffect(int middleType = 0, const CString& label = CString(u"Canvas Width \U0001F600"))
{
    CGraphMaster master;
    if (middleType)
        Chain(master, {8, middleType});
    else
        Chain(master, {8});
    CGraphParameter published;
    published.AddEntry(label, 1500, 10, 6000, 16, 0, master.m_mainImageId, 4);
    const int group = master.AddNode(CGraphMaster::kParamsGroupType, 500, 500, nullptr);
    master.FindNode(group)->GetParams().AddEntry(label, 1500, 10, 6000, 16, 0, master.m_mainImageId, 4);
    NodfxHeader header;
    header.m_name = u"Test effect";
    return StoreNodfx(master, published, header);
}

// main → Image → Output, the Image node reading the given picture.
Bytes MakeImageEffect(const CString& picture)
{
    CGraphMaster master;
    master.FindNode(Chain(master, {CGraphMaster::kImageInputType})[0])->GetParams().SetText(1, picture);
    CGraphParameter published;
    NodfxHeader header;
    return StoreNodfx(master, published, header);
}

// A square picture, all green or with its right half magenta: colours that
// read the same whichever way round red and blue are stored.
bool SavePicture(const CString& path, int side, bool magentaRight)
{
    CISImageEx image;
    if (image.Create(side, side, 24) != CISImageEx::resultOk) return false;
    for (int y = 0; y < side; ++y) {
        BYTE* pixel = image.GetPixels() + static_cast<size_t>(y) * image.GetRowBytes();
        for (int x = 0; x < side; ++x, pixel += 3) {
            const bool magenta = magentaRight && x >= side / 2;
            pixel[0] = pixel[2] = magenta ? 255 : 0;
            pixel[1] = magenta ? 0 : 255;
        }
    }
    return image.SaveFile(path, CISImageEx::typePng) == CISImageEx::resultOk;
}

struct Colours {
    int green = 0;
    int magenta = 0;
    bool operator==(const Colours& other) const { return green == other.green && magenta == other.magenta; }
};

std::ostream& operator<<(std::ostream& out, const Colours& c)
{
    return out << c.green << " green, " << c.magenta << " magenta";
}

Colours CountColours(const std::vector<unsigned char>& bits)
{
    Colours counted;
    for (size_t i = 0; i + 3 < bits.size(); i += 4) {
        counted.green += bits[i] == 0 && bits[i + 1] == 255 && bits[i + 2] == 0;
        counted.magenta += bits[i] == 255 && bits[i + 1] == 0 && bits[i + 2] == 255;
    }
    return counted;
}

// The library's output when it is width × height, else nothing.
std::vector<unsigned char> OutputOf(int width, int height)
{
    int outWidth = -1;
    int outHeight = -1;
    torvane_GetOutputSize(outWidth, outHeight);
    std::vector<unsigned char> out(static_cast<size_t>(width) * height * 4);
    if (outWidth != width || outHeight != height || torvane_GetOutputBuffer(out.data(), width, height) != 1) return {};
    return out;
}

std::wstring Wide(const CString& text) { return std::wstring(text.Str().begin(), text.Str().end()); }

DWORD g_now = 100000;
DWORD TestClock()
{
    return g_now;
}

int AnswerQuietly(const CString&, const CString&, UINT)
{
    return IDOK;
}

// The library's state for one test: a fresh graph at the start, none after.
class TorvaneApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        VsSetTickCountHook(&TestClock);
        m_savedBox = VsSetMessageBoxHandler(&AnswerQuietly);
        torvane_ReInitGraph();
    }
    void TearDown() override
    {
        torvane_Abort(1);
        torvane_CleanMemory();
        VsSetMessageBoxHandler(m_savedBox);
        VsSetTickCountHook(nullptr);
    }
    std::wstring Save(const std::string& name, const Bytes& bytes)
    {
        WriteBytes(m_folder.Child(name), bytes);
        const CString path = m_folder.ChildC(name);
        return std::wstring(path.Str().begin(), path.Str().end());
    }

    ScratchFolder m_folder;
    VsMessageBoxHandler m_savedBox = nullptr;
};


TEST_F(TorvaneApi, TheHostCallingOrderOnAFileOfOurOwn)
{
    EXPECT_EQ(torvane_GetNumObjects(), 2);
    EXPECT_EQ(torvane_GetNumParams(), 0);
    EXPECT_EQ(std::wstring(torvane_GetCurrentNODFXCHAR()), L"");
    EXPECT_EQ(torvane_GetVersion(), 200);
    EXPECT_EQ(torvane_IsIS6Static(), 1);
    CRecordingWnd window;
    torvane_SetMessages(kDone, kAborted, kProgress);
    const std::wstring path = Save("effect.nodfx", MakeEffect());
    ASSERT_EQ(torvane_LoadNodfx(path.c_str()), 1);
    EXPECT_EQ(std::wstring(torvane_GetCurrentNODFXCHAR()), path);
    EXPECT_EQ(torvane_GetNumObjects(), 4);
    ASSERT_EQ(torvane_GetNumParams(), 1);
    EXPECT_EQ(std::wstring(torvane_GetParamLabelCHAR(0)), kWideLabel);

    // The live preview, in the caller's thread: done before the call returns.
    std::vector<unsigned char> preview = Pixels(40, 30, 3);
    ASSERT_EQ(torvane_ProcessQuickImageNoMT(preview.data(), 40, 30, &window, 80, 60, 0.5), 1);
    ASSERT_FALSE(window.messages.empty());
    EXPECT_EQ(window.messages.back().kind, Message::Done);
    EXPECT_EQ(torvane_IsFinalImage(), 0);
    int width = -1;
    int height = -1;
    torvane_GetOutputSize(width, height);
    ASSERT_EQ(width, 40);
    ASSERT_EQ(height, 30);
    std::vector<unsigned char> out(preview.size());
    EXPECT_EQ(torvane_GetOutputBuffer(out.data(), 41, 30), 0);
    ASSERT_EQ(torvane_GetOutputBuffer(out.data(), 40, 30), 1);
    EXPECT_EQ(out, preview);

    // The final run on the worker: progress, then done, to the window.
    window.messages.clear();
    g_now += 1000;
    std::vector<unsigned char> full = Pixels(120, 90, 7);
    ASSERT_EQ(torvane_ProcessFullImage(full.data(), 120, 90, &window), 1);
    ASSERT_TRUE(window.WaitForEnd(5000));
    EXPECT_EQ(window.messages.front().kind, Message::Progress);
    EXPECT_EQ(window.messages.back().kind, Message::Done);
    EXPECT_EQ(torvane_IsFinalImage(), 1);
    while (torvane_IsRunning())
        VsWaitForMessage(10);
    torvane_GetOutputSize(width, height);
    ASSERT_EQ(width, 120);
    ASSERT_EQ(height, 90);
    out.assign(full.size(), 0);
    ASSERT_EQ(torvane_GetOutputBuffer(out.data(), 120, 90), 1);
    EXPECT_EQ(out, full);
    torvane_GetStepPreviewSize(width, height);
    ASSERT_GT(width, 0);
    std::vector<unsigned char> step(static_cast<size_t>(width) * height * 4, 0);
    torvane_GetStepPreview(step.data(), width, height);
    EXPECT_NE(step, std::vector<unsigned char>(step.size(), 0));
    EXPECT_EQ(torvane_HasErrors(), 0);

    // Published parameters hold to their range and reach the bound node.
    torvane_SetParams(0, 99999);
    EXPECT_EQ(torvane_GetParams(0), 6000);
    int kind = 0;
    double value = 0, min = 0, max = 0, extra = 1;
    torvane_GetAllParams(0, kind, value, min, max, extra);
    EXPECT_EQ(kind, 16);
    EXPECT_EQ(value, 6000);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 6000);
    EXPECT_EQ(extra, 0);
    torvane_SetParam01(0, -3);
    EXPECT_EQ(torvane_GetParams(0), 10);
    EXPECT_EQ(torvane_GetParam01(0), 0.0);
    min = max = 77;
    torvane_GetAllParams(9, kind, value, min, max, extra);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(min, 77);
    EXPECT_EQ(max, 77);
    EXPECT_EQ(std::wstring(torvane_GetParamLabelCHAR(9)), L"Nop");

    torvane_ProcessCleanUpMemory();
    torvane_GetOutputSize(width, height);
    EXPECT_EQ(width, 0);
    // An Output node without an image matches 0 x 0 and copies nothing.
    EXPECT_EQ(torvane_GetOutputBuffer(nullptr, 0, 0), 1);

    // The end: the graph goes, the published list stays.
    torvane_CleanMemory();
    EXPECT_EQ(torvane_GetNumObjects(), 0);
    EXPECT_EQ(torvane_HasErrors(), -1);
    EXPECT_EQ(torvane_IsRunning(), 0);
    EXPECT_EQ(torvane_IsFinalImage(), 0);
    EXPECT_EQ(torvane_GetOutputBuffer(out.data(), 120, 90), 0);
    EXPECT_EQ(std::wstring(torvane_GetCurrentNODFXCHAR()), L"");
    EXPECT_EQ(torvane_GetNumParams(), 1);
    torvane_DeInitializeIS6();
    EXPECT_EQ(torvane_GetNumObjects(), 0);
}

TEST_F(TorvaneApi, AbortStopsARunningWorker)
{
    CTestTypes types;
    CRecordingWnd window;
    torvane_SetMessages(kDone, kAborted, kProgress);
    ASSERT_EQ(torvane_LoadNodfx(Save("long.nodfx", MakeEffect(kLong)).c_str()), 1);
    std::vector<unsigned char> image = Pixels(16, 16, 1);
    ASSERT_EQ(torvane_ProcessFullImage(image.data(), 16, 16, &window), 1);
    // A second request within the guard time is refused.
    EXPECT_EQ(torvane_ProcessFullImage(image.data(), 16, 16, &window), 0);
    EXPECT_EQ(torvane_IsRunning(), 1);
    torvane_Abort(1);
    EXPECT_EQ(torvane_IsRunning(), 0);
    ASSERT_FALSE(window.messages.empty());
    EXPECT_EQ(window.messages.back().kind, Message::Aborted);
}

TEST_F(TorvaneApi, RefusedDamagedAndMissingFilesGiveZeroAndTheDefaultGraph)
{
    ASSERT_EQ(torvane_LoadNodfx(Save("good.nodfx", MakeEffect()).c_str()), 1);
    const std::wstring good(torvane_GetCurrentNODFXCHAR());
    Bytes wrongMagic = MakeEffect();
    wrongMagic[0] ^= 0x55;
    Bytes truncated = MakeEffect();
    truncated.resize(truncated.size() / 2);
    for (const Bytes& bytes : {wrongMagic, truncated}) {
        ASSERT_EQ(torvane_LoadNodfx(Save("bad.nodfx", bytes).c_str()), 0);
        EXPECT_EQ(torvane_GetNumObjects(), 2);
        EXPECT_EQ(torvane_GetNumParams(), 0);
        EXPECT_EQ(std::wstring(torvane_GetCurrentNODFXCHAR()), good);
        EXPECT_EQ(torvane_TestProcessNoMT(), 1);
        EXPECT_EQ(torvane_HasErrors(), 0);
    }
    // A file that cannot be opened keeps the published list and the path.
    ASSERT_EQ(torvane_LoadNodfx(good.c_str()), 1);
    const std::wstring missing = Save("x", {}) + L"-missing";
    EXPECT_EQ(torvane_LoadNodfx(missing.c_str()), 0);
    EXPECT_EQ(torvane_LoadNodfx(nullptr), 0);
    EXPECT_EQ(torvane_GetNumObjects(), 2);
    EXPECT_EQ(torvane_GetNumParams(), 1);
    EXPECT_EQ(std::wstring(torvane_GetCurrentNODFXCHAR()), good);
}

TEST_F(TorvaneApi, PathsOfAnyLengthAndLongLabelsCrossTheBoundary)
{
    // Far past the 256 units a fixed buffer would hold.
    std::string deep = "dir-" + std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(120, 'c');
    std::filesystem::create_directories(m_folder.Child(deep));
    const std::wstring path = Save(deep + "/effect.nodfx", MakeEffect());
    ASSERT_GT(path.size(), 400u);
    ASSERT_EQ(torvane_LoadNodfx(path.c_str()), 1);
    EXPECT_EQ(std::wstring(torvane_GetCurrentNODFXCHAR()), path);
    // A label is cut to 8191 units, never inside a surrogate pair.
    const CString longLabel = CString(u'x', 8190) + CString(u"\U0001F600 and more");
    ASSERT_EQ(torvane_LoadNodfx(Save("long-label.nodfx", MakeEffect(0, longLabel)).c_str()), 1);
    EXPECT_EQ(std::wstring(torvane_GetParamLabelCHAR(0)), std::wstring(8190, L'x'));
}

TEST_F(TorvaneApi, MessagesReachTheGraphOnlyWhenAllThreeAreSet)
{
    torvane_SetMessages(0, 0, 0);
    torvane_ReInitGraph();
    CRecordingWnd window;
    std::vector<unsigned char> image = Pixels(4, 4, 1);
    ASSERT_EQ(torvane_ProcessQuickImageNoMT(image.data(), 4, 4, &window, 0, 0, 1.0), 1);
    // The new graph kept its own numbers, which the window listens for.
    ASSERT_FALSE(window.messages.empty());
    EXPECT_EQ(window.messages.back().kind, Message::Done);
    // The test run tells no window anything.
    window.messages.clear();
    EXPECT_EQ(torvane_TestProcessNoMT(), 1);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(torvane_ProcessQuickImageNoMT(image.data(), 0, 4, &window, 0, 0, 1.0), 0);
}

TEST_F(TorvaneApi, TheThreadedPreviewEndsWithDoneAndLeavesThePreviewImage)
{
    CRecordingWnd window;
    torvane_SetMessages(kDone, kAborted, kProgress);
    ASSERT_EQ(torvane_LoadNodfx(Save("effect.nodfx", MakeEffect()).c_str()), 1);
    g_now += 1000;
    std::vector<unsigned char> preview = Pixels(40, 30, 5);
    EXPECT_EQ(torvane_ProcessQuickImage(preview.data(), 0, 30, &window, 80, 60, 0.5), 0);
    ASSERT_EQ(torvane_ProcessQuickImage(preview.data(), 40, 30, &window, 80, 60, 0.5), 1);
    ASSERT_TRUE(window.WaitForEnd(5000));
    EXPECT_EQ(window.messages.back().kind, Message::Done);
    while (torvane_IsRunning()) VsWaitForMessage(10);
    EXPECT_EQ(torvane_IsFinalImage(), 0);
    EXPECT_EQ(OutputOf(40, 30), preview);
}

TEST_F(TorvaneApi, AReplacedPictureAndThePartInViewReachTheNextPreview)
{
    const CString green = m_folder.ChildC("green.png");
    const CString split = m_folder.ChildC("split.png");
    ASSERT_TRUE(SavePicture(green, 20, false));
    ASSERT_TRUE(SavePicture(split, 20, true));
    ASSERT_EQ(torvane_LoadNodfx(Save("image.nodfx", MakeImageEffect(green)).c_str()), 1);
    CRecordingWnd window;
    std::vector<unsigned char> main = Pixels(20, 20, 9);
    // The preview of the part from `left` to `right` of the width, all of the height.
    auto preview = [&](double left, double right) {
        if (torvane_ProcessQuickImageNoMTEx(main.data(), 20, 20, &window, 20, 20, left, 0, right, 1, 1.0) != 1)
            return Colours{-1, -1};
        return CountColours(OutputOf(20, 20));
    };
    EXPECT_EQ(preview(0, 1), (Colours{400, 0}));
    // There is one Image node: the second one's picture goes nowhere.
    torvane_ReplaceInputCHAR(1, Wide(split).c_str());
    EXPECT_EQ(preview(0, 1), (Colours{400, 0}));
    torvane_ReplaceInputCHAR(0, Wide(split).c_str());
    EXPECT_EQ(preview(0, 1), (Colours{200, 200}));
    // Only the picture's right half is in view, and it fills the preview.
    EXPECT_EQ(preview(0.5, 1), (Colours{0, 400}));
    EXPECT_EQ(torvane_ProcessQuickImageNoMTEx(main.data(), 0, 20, &window, 20, 20, 0.5, 0, 1, 1, 1.0), 0);
}

TEST_F(TorvaneApi, TheStandaloneEntryLeavesBothPicturesAlone)
{
    std::vector<unsigned char> a = Pixels(4, 3, 1);
    std::vector<unsigned char> b = Pixels(2, 2, 2);
    const std::vector<unsigned char> aBefore = a;
    const std::vector<unsigned char> bBefore = b;
    torvane_standalone(a.data(), 4, 3, b.data(), 2, 2, 1);
    EXPECT_EQ(a, aBefore);
    EXPECT_EQ(b, bBefore);
}

}  // namespace torvane_api_test
