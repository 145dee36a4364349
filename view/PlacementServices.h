#pragma once
// What the view's placement of new objects asks of other parts of the
// program: the image loader, the animated-GIF question, and the importers
// of frame files, SVG paths, metafiles and font files. Their own code
// installs the answers; without it nothing loads and nothing is imported,
// so no object is added.

#include "platform/framework/String.h"

class CDrawObject;
class CVistrelView;

class IPlacementServices {
public:
    virtual ~IPlacementServices() = default;
    // Loads the file (empty path: asks for one) into the object's pixel
    // store, with its width and height; answers the path loaded, empty when
    // nothing was. Vector and font files answer their path without pixels.
    virtual CString LoadImageFile(CDrawObject& target, const CString& path)
    {
        (void)target, (void)path;
        return CString();
    }
    // Asks whether an animated GIF becomes an animation; the frame file
    // written, or empty to place the GIF as a picture.
    virtual CString ImportGifAsFrames(const CString& path)
    {
        (void)path;
        return CString();
    }
    // Places a frame file (".fbf"), imports SVG paths, a metafile (after its
    // import dialog) or opens the character map on a font file, for the view.
    virtual void PlaceFrameFile(CVistrelView& view, const CString& path) { (void)view, (void)path; }
    virtual void ImportSvg(CVistrelView& view, const CString& path) { (void)view, (void)path; }
    // After the "Metafile Import" dialog: 0 keeps the bitmap the loader
    // drew, 1 when the metafile was imported as objects, -1 when cancelled.
    virtual int ImportMetafile(CVistrelView& view, const CString& path)
    {
        (void)view, (void)path;
        return -1;
    }
    virtual void OpenCharacterMap(CVistrelView& view, const CString& fontPath) { (void)view, (void)fontPath; }
};

// The installed services, or the ones that do nothing; null restores those.
IPlacementServices& GetPlacementServices();
void SetPlacementServices(IPlacementServices* services);
