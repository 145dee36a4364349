#include "animation/ImportGifAsFBF.h"

#include "animation/BlockStorage.h"
#include "animation/FBFCache.h"
#include "animation/FrameRecord.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/imaging/ImagingKit.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/ISImageEx.h"

#include <algorithm>

namespace {

// What a GIF frame lasts when the file gives no delay at all, in hundredths of a second.
constexpr UINT kDefaultGifDelay = 10;

UINT CountGifFrames(const CString& gifPath)
{
    HISSRC source = _is6_OpenFileSourceW(gifPath);
    if (!source) return 0;
    HISGIFFRAMES frames = _is6_ReadMultiFrameGIF(source, 0);
    const UINT count = frames ? _is6_GetGIFFrameCount(frames) : 0;
    _is6_DestroyMultiFrameGIF(frames);
    _is6_CloseSource(source);
    return count;
}

// The extension is cut only within the file name, never at a dot of a folder.
CString FrameFilePath(const CString& gifPath)
{
    const int dot = gifPath.ReverseFind(u'.');
    const int folder = std::max(gifPath.ReverseFind(u'/'), gifPath.ReverseFind(u'\\'));
    return (dot > folder ? gifPath.Left(dot) : gifPath) + u".fbf";
}

// Frames as PNG records of the composed canvas; false when any cannot be made or stored.
bool WriteFrames(HISGIFRENDER render, UINT width, UINT height, UINT frameCount, CBlockStorage& storage,
                 UINT& totalDelay)
{
    CISImageEx picture;
    if (picture.Create(width, height, 32) != IS_ERR_OK) return false;
    for (UINT k = 1; k <= frameCount; ++k) {
        UINT delay = 0;
        if (!_is6_AnimatedGIFRenderNextFrame(render, picture.GetBits(), picture.RowBytes(), &delay, 0)) return false;
        if (AddPictureFrame(storage, int(k), FBF_KIND_PNG, picture) <= 0) return false;
        totalDelay += delay;
    }
    return true;
}

} // namespace

CString ImportGifAsFBF(const CString& gifPath)
{
    const UINT frameCount = CountGifFrames(gifPath);
    if (frameCount < 2) return CString(); // a still GIF is imported as a picture
    const CString fbfPath = FrameFilePath(gifPath);

    if (AfxMessageBox(u"This is an Animated GIF. Do you want to import it as an animation? (The GIF will be "
                      u"converted to FBF file)",
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return CString();
    if (VsFileExists(fbfPath) &&
        AfxMessageBox(CString(u"File already exist. Overwrite?\n") + fbfPath, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return CString();

    CBlockStorage storage;
    if (!storage.Create(fbfPath)) {
        AfxMessageBox(CString(u"Can't write the FBF file in the location:\n") + fbfPath, MB_OK);
        return CString();
    }

    CWaitCursor wait;
    HISSRC source = _is6_OpenFileSourceW(gifPath);
    UINT width = 0, height = 0;
    HISGIFRENDER render = source ? _is6_AnimatedGIFRenderInit(source, &width, &height, 0) : nullptr;
    if (source) _is6_CloseSource(source);
    if (!render) return CString(); // the container closes on the way out, empty

    UINT totalDelay = 0;
    const bool written = WriteFrames(render, width, height, frameCount, storage, totalDelay);
    _is6_DestroyAnimatedGIFRender(render);
    if (!written) return CString();

    // Delays of 0 everywhere would make the rate divide by zero: such frames last the usual 10 hundredths.
    if (totalDelay == 0) totalDelay = kDefaultGifDelay * frameCount;
    // frame count + 1, not frame count, as frame files have always been rated.
    const double rate = (frameCount + 1) / (totalDelay / 100.0) + 0.5;
    storage.SetFrameInfo(UINT(std::min(rate, 4294967295.0)), frameCount);
    if (!storage.Close()) return CString();
    return fbfPath;
}
