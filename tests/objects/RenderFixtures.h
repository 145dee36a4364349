#pragma once
// Helpers of the render tests: the stages a render walks, the progress it
// announces, pixels of the rendered image by row from the top.

#include "objects/DrawObject.h"
#include "objects/RenderPipeline.h"

#include <string>
#include <utility>
#include <vector>

// Records the names of the stages that run while it lives.
class StageSpy {
public:
    StageSpy()
    {
        SetRenderStageObserver([this](const CDrawObject&, const CRenderStage& stage) { names.push_back(stage.name); });
    }
    ~StageSpy() { SetRenderStageObserver(nullptr); }
    StageSpy(const StageSpy&) = delete;
    StageSpy& operator=(const StageSpy&) = delete;

    std::string Joined() const
    {
        std::string s;
        for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
        return s;
    }

    std::vector<std::string> names;
};

class ProgressSpy : public CRenderProgress {
public:
    void SetProgressStep(int step, LPCTSTR text) override { steps.emplace_back(step, CString(text).ToUtf8()); }
    std::vector<std::pair<int, std::string>> steps;
};

// Pixel (x, y) of the rendered image, y counted from the top: B, G, R, A.
inline const BYTE* RenderedPixel(const CDrawObject& o, int x, int y)
{
    const CDIBSection& image = o.RenderedImage;
    return image.GetBits() + (size_t(image.GetHeight() - 1 - y) * image.GetWidth() + x) * 4;
}
