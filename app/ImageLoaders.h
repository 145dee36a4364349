#pragma once
// The application's image loader where the canvas view places picture files
// and where the document loads its blueprint: both go through
// CVistrelApp::LoadImageFile (its open dialog when no path is given).

#include "document/CanvasDialogs.h"
#include "view/PlacementServices.h"

class CImageLoaders : public IPlacementServices, public ICanvasDialogs {
public:
    // The picture's pixels into the object's bitmap, with its size; the
    // path loaded, or for vector, font and frame files their path alone.
    CString LoadImageFile(CDrawObject& target, const CString& path) override;
    bool LoadImageFile(CDIBSection& target) override;
    // The object file's record read into the view's drawing, centred on the canvas point.
    void InsertObjectFile(CVistrelView& view, const CString& path, CPoint point) override;
    // An animated GIF, after asking, as a frame file beside it.
    CString ImportGifAsFrames(const CString& path) override;
    // The "Metafile Import" dialog.
    bool AskMetafileImport(const CString& path, CMetafileImportOptions& options) override;
    // The character map on a dropped or opened font file, inserting into the view.
    void OpenCharacterMap(CVistrelView& view, const CString& fontPath) override;

    // Installs the one instance for the view and the document.
    static void Install();
};
