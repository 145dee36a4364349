#pragma once
// What the drawing objects take from the application while they load and
// render: pictures from its one texture registry and the library files they
// come from, the lists of textures a project missed, and the frames of
// animated textures (frame files). The application object is installed with
// the floor's other services (objects/ObjectServices.h).

#include "platform/framework/Collections.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

// Kind tags of the texture registry.
#define TEXTURE_KIND_FILL _T("TXT")
#define TEXTURE_KIND_TRANSPARENCY _T("TR")
#define TEXTURE_KIND_SURFACE _T("SKN")
#define TEXTURE_KIND_RELIEF _T("BUM")
#define TEXTURE_KIND_BRUSH _T("BRS")
#define TEXTURE_KIND_PAPER _T("PPR")

class ITextureServices {
public:
    virtual ~ITextureServices() = default;

    // Registry pictures (24-bit, owned by the registry): the first item of that
    // name whose kind agrees, or null; a file loaded and registered under its
    // name (or whole path with keepFullPath), or null when it cannot be read.
    virtual const BYTE* FindTexture(const CString& name, int* width, int* height, LPCTSTR kind) = 0;
    virtual const BYTE* AddTexture(const CString& path, int* width, int* height, LPCTSTR kind, int keepFullPath) = 0;
    // A file of the library folder of that kind: the user's copy, else the
    // factory copy beside the program, else empty.
    virtual CString FindLibraryFile(int libraryKind, const CString& fileName) = 0;
    // File names of the textures a loaded project missed: pictures of every
    // kind but transparency, and transparency pictures.
    virtual CStringList& MissingTextures() = 0;
    virtual CStringList& MissingTransparencyTextures() = 0;

    // Frame files: the id of a file (0 when it cannot be had), its frame size,
    // count and rate, and the pixels of one frame (owned by the source until
    // the next decode of that file; null when there is none).
    virtual int AddFrameFile(const CString& path) = 0;
    virtual bool GetFrameFileInfo(int id, int& width, int& height, int& frameCount, int& frameRate) = 0;
    virtual const BYTE* GetFrameFilePicture(int id, int frame, int& width, int& height, int& bytesPerPixel, bool loop,
                                            bool reverse) = 0;
};

// The part of a path after its last '\' or '/' (the whole path when there is
// none, or only one that stands first): the name textures are known by.
CString TextureFileNamePart(const CString& path);
