// What capture mode does with the output image: draws it, saves it under
// the automatic-save name (which then advances) and remembers the files it
// saved; and the drawing saved as a picture file.

#include "document/VistrelDoc.h"

#include "document/DocumentApplicationServices.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ImageFileWriter.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/gdi/DC.h"
#include "platform/imaging/KitDraw.h"
#include "raster/ISImageEx.h"

#include <algorithm>

namespace {

// Puts the captured image on screen and into files, and also writes the drawing itself as a
// picture. Captures share OutputImage, a tightly packed buffer of three bytes per pixel whose size
// is checked before each use. An automatic save takes its name from the profile, writes the file,
// then stores the next name there for the following save. SaveDrawingAsImage leaves that buffer
// alone and renders the drawing afresh, with this fixed JPEG quality where captures use
// JpegQuality.
constexpr int kDrawingJpegQuality = 92;

CString AutoSavePath()
{
    // The default applies until a name is stored under this key; SaveImageAs stores one after each
    // automatic save.
    const CString folder = VsJoinPath(VsJoinPath(VsUserDocumentsFolder(), u"Vistrel5"), u"Snapshots");
    return AfxGetAppProfile().GetProfileString(u"Disk", u"Filename", VsJoinPath(folder, u"snap1.bmp"));
}

// The writer a path's last three characters name, compared without regard to case.
bool FormatOfPath(const CString& path, ImageFileFormat* format)
{
    if (path.GetLength() < 3) return false;
    // The dot is not checked, and a four-letter ending fails: "photo.JPG" is JPEG, but
    // "photo.jpeg" ends in "peg" and is refused. On refusal the format is left unset.
    CString ending = path.Right(3);
    ending.MakeLower();
    if (ending == u"jpg") *format = ImageFileFormat::Jpeg;
    else if (ending == u"png") *format = ImageFileFormat::Png;
    else if (ending == u"bmp") *format = ImageFileFormat::Bmp;
    else return false;
    return true;
}

} // namespace

void CVistrelDoc::DrawOutputImage(CDC* dc, CPoint point, CRect rect)
{
    if (!dc || OutputImage.empty()) return;
    // A 100 by 50 rectangle needs 15000 bytes in the buffer; with fewer held, nothing is drawn.
    const int width = rect.Width(), height = rect.Height();
    // The rectangle names the image's size: it must not reach past the pixels held.
    if (width < 1 || height < 1 || size_t(width) * size_t(height) * 3 > OutputImage.size()) return;
    _is6_DrawRGB(dc->GetSafeHdc(), OutputImage.data(), UINT(width), UINT(height), UINT(width) * 3, point.x, point.y,
                 0);
}

void CVistrelDoc::SaveImageAs(const CString& path, BOOL remember)
{
    // An empty path asks for an automatic save; a given path leaves the stored name as it is.
    const bool automatic = path.IsEmpty();
    const CString target = automatic ? AutoSavePath() : path;
    if (OutputWidth < 1 || OutputHeight < 1 ||
        OutputImage.size() < size_t(OutputWidth) * size_t(OutputHeight) * 3)
        return;

    ImageFileFormat format;
    if (FormatOfPath(target, &format)) {
        CISImageEx image;
        UINT error = image.FromRGBBuffer(OutputImage.data(), UINT(OutputWidth), UINT(OutputHeight));
        if (error == IS_ERR_OK) error = WriteImageFile(target, format, image, JpegQuality);
        // A file that was not written is neither announced nor counted.
        if (error != IS_ERR_OK) {
            AfxMessageBox(u"Error", MB_OK);
            return;
        }
    }
    if (remember) AddRecentCapture(target);
    CString text;
    text.Format(u"Saved as %s", static_cast<LPCTSTR>(target));
    GetDocumentServices().shell->SetStatusText(text);
    // Advancing comes last, so a failed write, which has already returned, keeps its name for the
    // next try.
    if (automatic) {
        AfxGetAppProfile().WriteProfileString(u"Disk", u"Filename", NextAutoSaveName(target));
        GetDocumentServices().shell->AttachOptionsPane(*this);
        UpdateAllViews(nullptr);
    }
}

CString CVistrelDoc::NextAutoSaveName(const CString& path)
{
    const int length = path.GetLength();
    // The extension is taken to be three letters after a dot, so four characters are cut from the
    // name. The bounds keep very short paths from giving negative lengths.
    const CString extension = path.Right(std::min(3, length));
    CString name = path.Left(std::max(0, length - 4));
    int digits = 0;
    while (digits < name.GetLength() && name[name.GetLength() - 1 - digits] >= u'0' &&
           name[name.GetLength() - 1 - digits] <= u'9')
        ++digits;
    // The number grows past any int, so it is counted up as text.
    CString number = name.Right(digits);
    name = name.Left(name.GetLength() - digits);
    while (number.GetLength() > 1 && number[0] == u'0') number = number.Mid(1);
    // A name without a trailing number starts at 1: "shot.bmp" becomes "shot1.bmp".
    if (number.IsEmpty()) number = u"0";
    // Adds one from the last digit leftwards: "snap9.bmp" turns 9 into 0 with a carry, which is
    // then put in front, giving "snap10.bmp". Leading zeros are already gone, so "snap007.png"
    // becomes "snap8.png".
    int carry = 1;
    for (int i = number.GetLength() - 1; i >= 0 && carry; --i) {
        const int digit = number[i] - u'0' + carry;
        carry = digit / 10;
        number.SetAt(i, static_cast<TCHAR>(u'0' + digit % 10));
    }
    if (carry) number = CString(u"1") + number;
    return name + number + u"." + extension;
}

void CVistrelDoc::AddRecentCapture(const CString& path)
{
    // The newest capture goes to the head of the application's list, which is written out at once.
    GetDocumentServices().application->RecentCaptures().AddHead(path);
    GetDocumentServices().shell->WriteCaptureList();
}

void CVistrelDoc::SaveDrawingAsImage(const CString& path, int type)
{
    // DoSave passes the dialog's filter index less one, so 1 to 3 for JPG, PNG and BMP; the enum's
    // values must keep to that order.
    if (type < static_cast<int>(ImageFileFormat::Jpeg) || type > static_cast<int>(ImageFileFormat::Bmp)) return;
    CDIBSection drawing;
    RenderToBitmap(drawing, FALSE, CanvasColor);
    CISImageEx image;
    // An empty rendering is turned into an error code, so it skips the write and reaches the same
    // message as a failed conversion or write.
    UINT error = drawing.IsEmpty() ? UINT(IS_ERR_BADPARAM)
                                   : image.FromBGRA(drawing.GetBits(), UINT(drawing.GetWidth()),
                                                    UINT(drawing.GetHeight()));
    if (error == IS_ERR_OK)
        error = WriteImageFile(path, static_cast<ImageFileFormat>(type), image, kDrawingJpegQuality);
    if (error != IS_ERR_OK) AfxMessageBox(CISImageEx::GetErrorText(error), MB_OK);
    UpdateAllViews(nullptr);
}
