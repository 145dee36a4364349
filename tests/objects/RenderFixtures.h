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

// A picture of w × h whose pixel (x, storage row y) is B = step·x,
// G = step·y, R = 7 and A = alpha(x, y).
template <class Alpha>
void FillPattern(CDIBSection& image, int w, int h, int step, Alpha alpha)
{
    image.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = image.GetBits() + (size_t(y) * w + x) * 4;
            p[0] = BYTE(step * x);
            p[1] = BYTE(step * y);
            p[2] = 7;
            p[3] = BYTE(alpha(x, y));
        }
}

// Pixel (x, y) of the rendered image, y counted from the top: B, G, R, A.
inline const BYTE* RenderedPixel(const CDrawObject& o, int x, int y)
{
    const CDIBSection& image = o.RenderedImage;
    return image.GetBits() + (size_t(image.GetHeight() - 1 - y) * image.GetWidth() + x) * 4;
}
