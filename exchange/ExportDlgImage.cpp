// The export routine: resample, sharpen, reduce the colours when the format
// asks for it, write, and in measure mode show the file's size and what the
// file decodes to.

#include "exchange/ExportDlg.h"

#include "animation/LibraryPaths.h"
#include "exchange/ExportColourMemory.h"
#include "exchange/PaletteQuantizer.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/RememberedFolder.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/GenericFilter.h"
#include "raster/GifCodec.h"
#include "raster/ResizeBiCubic.h"
#include "raster/TwoPassData.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cstring>
#include <new>

// Carries one run of the export from ExportImage through the Write methods. ExportImage sets the
// size and `rgb`, and in measure mode the path; in write mode ChooseFile fills the path once the
// user has confirmed a name. Quantize fills `indices` and `palette` for the formats with a colour
// table. `rgb` owns nothing: it points into `owned` or into SourceRGB, so replacing either buffer
// during a run would leave it dangling.
struct CExportDlg::Output {
    VsPixelBuffer owned; // a resampled or sharpened copy; empty while `rgb` is the source itself
    const BYTE* rgb = nullptr;
    int width = 0;
    int height = 0;
    std::vector<BYTE> indices;
    // 256 entries of four bytes, blue first, then green and red, which is the order WriteGifBranch
    // compares them in.
    BYTE palette[1024] = {};
    CString path; // where this run writes
};

namespace {

// `Data` fixes the pixel layout and `filter` the kernel. The default case takes bilinear and also
// a filter number without a case of its own, so an unknown stored setting still gives a picture.
// Bicubic is not handled here: ResizePlane sends it elsewhere or replaces it.
template <class Data>
void Resample(const BYTE* source, int sourceWidth, int sourceHeight, BYTE* target, int width, int height,
              int filter)
{
    const UINT sw = UINT(sourceWidth), sh = UINT(sourceHeight), w = UINT(width), h = UINT(height);
    switch (filter) {
    case kResizeSmooth: C2PassScale<CBoxFilter, Data>().Scale(source, sw, sh, target, w, h); break;
    case kResizeHamming: C2PassScale<CHammingFilter, Data>().Scale(source, sw, sh, target, w, h); break;
    case kResizeBlackman: C2PassScale<CBlackmanFilter, Data>().Scale(source, sw, sh, target, w, h); break;
    default: C2PassScale<CBilinearFilter, Data>().Scale(source, sw, sh, target, w, h); break;
    }
}

// A buffer of the export size from a source plane of `channels` bytes a pixel.
VsPixelBuffer ResizePlane(const BYTE* source, int sourceWidth, int sourceHeight, int width, int height,
                          int channels, int filter)
{
    // Each factor is widened before multiplying, so the product is not formed in int, where a
    // large picture could overflow.
    const size_t bytes = size_t(width) * size_t(height) * size_t(channels);
    VsPixelBuffer target(bytes);
    // A failed allocation becomes the memory exception that ExportImage catches, so callers get a
    // usable buffer or none at all.
    if (!target) AfxThrowMemoryException();
    // An unchanged size still yields a separate copy. ExportImage needs that when only sharpening
    // is asked for, since the sharpening works in place.
    if (width == sourceWidth && height == sourceHeight) {
        std::memcpy(target.Data(), source, bytes);
    } else if (channels == 1) {
        // The bicubic resizer is used for three-channel pictures only, so a mask exported with
        // that filter is resampled with the bilinear one.
        Resample<CDataBYTE>(source, sourceWidth, sourceHeight, target.Data(), width, height,
                            filter == kResizeBicubic ? kResizeBilinear : filter);
    } else if (filter == kResizeBicubic) {
        CResizeBiCubic().Resize(source, UINT(sourceWidth), UINT(sourceHeight), target.Data(), width, height);
    } else {
        Resample<CDataRGB_UBYTE>(source, sourceWidth, sourceHeight, target.Data(), width, height, filter);
    }
    return target;
}

// The folder part of a stored path, which may carry either separator.
int LastSeparator(const CString& path)
{
    // Takes whichever separator stands later. With neither present both searches give -1, and so
    // does the result, which callers must test for.
    return std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
}

} // namespace

