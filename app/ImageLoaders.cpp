// The application's image loader as the view and the document reach it.

#include "app/ImageLoaders.h"

#include "animation/ImportGifAsFBF.h"
#include "app/VistrelApp.h"
#include "exchange/MetafileImportDlg.h"
#include "objects/DrawObject.h"
#include "raster/DIBSection.h"
#include "view/VistrelView.h"

// A negative result returns the path alone and leaves the target untouched; 1 moves the picture
// into the target; any other result gives an empty string.
CString CImageLoaders::LoadImageFile(CDrawObject& target, const CString& path)
{
    CVistrelApp* app = GetVistrelApp();
    if (!app) return CString();
    CDIBSection loaded;
    const int result = app->LoadImageFile(&loaded, 0, path);
    // Vector pictures, fonts and frame files: the view imports them itself.
    if (result < 0) return app->m_strLastImagePath;
    if (result != 1) return CString();
    // The swap hands over the pixels without a copy; the object's former bitmap ends up in the
    // local and goes away on return. The size must be read after it.
    target.Bitmap.Swap(loaded);
    target.BitmapWidth = target.Bitmap.GetWidth();
    target.BitmapHeight = target.Bitmap.GetHeight();
    return app->m_strLastImagePath;
}

void CImageLoaders::InsertObjectFile(CVistrelView& view, const CString& path, CPoint point)
{
    view.InsertObjectFile(path, point, FALSE);
}

CString CImageLoaders::ImportGifAsFrames(const CString& path)
{
    return ImportGifAsFBF(path);
}

bool CImageLoaders::AskMetafileImport(const CString&, CMetafileImportOptions& options)
{
    // The path is not used: the dialog asks for options only.
    return CMetafileImportDlg::Ask(options);
}

void CImageLoaders::OpenCharacterMap(CVistrelView& view, const CString& fontPath)
{
    view.OpenCharacterMap(fontPath);
}

CImageLoaders& CImageLoaders::Program()
{
    static CImageLoaders loaders;
    return loaders;
}
