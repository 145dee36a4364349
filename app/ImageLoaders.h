#pragma once
// The application's image loader where the canvas view places picture files,
// through CVistrelApp::LoadImageFile (its open dialog when no path is given);
// the document's blueprint reaches the same loader through the canvas
// commands' dialogs (ProgramCanvasDialogs).

#include "view/PlacementServices.h"

class CImageLoaders : public IPlacementServices {
public:
    // The picture's pixels into the object's bitmap, with its size; the
    // path loaded, or for vector, font and frame files their path alone.
    CString LoadImageFile(CDrawObject& target, const CString& path) override;
    // The object file's record read into the view's drawing, centred on the canvas point.
    void InsertObjectFile(CVistrelView& view, const CString& path, CPoint point) override;
    // An animated GIF, after asking, as a frame file beside it.
    CString ImportGifAsFrames(const CString& path) override;
    // The "Metafile Import" dialog.
    bool AskMetafileImport(const CString& path, CMetafileImportOptions& options) override;
    // The character map on a dropped or opened font file, inserting into the view.
    void OpenCharacterMap(CVistrelView& view, const CString& fontPath) override;

    // The one instance, which the start installs for the view.
    static CImageLoaders& Program();
};