// A nonzero `write` lets the user choose the file; zero writes to the measuring file and then
// reads it back for the size and the preview. Both modes take the same path through resampling,
// sharpening and encoding, so the measured file matches what an export with these settings would
// produce.
void CExportDlg::ExportImage(int write)
{
    CExportSettings& s = Settings;
    // Zero on either side means that no size is set, and both sides are then taken from the
    // source, since replacing only one could distort the picture.
    if (s.OutputWidth == 0 || s.OutputHeight == 0) {
        s.OutputWidth = SourceWidth;
        s.OutputHeight = SourceHeight;
    }
    if (!SourceRGB || SourceWidth <= 0 || SourceHeight <= 0) return;
    // Stored only after the check above, so a call without a picture leaves the profile as it was.
    WriteExportSetting(u"Type", s.FormatIndex);
    WriteExportSetting(u"ResType", s.ResizeFilter);
    WriteExportSetting(u"GIFTransp", s.GifTransparent);

    CWaitCursor wait;
    Output out;
    try {
        // The size boxes keep the size within 1.5 times the source; the
        // routine holds to that too, and a size that is not positive falls
        // back to the source's.
        out.width = s.OutputWidth > 0 ? std::min(s.OutputWidth, SourceWidth + SourceWidth / 2) : SourceWidth;
        // Each side is limited on its own, in whole numbers: a source of 101 allows 101 + 50 =
        // 151. A request of 400 x 100 for a 100 x 100 source therefore becomes 150 x 100.
        out.height = s.OutputHeight > 0 ? std::min(s.OutputHeight, SourceHeight + SourceHeight / 2) : SourceHeight;
        // The source itself serves while nothing changes its pixels.
        const bool sameSize = out.width == SourceWidth && out.height == SourceHeight;
        // Sharpening needs a copy even at the source's size, because it would otherwise change
        // SourceRGB and be applied again on the next run.
        if (!sameSize || s.SharpenSlider > 0) {
            out.owned =
                ResizePlane(SourceRGB.Data(), SourceWidth, SourceHeight, out.width, out.height, 3, s.ResizeFilter);
            SharpenOutput(out.owned.Data(), out.width, out.height);
            out.rgb = out.owned.Data();
        } else {
            out.rgb = SourceRGB.Data();
        }
        // In write mode the path stays empty here; each Write method must ask ChooseFile before it
        // saves.
        if (!write) out.path = MeasureFilePath();
        if (s.FormatIndex != kExportJpeg) {
            WriteExportSetting(u"Colors", s.ColoursChoice);
            WriteExportSetting(u"Dither", s.DitherChoice);
            WriteExportSetting(u"NumCol", s.NumberOfColours);
        } else {
            // WriteJpeg encodes with this member and Measure prints it, so it has to be set before
            // the branch below.
            JpegQuality = s.QualitySlider;
        }
        switch (s.FormatIndex) {
        case kExportJpeg: WriteJpeg(out, write); break;
        case kExportBmp: WriteBmp(out, write); break;
        case kExportPng: WritePng(out, write); break;
        case kExportGif: WriteGifBranch(out, write); break;
        case kExportPngTransparent: WriteTransparentPng(out, write); break;
        default: break;
        }
    } catch (CMemoryException* e) {
        e->Delete();
        wait.Restore();
        AfxMessageBox(s.FormatIndex == kExportGif ? u"Out of Memory" : u"Not enough memory", MB_OK);
    }
}

