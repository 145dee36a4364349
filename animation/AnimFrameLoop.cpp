// Blending the end of a frame list into its start, so that the exported
// animation loops without a jump.

#include "animation/AnimExportServices.h"
#include "animation/AnimFrameRenderer.h"
#include "raster/ISImageEx.h"

#include <algorithm>

namespace {

constexpr int kLoopJpegQuality = 98; // as the preview frames the loop is made from
constexpr int kCheckerCell = 8;

} // namespace

void BlendLoopPixel(const BYTE* head, const BYTE* tail, double t, BYTE* out)
{
    const double tailAlpha = tail[3] / 255.0 * (1.0 - t);
    const double headAlpha = head[3] / 255.0 * t;
    const double alpha = (1.0 - headAlpha) * tailAlpha + headAlpha;
    if (alpha == 0.0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    for (int c = 0; c < 3; ++c)
        out[c] = BYTE((tail[c] * tailAlpha * (1.0 - headAlpha) + head[c] * headAlpha) / alpha);
    out[3] = BYTE(std::min(255.0, alpha * 255.0));
}

bool CAnimFrameRenderer::LoadFrame(const CString& path, CISImageEx& image, bool withAlpha)
{
    image.keepAlpha = withAlpha;
    UINT code = image.LoadFile(path);
    if (code == 0) code = withAlpha ? (image.bitCount == 32 ? 0 : image.ConvertTo32())
                                    : (image.bitCount == 24 ? 0 : image.ConvertTo24());
    if (code == 0 && image.IsEmpty()) code = IS_ERR_BADPARAM;
    if (code != 0) ReportFileError(path, code, false);
    return code == 0;
}

bool CAnimFrameRenderer::MakeLoopable(CStringArray& list, BOOL png)
{
    if (!m_settings.makeLoopable || m_settings.loopFrames <= 0 || list.GetSize() < 2) return true;
    const int count = int(list.GetSize());
    // L = count would take its first tail from before the list.
    const int loop = std::clamp(m_settings.loopFrames, 1, count - 1);

    m_frames.loopFrames.RemoveAll();
    DeleteWorkFiles(png ? u"png" : u"jpg", u"loop");
    m_host.SetProgressPos(0);

    for (int i = 0; i < loop; ++i) {
        const double t = double(i) / loop;
        const CString& headPath = list[i];
        const CString& tailPath = list[count - loop - 1 + i];
        const CString path = FramePath(u"loop", i + 1, png != FALSE);
        CISImageEx head, tail;
        if (!LoadFrame(headPath, head, png) || !LoadFrame(tailPath, tail, png)) return false;
        if (head.GetSize() != tail.GetSize()) {
            ReportFileError(headPath, IS_ERR_BADPARAM, false);
            return false;
        }
        if (png) {
            BYTE* t32 = tail.GetBits();
            const BYTE* h32 = head.GetBits();
            const size_t pixels = size_t(tail.width) * tail.height;
            for (size_t p = 0; p < pixels; ++p) BlendLoopPixel(h32 + 4 * p, t32 + 4 * p, t, t32 + 4 * p);
            m_host.ShowPreview(tail, kCheckerCell * m_settings.MegaRenderFactor());
        } else {
            tail.Overlay(head, 0, 0, t);
            tail.jpegQuality = kLoopJpegQuality;
            m_host.ShowPreview(tail, 0);
        }
        tail.workFile = true;
        const UINT code = tail.SaveFile(path, png ? IS_TYPE_PNG_RGBA : IS_TYPE_JPEG);
        if (code != 0) {
            ReportFileError(path, code, true);
            return false;
        }
        m_frames.loopFrames.Add(path);
    }
    // The list plays on from frame L and ends with the blends, the first of
    // which equals frame count - L - 1.
    list.RemoveAt(0, loop);
    list.Append(m_frames.loopFrames);
    return true;
}
