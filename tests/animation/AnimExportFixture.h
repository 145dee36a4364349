#pragma once
// The animation writers on a test document: rendered frames made by the test
// (frame i a flat colour whose red level tells it apart), the save dialog
// answered with a chosen path, message boxes and the host recorded, and the
// user's store in a scratch folder.

#include "animation/RecordingExportHost.h"
#include "document/DrawingFixture.h"
#include "common/ScratchFolder.h"

#include "animation/AnimExportWriter.h"
#include "animation/AnimFrameRenderer.h"
#include "animation/UserDiffData.h"
#include "objects/KeyFR.h"
#include "platform/framework/Paths.h"
#include "platform/windowing/FileDialog.h"
#include "raster/ISImageEx.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace exporttest {

// Red level of rendered frame i (0-based): far enough apart that JPEG never confuses two.
inline BYTE FrameRed(int i)
{
    return BYTE(10 + 20 * i);
}

// The rendered frame i whose red level is nearest to the picture's centre pixel.
inline int FrameOf(const CISImageEx& picture)
{
    const UINT step = picture.bitCount / 8;
    const BYTE* p = picture.GetBits() + (size_t(picture.height / 2) * picture.width + picture.width / 2) * step;
    return int(p[0]) / 20;
}

// The drawing made one red 10 × 10 square, on track 1, moving from x = 0 at
// frame 0 to x = 30 at the last frame.
inline void AnimateSquare(CVistrelDoc& doc, int last)
{
    doc.Objects.clear();
    doc.Timeline.RemoveAll();
    auto square = drawingtest::Shape(0, 0, 10, 10, RGB(255, 0, 0));
    square->ObjectId = u"Square";
    square->TimelineTrackId = 1;
    doc.Objects.push_back(std::move(square));
    CKeyFR key;
    key.x = 0;
    doc.Timeline.AddKeyframe(0, 1, u"Square", key, LANE_MOTION, 0);
    key.x = 30;
    doc.Timeline.AddKeyframe(last, 1, u"Square", key, LANE_MOTION, 0);
}

class AnimExportTest : public drawingtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        std::filesystem::create_directories(folder.Child("work"));
        std::filesystem::create_directories(folder.Child("out"));
        CUserDiffData::SetDocumentsFolderOverride(folder.ChildC("docs"));
        renderer = std::make_unique<CAnimFrameRenderer>(doc.get(), settings, frames, host);
        renderer->SetWorkFolder(folder.ChildC("work"));
        writer = std::make_unique<CAnimExportWriter>(*renderer, settings, frames, host);
        previousHook = VsSetFileDialogHook([this](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
            requests.push_back(request);
            if (chosen.IsEmpty()) return false;
            answer.paths = {chosen};
            return true;
        });
    }
    void TearDown() override
    {
        VsSetFileDialogHook(previousHook);
        CUserDiffData::SetDocumentsFolderOverride(CString());
        VsSetProgramFolder(CString());
        writer.reset();
        renderer.reset();
        DrawingTest::TearDown();
    }

    // A rendered frame of the colour (R, G, B per pixel from colour(x, y)).
    template <class Colour>
    CString FrameFile(const std::string& name, int w, int h, Colour colour)
    {
        CISImageEx picture;
        picture.Create(UINT(w), UINT(h), 24);
        BYTE* p = picture.GetBits();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x, p += 3) colour(x, y, p);
        picture.jpegQuality = 98;
        const CString path = folder.ChildC("work/" + name);
        EXPECT_EQ(picture.SaveFile(path, IS_TYPE_JPEG), 0u);
        return path;
    }
    // The preview list: count flat frames of w × h, frame i in FrameRed(i).
    void MakeFrames(int count, int w = 32, int h = 24)
    {
        frames.previewJpegs.RemoveAll();
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "frame%06d.jpg", i + 1);
            frames.previewJpegs.Add(FrameFile(name, w, h, [i](int, int, BYTE* p) {
                p[0] = FrameRed(i), p[1] = 100, p[2] = 50;
            }));
        }
        settings.frameWidth = w, settings.frameHeight = h;
    }
    // Answers the next save dialog with the file in the output folder.
    std::string Choose(const std::string& name)
    {
        const std::string path = folder.Child("out/" + name);
        chosen = CString::FromUtf8(path);
        return path;
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

    ScratchFolder folder;
    CAnimExportSettings settings;
    CAnimExportFrames frames;
    RecordingHost host;
    std::unique_ptr<CAnimFrameRenderer> renderer;
    std::unique_ptr<CAnimExportWriter> writer;
    CString chosen;
    std::vector<VsFileDialogRequest> requests;
    VsFileDialogHook previousHook;
};

} // namespace exporttest