// Asks for the target file, proposing the last export's name with the new extension. Returns false
// on cancel, leaving both `path` and LastExportPath unchanged.
bool CExportDlg::ChooseFile(const CString& filter, const CString& extension, const CString& title, CString& path)
{
    CRememberedFolder remembered(AfxGetAppProfile(), u"Export", u"Path");
    CString folder = remembered.Folder();
    CString name;
    const int separator = LastSeparator(LastExportPath);
    if (separator >= 0) {
        const CString lastFolder = LastExportPath.Left(separator);
        name = LastExportPath.Mid(separator + 1);
        // Only the last dot counts: after "C:\Pics\cat.v2.jpg" a PNG export proposes "cat.v2.png"
        // in "C:\Pics".
        const int dot = name.ReverseFind(u'.');
        if (dot >= 0) name = name.Left(dot);
        name += extension;
        // The last folder may have been deleted or its drive removed since; the remembered folder
        // then stays in place.
        if (FileExists(lastFolder)) folder = lastFolder;
    }
    // The default extension goes without its "*.": the dialog appends it to a name typed without one.
    const CString defaultExtension = extension.Mid(1);
    CFileDialog dialog(FALSE, defaultExtension, name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter, nullptr, 0,
                       TRUE);
    dialog.m_ofn.lpstrTitle = title;
    if (remembered.Ask(dialog, folder) != IDOK) return false;
    path = dialog.GetPathName();
    // Kept as soon as the user confirms, before anything is written, so a failed save still
    // proposes the same name next time.
    LastExportPath = path;
    return true;
}

// A failed measurement stays silent, since the user did not ask for a file then; the calling
// method still returns false.
void CExportDlg::ReportWriteFailure(int write, const CString& text)
{
    if (write) AfxMessageBox(text, MB_OK);
}

// Works on the finished file rather than on the pixels in memory, so the preview shows the losses
// of compression and colour reduction. It must run after the save has succeeded.
void CExportDlg::Measure(const CString& path, int fileType, bool withQuality)
{
    CFileStatus status;
    // If the file's status can't be read, the size is shown as 0. Four significant digits are
    // printed: 123456 bytes are 120.5625 kB and appear as 120.6.
    const double kilobytes = CFile::GetStatus(path, status) ? double(status.m_size) / 1024 : 0.0;
    CString text;
    if (withQuality) text.Format(u"File Size: %.4lG kB,   Quality: %d", kilobytes, JpegQuality);
    else text.Format(u"File Size: %.4lG kB", kilobytes);
    if (Settings.SharpenSlider > 0) text += u" (Sharpened)";
    InfoText = text;
    // A file that cannot be read back leaves the earlier picture in the preview.
    CISImageEx loaded;
    // IS_TYPE_PNG_RGBA only tells this method to keep the alpha channel; the loader itself is
    // given the plain PNG type.
    loaded.keepAlpha = fileType == IS_TYPE_PNG_RGBA;
    if (loaded.LoadFile(path, fileType == IS_TYPE_PNG_RGBA ? IS_TYPE_PNG : fileType) == IS_ERR_OK)
        Preview.TakePixelsFrom(loaded);
}

bool CExportDlg::WriteJpeg(Output& out, int write)
{
    const CString filter = u"JPG File (*.jpg)|*.jpg||";
    // A cancelled dialog ends the export without a message, and nothing is encoded before it.
    // Measure mode skips the dialog because its path is already set.
    if (write && !ChooseFile(filter, u".jpg", u"Export", out.path)) return false;
    if (!SaveJPG(out.path, out.rgb, out.width, out.height, JpegQuality, Settings.Grayscale,
                 Settings.Progressive)) {
        ReportWriteFailure(write, CISImageEx::GetErrorText(LastWriteError));
        return false;
    }
    if (!write) {
        // These two are stored only after a successful measurement, not when the user exports.
        WriteExportSetting(u"Gray", Settings.Grayscale);
        WriteExportSetting(u"Prog", Settings.Progressive);
        Measure(out.path, IS_TYPE_JPEG, true);
    }
    return true;
}

// Reduces `rgb` to at most the given colours, filling one index byte a pixel and the palette.
// Unlike a failed save, a failure here is shown in measure mode too.
bool CExportDlg::Quantize(Output& out, int colours, const CString& failureText)
{
    try {
        out.indices.assign(size_t(out.width) * size_t(out.height), 0);
    } catch (const std::bad_alloc&) {
        // ExportImage catches only the framework's memory exception, so the vector's own must be
        // translated or it would pass through.
        AfxThrowMemoryException();
    }
    CPaletteQuantizer quantizer;
    if (!quantizer.Quantize(out.rgb, out.indices.data(), out.width, out.height, colours, out.palette,
                            Settings.DitherChoice)) {
        AfxMessageBox(failureText, MB_OK);
        return false;
    }
    return true;
}

