// The program's effect-engine wrapper over the real engine library: the
// end-to-end effect loads and runs through it.

#include "effects/NodfxProcess.h"
#include "engine/EndToEndEffect.h"
#include "engine/TorvaneApi.h"
#include "platform/framework/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace nodfx_process_engine_test {

using namespace endtoend;

// Runs a generated effect through the program's wrapper and expects the same bytes as running its
// settings directly. The effect goes to disk first, because the wrapper loads by path, then a
// picture is processed in full and the test pumps messages until the run is over. A hooked clock
// reads a constant 900000 from before the wrapper is built until after it is destroyed. The last
// checks show that the engine's graph lives only as long as the wrapper.
DWORD TestClock()
{
    return 900000;
}


TEST(NodfxProcessEngine, LoadsAndRunsTheEndToEndEffect)
{
    ScopedHome home("docs");
    std::filesystem::create_directories(home.Folder().Child("docs"));
    VsSetTickCountHook(&TestClock);
    EffectSettings settings;
    settings.texture = WriteTexture(home.Folder(), 90, 70);
    const Bytes effect = MakeEffect(settings);
    // A space and a non-ASCII letter in the name put the UTF-8 path conversion to the test as
    // well.
    const std::string effectPath = home.Folder().Child("run \u00e9.nodfx");
    // The temporary stream closes at the end of this statement, so the whole effect is on disk
    // before anything loads it.
    std::ofstream(effectPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(effect.data()), static_cast<std::streamsize>(effect.size()));
    {
        CNodfxProcess process;
        EXPECT_EQ(torvane_GetNumObjects(), 2) << "a fresh graph: main image and output alone";
        EXPECT_EQ(process.GetVersionText(), CString(u"Version 2.00S"));
        // The failed load comes first, while no path has been set, so the empty path below shows
        // that a failure records nothing.
        EXPECT_EQ(process.LoadNodfx(CString::FromUtf8(effectPath + ".missing")), 0);
        EXPECT_TRUE(process.GetLoadedPath().IsEmpty());
        ASSERT_EQ(process.LoadNodfx(CString::FromUtf8(effectPath)), 1);
        EXPECT_EQ(process.GetLoadedPath(), CString::FromUtf8(effectPath));

        CRecordingWnd window;
        process.SetMessages(kDone, 32817, 2049);
        const int width = 120, height = 80;
        std::vector<unsigned char> picture(size_t(width) * height * 4, 77);
        ASSERT_EQ(CNodfxProcess::ProcessFullImage(picture.data(), width, height, &window), 1);
        EXPECT_EQ(process.IsFinalImage(), 1);
        ASSERT_TRUE(window.WaitForEnd(20000));
        EXPECT_EQ(window.messages.back().kind, Message::Done);
        // The end message alone is not taken as the end of the run; messages are pumped until the
        // engine itself reports idle.
        while (process.IsRunning())
            VsWaitForMessage(10);

        int outWidth = 0, outHeight = 0;
        process.GetOutputSize(outWidth, outHeight);
        ASSERT_EQ(outWidth, 60);
        ASSERT_EQ(outHeight, 40);
        std::vector<unsigned char> out(size_t(outWidth) * outHeight * 4);
        ASSERT_EQ(process.GetOutputBuffer(out.data(), outWidth, outHeight), 1);
        EXPECT_TRUE(out == RunDirectly(settings, width, height));
        process.Abort(1);
    }
    // Destroying the wrapper frees the graph: no output any more.
    int w = 5, h = 5;
    // Both start at 5, so reading 0 proves the call wrote them.
    torvane_GetOutputSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    VsSetTickCountHook(nullptr);
}

}  // namespace nodfx_process_engine_test
