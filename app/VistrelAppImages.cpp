// CVistrelApp: library items in the user's folders, the temporary folder,
// and image files loaded into an image store with the program's open dialog.

#include "app/VistrelApp.h"

#include "library/UserDiffData.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const CString kDataFolder = u"Vistrel5";

// Rows top first, `channels` bytes a pixel: the part inside the rectangle
// given in percent of width and height (rounded).
std::vector<BYTE> CropPercent(const BYTE* pixels, int width, int height, int channels, const CRect& percent,
                              int& outWidth, int& outHeight)
{
    auto at = [](int size, int p) { return std::clamp(int(std::lround(size * p / 100.0)), 0, size); };
    const int left = at(width, percent.left), right = at(width, percent.right);
    const int top = at(height, percent.top), bottom = at(height, percent.bottom);
    outWidth = std::max(0, right - left);
    outHeight = std::max(0, bottom - top);
    std::vector<BYTE> part(size_t(outWidth) * outHeight * channels);
    for (int y = 0; y < outHeight; ++y)
        std::copy_n(pixels + (size_t(top + y) * width + left) * channels, size_t(outWidth) * channels,
                    part.data() + size_t(y) * outWidth * channels);
    return part;
}

// The picture as R, G, B, A rows top first: its own alpha, else opaque.
bool LoadWithAlpha(const CString& path, CISImageEx& image)
{
    image.keepAlpha = true;
    if (image.LoadFile(path) != IS_ERR_OK || image.IsEmpty()) return false;
    return image.bitCount == 32 || image.ConvertTo32() == IS_ERR_OK;
}

} // namespace

CString CVistrelApp::GetUserFilePath(const CString& folder, const CString& fileName) const
{
    CUserDiffData store(kDataFolder, folder);
    return store.GetUserFilePath(fileName);
}

int CVistrelApp::RemoveLibraryItem(const CString& folder, const CString& itemName) const
{
    CUserDiffData store(kDataFolder, folder);
    const int origin = store.GetItemOrigin(itemName);
    if (origin == 1 || origin == 3) {
        if (AfxMessageBox(u"You are about to remove User added item.\nThe file will be deleted.\nContinue?",
                          MB_YESNO) != IDYES)
            return 0;
    } else if (origin == 2) {
        if (AfxMessageBox(u"You are about to remove Factory item.\n\nContinue?", MB_YESNO) != IDYES) return 0;
    }
    const int result = store.RemoveItem(itemName, TRUE);
    const int dot = itemName.ReverseFind(u'.');
    store.RemoveItem((dot >= 0 ? itemName.Left(dot) : itemName) + u".tmb", FALSE);
    return result;
}

int CVistrelApp::GetTempFolder(CString& path) const
{
    path = VsTempFolder();
    if (path.IsEmpty()) {
        // The system names no temporary folder: a private scratch folder stands in.
        path = VsJoinPath(VsUserDataFolder(), u"Vistrel5/Temp");
        VsCreateFolders(path);
    }
    return path.GetLength();
}

CString CVistrelApp::AskImageFile()
{
    CProfile& profile = GetProfile();
    const CString start = profile.GetProfileString(u"Document", u"PathImg", u"");
    CFileDialog dialog(TRUE, u"*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.wmf;*.svg;*.ttf;*.gif;*.fbf", nullptr,
                       OFN_FILEMUSTEXIST,
                       u"All Image Files |*.BMP;*.JPG;*.GIF;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.WMF;*.SVG;*.FBF|"
                       u"PNG Files (*.PNG)|*.PNG|JPEG Files (*.JPG)|*.JPG|Windows BMP Files (*.BMP)|*.BMP|"
                       u"ZSoft PCX Files (*.PCX)|*.PCX|Targa TGA Files (*.TGA)|*.TGA|TIFF Files (*.TIF)|*.TIF|"
                       u"Adobe Photoshop (*.PSD)|*.PSD|GIF File (*.GIF)|*.GIF|Metafile (*.WMF)|*.WMF|"
                       u"SVG File (*.svg)|*.SVG|True Type Font (*.ttf)|*.ttf|All files (*.*)|*.*||",
                       m_pMainWnd);
    dialog.m_ofn.lpstrTitle = u"Load image file";
    if (!start.IsEmpty()) dialog.m_ofn.lpstrInitialDir = start.GetString();
    if (dialog.DoModal() != IDOK) return CString();
    const CString path = dialog.GetPathName();
    const int slash = path.ReverseFind(u'/');
    if (slash >= 0) profile.WriteProfileString(u"Document", u"PathImg", path.Left(slash));
    return path;
}

int CVistrelApp::LoadImageFile(CDIBSection* store, int unused, const CString& givenPath)
{
    (void)unused;
    if (!store) return 0;
    m_rcImportCrop = CRect(0, 0, 100, 100);
    const CString path = givenPath.IsEmpty() ? AskImageFile() : givenPath;
    if (path.IsEmpty()) return 0;
    CString tail = path.Right(4);
    tail.MakeLower();
    // Vector pictures, fonts and frame files are imported by the caller.
    const int special = tail == u".svg" ? -2 : tail == u".ttf" ? -3 : tail == u".fbf" ? -4 : 0;
    if (special) {
        m_strLastImagePath = path;
        return special;
    }
    CWaitCursor wait;
    CISImageEx image;
    if (!LoadWithAlpha(path, image)) return 0;
    m_strLastImagePath = path;
    int width = int(image.GetSize().cx), height = int(image.GetSize().cy);
    const BYTE* pixels = image.GetBits();
    std::vector<BYTE> part;
    // A page import may ask for a part of the picture, in percent.
    if (m_rcImportCrop != CRect(0, 0, 100, 100)) {
        part = CropPercent(pixels, width, height, 4, m_rcImportCrop, width, height);
        if (width < 1 || height < 1) return 0;
        pixels = part.data();
    }
    store->CreateFromRGBA(pixels, width, height);
    return 1;
}

BOOL CVistrelApp::LoadImageIntoDib(const CString& path, CDIBSection* store, int option)
{
    (void)option;  // the image object takes no load option on this system
    if (!store || path.IsEmpty()) return FALSE;
    CISImageEx image;
    if (!LoadWithAlpha(path, image)) return FALSE;
    store->CreateFromRGBA(image.GetBits(), int(image.GetSize().cx), int(image.GetSize().cy));
    return TRUE;
}

HBITMAP CVistrelApp::LoadExternalBitmap(const CString& name) const
{
    (void)name;
    return nullptr;
}