bool CExportDlg::WriteBmp(Output& out, int write)
{
    const CString filter = u"BMP File (*.bmp)|*.bmp||";
    const int choice = Settings.ColoursChoice;
    int ok = 0;
    if (choice == kColours24Bit) {
        if (write && !ChooseFile(filter, u".bmp", u"Export True Color BMP", out.path)) return false;
        ok = SaveBMP(out.path, out.rgb, out.width, out.height, 1, 24, 0, nullptr);
    } else {
        const int count = choice == kColours256 ? 256 : std::min(Settings.NumberOfColours, 256);
        // A chosen count of up to 16 colours fits four bits, so 16 gives a 4-bit file and 17 an
        // 8-bit one. The index buffer holds one byte a pixel in both cases.
        const int bits = choice == kColoursCount && Settings.NumberOfColours < 17 ? 4 : 8;
        // Quantizing comes before the dialog, so the user is not asked for a name when the
        // reduction has failed.
        if (!Quantize(out, count, u"Dithering Error")) return false;
        const CString title = choice == kColours256 ? u"Export 8bit BMP"
                              : bits == 4           ? u"Export 4-bit BMP"
                                                    : u"Export 8-bit BMP";
        if (write && !ChooseFile(filter, u".bmp", title, out.path)) return false;
        ok = SaveBMP(out.path, out.indices.data(), out.width, out.height, 0, bits, std::max(count, 1), out.palette);
    }
    if (!ok) {
        ReportWriteFailure(write, CISImageEx::GetErrorText(LastWriteError));
        return false;
    }
    if (!write) Measure(out.path, IS_TYPE_BMP, false);
    return true;
}

bool CExportDlg::WritePng(Output& out, int write)
{
    const CString filter = u"PNG File (*.png)|*.png||";
    int ok = 0;
    if (Settings.ColoursChoice == kColours24Bit) {
        if (write && !ChooseFile(filter, u".png", u"Export True Color PNG", out.path)) return false;
        ok = SavePNG(out.path, out.rgb, out.width, out.height);
    } else {
        const int n = Settings.ColoursChoice == kColours256 ? 256 : Settings.NumberOfColours;
        // Keeps the count within what a one-byte index can address: 0 becomes 1 and 300 becomes
        // 256.
        const int count = std::min(std::max(n, 1), 256);
        if (!Quantize(out, count, u"Dithering Error")) return false;
        if (write && !ChooseFile(filter, u".png", u"Export 8-bit PNG", out.path)) return false;
        ok = SavePNG8(out.path, out.indices.data(), out.width, out.height, count, out.palette);
    }
    if (!ok) {
        ReportWriteFailure(write, CISImageEx::GetErrorText(LastWriteError));
        return false;
    }
    if (!write) Measure(out.path, IS_TYPE_PNG, false);
    return true;
}

bool CExportDlg::WriteGifBranch(Output& out, int write)
{
    const int choice = Settings.ColoursChoice;
    // A GIF frame needs a colour table, so a true-colour choice writes nothing and shows no
    // message.
    if (choice != kColours256 && choice != kColoursCount) return false;
    const int count = std::min(std::max(choice == kColours256 ? 256 : Settings.NumberOfColours, 1), 256);
    if (!Quantize(out, count, u"Cannot Dither Image")) return false;
    int transparent = -1;
    if (Settings.GifTransparent) {
        const COLORREF background = Settings.BackgroundColour;
        // The first entry equal to the background wins. Without an exact match the index stays -1
        // and no entry is marked. The search ends at `count`, so unused entries can't match a
        // black background.
        for (int i = 0; i < count && transparent < 0; ++i) {
            const BYTE* entry = out.palette + 4 * i;
            // The entry starts with blue whereas a COLORREF keeps red in its lowest byte, so the
            // channels are compared one by one.
            if (entry[0] == GetBValue(background) && entry[1] == GetGValue(background) &&
                entry[2] == GetRValue(background))
                transparent = i;
        }
    }
    // Entries past the colour count are black in the file's table.
    std::memset(out.palette + 4 * count, 0, size_t(4 * (256 - count)));
    if (write && !ChooseFile(u"GIF File (*.gif)|*.gif||", u".gif", u"Export GIF", out.path)) return false;
    if (!SaveGIF(out.path, out.indices.data(), out.width, out.height, Settings.BackgroundColour, transparent,
                 out.palette))
        AfxMessageBox(u"Error saving GIF file", MB_OK);
    if (!write) MeasureGif(out.path);
    return true;
}

