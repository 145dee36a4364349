#pragma once
// The application object as far as the image and drawing classes use it: the
// image compression switch of archives (the image store's host), the lists of
// pictures that could not be found, the texture registry, the frame-file cache
// and the library file lookup. The application shell grows this class into
// the full application.

#include "animation/FBFCache.h"
#include "library/TextureBank.h"
#include "platform/framework/Collections.h"
#include "platform/framework/String.h"
#include "raster/ImageStoreHost.h"
#include "raster/ProductTable.h"

class CVistrelApp : public IImageStoreHost {
public:
    CVistrelApp();
    ~CVistrelApp() override;
    CVistrelApp(const CVistrelApp&) = delete;
    CVistrelApp& operator=(const CVistrelApp&) = delete;

    bool CompressImages() const override;

    // Folder name of a library kind inside the data folder "Vistrel5".
    static CString GetLibraryFolderName(int kind);
    // With `existing` set: the user copy of the file when it exists, else the
    // factory copy beside the program, else empty. Without: the user copy's path.
    CString GetLibraryFilePath(int kind, const CString& fileName, bool existing) const;
    // The merged, sorted items of a library section ("Styles\\Texture", ...)
    // with one extension: full paths, user copies overriding, hidden factory items left out.
    void ListLibraryFiles(const CString& section, const CString& extension, CStringArray& files) const;
    // Back to the factory state of a section (thumbnails "tmb" too); the number of files deleted.
    int ReinstallFactoryItems(const CString& section, const CString& extension) const;
    void ClearMissingTextures();

    // Image archives write their compressed form while this is 1 (project saves, packages).
    BYTE m_bCompressImages = 0;
    // The first text of every project file.
    CString m_strProjectHeader{u"VUREVOZ5"};
    // Project files carry their preview; off while a picture file embeds the project.
    int m_bProjectPreview = 1;
    CStringList m_MissingTextures;
    // The PDF page list: page files in page order and the number of the next one.
    CStringArray m_PdfPages;
    int m_PdfPageCounter = 1;
    CStringList m_MissingTranspTextures;
    // Every texture picture the objects render with, loaded once; project files can carry it.
    CTextureBank m_TextureBank;
    // The recent captures, newest first (the shell keeps their file).
    CStringList m_RecentCaptures;
    // Frame files of animated textures, one open file and one decoded frame each.
    CFBFCache m_FBFCache;
    // Clipboard formats registered at start: the object transfer record ("KORVELLINE") and PNG bytes ("PNG").
    UINT m_ObjectClipboardFormat = 0;
    UINT m_PngClipboardFormat = 0;
};

// The one application object.
CVistrelApp* GetVistrelApp();
