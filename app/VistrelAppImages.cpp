// CVistrelApp: library items in the user's folders, the temporary folder,
// and image files loaded into an image store with the program's open dialog.

#include "app/VistrelApp.h"

#include "animation/LibraryFolders.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/RememberedFolder.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/DIBSection.h"
#include "raster/ImageStoreLoad.h"

#include <algorithm>
#include <cstdint>

// Locates and removes the user's library items, supplies a temporary folder and loads image files
// into a CDIBSection. LoadImageFile is the interactive road: it asks through AskImageFile when
// given no path, reports failures, and records the file in m_strLastImagePath. It loads into a
// store of its own and swaps the picture into the caller's at the very end. LoadImageIntoDib is
// the quiet road, loading straight into the caller's store without dialog or message.
CString CVistrelApp::GetUserFilePath(const CString& folder, const CString& fileName) const
{
    return LibraryUserFilePath(folder, fileName);
}

int CVistrelApp::RemoveLibraryItem(const CString& folder, const CString& itemName) const
{
    // The leading :: reaches the free function; without it the name would find this method and
    // call itself without end.
    return ::RemoveLibraryItem(folder, itemName);
}

int CVistrelApp::GetTempFolder(CString& path) const
{
    path = VsTempFolder();
    if (path.IsEmpty()) {
        // The system names no temporary folder: a private scratch folder stands in.
        path = VsJoinPath(VsUserDataFolder(), u"Vistrel5/Temp");
        VsCreateFolders(path);
    }
    // The length doubles as the result: 0 tells the caller that no folder was found.
    return path.GetLength();
}

CString CVistrelApp::AskImageFile()
{
    CFileDialog dialog(TRUE, u"*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.wmf;*.svg;*.ttf;*.gif;*.fbf", nullptr,
                       OFN_FILEMUSTEXIST,
                       u"All Image Files |*.BMP;*.JPG;*.GIF;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.WMF;*.SVG;*.FBF|"
                       u"PNG Files (*.PNG)|*.PNG|JPEG Files (*.JPG)|*.JPG|Windows BMP Files (*.BMP)|*.BMP|"
                       u"ZSoft PCX Files (*.PCX)|*.PCX|Targa TGA Files (*.TGA)|*.TGA|TIFF Files (*.TIF)|*.TIF|"
                       u"Adobe Photoshop (*.PSD)|*.PSD|GIF File (*.GIF)|*.GIF|Metafile (*.WMF)|*.WMF|"
                       u"SVG File (*.svg)|*.SVG|True Type Font (*.ttf)|*.ttf|All files (*.*)|*.*||",
                       m_pMainWnd);
    dialog.m_ofn.lpstrTitle = u"Load image file";
    // The folder is remembered under its own key, apart from the one for projects. A cancel gives
    // an empty string, which LoadImageFile takes as nothing to load.
    if (CRememberedFolder(GetProfile(), u"Document", u"PathImg").Ask(dialog) != IDOK) return CString();
    return dialog.GetPathName();
}

// Returns 1 when the picture is in the store and 0 on a cancel, a failure or a null store. The
// negative codes -2, -3 and -4 name a file type left to the caller, with the store untouched.
int CVistrelApp::LoadImageFile(CDIBSection* store, int unused, const CString& givenPath)
{
    (void)unused;
    if (!store) return 0;
    // Set to the whole picture before each load, so a crop left from an earlier import cannot cut
    // this one; the value is looked at again after loading.
    m_rcImportCrop = CRect(0, 0, 100, 100);
    const CString path = givenPath.IsEmpty() ? AskImageFile() : givenPath;
    if (path.IsEmpty()) return 0;
    // Four characters cover the dot and a three-letter ending, and lowering the case makes
    // "LOGO.SVG" match ".svg".
    CString tail = path.Right(4);
    tail.MakeLower();
    // Vector pictures, fonts and frame files are imported by the caller.
    const int special = tail == u".svg" ? -2 : tail == u".ttf" ? -3 : tail == u".fbf" ? -4 : 0;
    if (special) {
        // The caller needs this path to import the file itself, since the user may have chosen it
        // in the dialog here.
        m_strLastImagePath = path;
        return special;
    }
    CWaitCursor wait;
    CDIBSection loaded;
    if (const UINT result = LoadImageFileIntoStore(path, loaded); result != IS_ERR_OK) {
        wait.Restore();
        AfxMessageBox(DescribeImageLoadFailure(path, result), MB_OK | MB_ICONERROR);
        return 0;
    }
    m_strLastImagePath = path;
    // A page import may ask for a part of the picture, in percent.
    if (m_rcImportCrop != CRect(0, 0, 100, 100)) {
        const int64_t w = loaded.GetWidth(), h = loaded.GetHeight();
        // Turns a percentage into a pixel position, rounded to nearest and held within the
        // picture: 25 percent of 333 is (8325 + 50) / 100 = 83. The 64-bit product cannot overflow
        // for 32-bit sizes.
        auto at = [](int64_t size, LONG percent) { return LONG(std::clamp<int64_t>((size * percent + 50) / 100, 0, size)); };
        CRect part(at(w, m_rcImportCrop.left), at(h, m_rcImportCrop.top), at(w, m_rcImportCrop.right),
                   at(h, m_rcImportCrop.bottom));
        // A crop that is reversed, or rounds to less than one pixel, ends the load with the
        // caller's store unchanged.
        if (part.Width() < 1 || part.Height() < 1) return 0;
        CDIBSection cut;
        cut.CopyRectFrom(&loaded, &part);
        loaded.Swap(cut);
    }
    // Reached only after loading and cropping have succeeded, so until here the caller still has
    // its former picture.
    store->Swap(loaded);
    return 1;
}

BOOL CVistrelApp::LoadImageIntoDib(const CString& path, CDIBSection* store, int option)
{
    (void)option;  // the image object takes no load option on this system
    if (!store || path.IsEmpty()) return FALSE;
    return LoadImageFileIntoStore(path, *store) == IS_ERR_OK;
}

HBITMAP CVistrelApp::LoadExternalBitmap(const CString& name) const
{
    (void)name;
    return nullptr;
}
