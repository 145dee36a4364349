// An effect file written by our own code runs on a picture through the
// library's exports alone, and gives what the same nodes give called directly.

#include "engine/EndToEndEffect.h"
#include "engine/TorvaneApi.h"
#include "platform/framework/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace torvane;
using namespace graphtest;
using namespace nodfxtest;
using namespace endtoend;

namespace {

DWORD g_now = 500000;
DWORD TestClock()
{
    return g_now;
}

} // namespace

TEST(EffectFileRun, AnEffectOfOurOwnRunsThroughTheExportsAlone)
{
    ScopedHome home("docs");
    std::filesystem::create_directories(home.Folder().Child("docs"));
    VsSetTickCountHook(&TestClock);
    torvane_ReInitGraph();
    EffectSettings settings;
    settings.texture = WriteTexture(home.Folder(), 90, 70);
    const Bytes effect = MakeEffect(settings);
    const std::string effectPath = home.Folder().Child("run.nodfx");
    std::ofstream(effectPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(effect.data()), static_cast<std::streamsize>(effect.size()));
    const std::wstring widePath(effectPath.begin(), effectPath.end());
    ASSERT_EQ(torvane_LoadNodfx(widePath.c_str()), 1);
    EXPECT_EQ(torvane_GetNumObjects(), 7);

    CRecordingWnd window;
    torvane_SetMessages(kDone, 32817, 2049);
    const int width = 120;
    const int height = 80;
    std::vector<unsigned char> picture(static_cast<size_t>(width) * height * 4, 77);
    ASSERT_EQ(torvane_ProcessFullImage(picture.data(), width, height, &window), 1);
    ASSERT_TRUE(window.WaitForEnd(20000));
    EXPECT_EQ(window.messages.back().kind, Message::Done);
    while (torvane_IsRunning())
        VsWaitForMessage(10);
    EXPECT_EQ(torvane_HasErrors(), 0);

    int outWidth = 0;
    int outHeight = 0;
    torvane_GetOutputSize(outWidth, outHeight);
    ASSERT_EQ(outWidth, 60);
    ASSERT_EQ(outHeight, 40);
    std::vector<unsigned char> out(static_cast<size_t>(outWidth) * outHeight * 4);
    ASSERT_EQ(torvane_GetOutputBuffer(out.data(), outWidth, outHeight), 1);
    EXPECT_TRUE(out == RunDirectly(settings, width, height));

    // Without an output path from the host, Write File puts its PNG in the
    // documents folder; it reads back at the output's size.
    CISImageEx written;
    ASSERT_EQ(written.LoadFile(CString::FromUtf8(home.Folder().Child("docs/_thumb0001.png"))), 0);
    EXPECT_EQ(written.GetWidth(), 60);
    EXPECT_EQ(written.GetHeight(), 40);

    torvane_Abort(1);
    torvane_CleanMemory();
    VsSetTickCountHook(nullptr);
}
