#pragma once
// What the view's placement of new objects asks of other parts of the
// program: the image loader, the animated-GIF question, the metafile import
// dialog, the character map and the reader of object files. The program
// installs them at start (view/ViewServices.h); without them nothing loads and nothing is imported,
// so no object is added.

#include "platform/framework/Rect.h"
#include "platform/framework/String.h"

class CDrawObject;
class CVistrelView;
struct CMetafileImportOptions;

class IPlacementServices {
public:
    virtual ~IPlacementServices() = default;
    // Loads the file (empty path: asks for one) into the object's pixel
    // store, with its width and height; answers the path loaded, empty when
    // nothing was. Vector and font files answer their path without pixels.
    virtual CString LoadImageFile(CDrawObject& target, const CString& path) = 0;
    // Asks whether an animated GIF becomes an animation; the frame file
    // written, or empty to place the GIF as a picture.
    virtual CString ImportGifAsFrames(const CString& path) = 0;
    // The "Metafile Import" dialog for a metafile the loader drew: false
    // when cancelled, else its choice (0 keeps the picture), width and
    // package size in options.
    virtual bool AskMetafileImport(const CString& path, CMetafileImportOptions& options) = 0;
    // The character map on a font file, bound to the view (its Insert button
    // calls CVistrelView::InsertGlyph); modal.
    virtual void OpenCharacterMap(CVistrelView& view, const CString& fontPath) = 0;
    // Reads an object file (a record of objects) into the view's drawing,
    // centred on a canvas point.
    virtual void InsertObjectFile(CVistrelView& view, const CString& path, CPoint point) = 0;
};

// The services used while none are installed: nothing loads and nothing is
// imported, so no object is added.
class CNoPlacementServices : public IPlacementServices {
public:
    CString LoadImageFile(CDrawObject&, const CString&) override { return CString(); }
    CString ImportGifAsFrames(const CString&) override { return CString(); }
    bool AskMetafileImport(const CString&, CMetafileImportOptions&) override { return false; }
    void OpenCharacterMap(CVistrelView&, const CString&) override {}
    void InsertObjectFile(CVistrelView&, const CString&, CPoint) override {}
};