// The GIF counterpart of Measure: ReadGif returns three-byte pixels and one transparent colour,
// which are turned here into a 32-bit picture with alpha for the preview.
void CExportDlg::MeasureGif(const CString& path)
{
    CFileStatus status;
    const double kilobytes = CFile::GetStatus(path, status) ? double(status.m_size) / 1024 : 0.0;
    InfoText.Format(u"File Size: %.4lG kB", kilobytes);
    if (Settings.SharpenSlider > 0) InfoText += u" (Sharpened)";
    GifDecodeState state;
    int w = 0, h = 0;
    // A COLORREF uses only its lower 24 bits, so this value can't be a real colour and stands for
    // no transparency.
    COLORREF transparent = 0xFFFFFFFF;
    HGLOBAL block = ReadGif(&state, path.ToUtf8().c_str(), &w, &h, &transparent);
    // The size text is already set by now; only the preview keeps its earlier picture.
    if (!block) return;
    const BYTE* rgb = static_cast<const BYTE*>(GlobalLock(block));
    CISImageEx image;
    if (image.Create(UINT(w), UINT(h), 32) == IS_ERR_OK) {
        BYTE* out = image.GetBits();
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i, out += 4) {
            const BYTE* p = rgb + 3 * i;
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            // Transparency is decided by colour, not by palette index, because the decoded pixels
            // no longer carry their indices.
            const bool clear = transparent != 0xFFFFFFFF && p[0] == GetRValue(transparent) &&
                               p[1] == GetGValue(transparent) && p[2] == GetBValue(transparent);
            out[3] = clear ? 0 : 255;
        }
        image.hasAlpha = transparent != 0xFFFFFFFF;
        Preview.TakePixelsFrom(image);
    }
    // The block belongs to this method once ReadGif has returned it, and it is released even when
    // the picture could not be created.
    GlobalUnlock(block);
    GlobalFree(block);
}

// Joins the colours, already resampled and perhaps sharpened, with an alpha plane made from
// SourceMask. The mask is brought to the same output size, so one index addresses the same pixel
// in both; it is not sharpened.
bool CExportDlg::WriteTransparentPng(Output& out, int write)
{
    const VsPixelBuffer alpha = ResizePlane(SourceMask.Data(), SourceWidth, SourceHeight, out.width, out.height, 1,
                                            Settings.ResizeFilter);
    const size_t count = size_t(out.width) * size_t(out.height);
    VsPixelBuffer rgba(count * 4);
    if (!rgba) AfxThrowMemoryException();
    const BYTE* in = out.rgb;
    BYTE* px = rgba.Data();
    for (size_t i = 0; i < count; ++i, in += 3, px += 4) {
        px[0] = in[0];
        px[1] = in[1];
        px[2] = in[2];
        // A negative mask swaps clear and opaque: a mask value of 200 is written as 55.
        px[3] = Settings.NegativeMask ? BYTE(255 - alpha.Data()[i]) : alpha.Data()[i];
    }
    if (write && !ChooseFile(u"PNG File (*.png)|*.png||", u".png", u"Export True Color PNG", out.path)) return false;
    if (!SavePNG32(out.path, rgba.Data(), out.width, out.height)) {
        ReportWriteFailure(write, CISImageEx::GetErrorText(LastWriteError));
        return false;
    }
    // This type makes Measure keep the alpha channel, so the preview can show the transparency.
    if (!write) Measure(out.path, IS_TYPE_PNG_RGBA, false);
    return true;
}
