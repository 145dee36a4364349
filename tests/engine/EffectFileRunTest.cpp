// An effect file written by our own code runs on a picture through the
// library's exports alone, and gives what the same nodes give called directly.

#include "engine/GraphTestNodes.h"
#include "engine/NodfxFixtures.h"
#include "engine/ScopedHome.h"
#include "engine/TorvaneApi.h"
#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/GraphBlurNodes.h"
#include "engine/nodes/GraphInput.h"
#include "engine/nodes/GraphScaleNodes.h"
#include "engine/nodes/GraphToneNodes.h"
#include "engine/nodes/GraphWriteFile.h"
#include "platform/framework/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace torvane;
using namespace graphtest;
using namespace nodfxtest;

namespace {

constexpr unsigned kDone = 32813;

CString WriteTexture(const ScratchFolder& folder, int width, int height)
{
    CQuickBitmap picture;
    FillImage(picture, width, height, 5);
    picture.SetAlpha(255);
    const CString path = folder.ChildC("texture.png");
    EXPECT_EQ(CISImageEx::SaveBGRAAsPNG(path, picture.GetBits(), width, height), 1);
    return path;
}

struct EffectSettings {
    CString texture;
    double blurRadius = 1.5;
    double brightness = 20;
    double contrast = 35;
    double percent = 50;
};

// Image → Gaussian Blur → Brightness && Contrast → Resize 50 % → Output,
// with Write File on the resized picture.
Bytes MakeEffect(const EffectSettings& s)
{
    CGraphMaster master;
    const int image = master.AddNode(CGraphInput::kTypeId, 100, 100, nullptr);
    const int blur = master.AddNode(CGraphGaussianBlur::kTypeId, 200, 100, nullptr);
    const int contrast = master.AddNode(CGraphContrast::kTypeId, 300, 100, nullptr);
    const int resize = master.AddNode(CGraphResize::kTypeId, 400, 100, nullptr);
    const int write = master.AddNode(CGraphWriteFile::kTypeId, 500, 200, nullptr);
    master.Connect(image, blur, 1);
    master.Connect(blur, contrast, 1);
    master.Connect(contrast, resize, 1);
    master.Connect(resize, master.m_outputId, 1);
    master.Connect(resize, write, 1);
    CGraphNode* node = master.FindNode(image);
    node->GetParams().SetText(CGraphInput::kFile, s.texture);
    node->SetParamValue(CGraphInput::kFit, CGraphInput::kStretch);
    master.FindNode(blur)->SetParamValue(CGraphGaussianBlur::kRadius, s.blurRadius);
    master.FindNode(contrast)->SetParamValue(CGraphContrast::kBrightness, s.brightness);
    master.FindNode(contrast)->SetParamValue(CGraphContrast::kContrast, s.contrast);
    master.FindNode(resize)->SetParamValue(CGraphResize::kPercent, s.percent);
    return StoreNodfx(master);
}

// The same operations, node by node, outside any graph.
std::vector<unsigned char> RunDirectly(const EffectSettings& s, int width, int height)
{
    CQuickBitmap main;
    main.Create(width, height);
    CGraphInput image;
    image.GetParams().SetText(CGraphInput::kFile, s.texture);
    image.SetParamValue(CGraphInput::kFit, CGraphInput::kStretch);
    image.SetViewContext(width, height, width, height, 0, 0, 1, 1, 1.0);
    EXPECT_EQ(image.Process(&main), 1);
    CGraphGaussianBlur blur;
    blur.SetParamValue(CGraphGaussianBlur::kRadius, s.blurRadius);
    EXPECT_EQ(blur.Process(&image.m_output), 1);
    CGraphContrast contrast;
    contrast.SetParamValue(CGraphContrast::kBrightness, s.brightness);
    contrast.SetParamValue(CGraphContrast::kContrast, s.contrast);
    EXPECT_EQ(contrast.Process(&blur.m_output), 1);
    CGraphResize resize;
    resize.SetParamValue(CGraphResize::kPercent, s.percent);
    resize.SetViewContext(width, height, width, height, 0, 0, 1, 1, 1.0);
    EXPECT_EQ(resize.Process(&contrast.m_output), 1);
    const BYTE* bits = resize.m_output.GetBits();
    return std::vector<unsigned char>(bits, bits + static_cast<size_t>(resize.m_output.GetWidth()) *
                                                       resize.m_output.GetHeight() * 4);
}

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
