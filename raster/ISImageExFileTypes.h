#pragma once
// What each file-type code of CISImageEx stands for: the format, the depth of
// the pixels read and written, and how the format keeps its resolution.
// Shared by loading, saving and the archive forms.

#include "raster/ISImageEx.h"

enum class ISFormat { Jpeg, Bmp, Pcx, Png, Tiff, Tga, Wmf, Emf, Psd, Wbmp, Pcd, Gif };

// How a type's resolution is read and written. Fixed: the type keeps none
// (300 × 300 without unit on reading, nothing on writing).
enum class ISResolutionKind { Fixed, Jpeg, Bmp, Png, Tiff };

struct ISFileTypeInfo {
    int type;
    ISFormat format;
    UINT bits;
    ISResolutionKind resolution;
};

// Null for the codes without reader or writer (8, 12, 27 and beyond).
const ISFileTypeInfo* FindFileType(int type);

// The format's type refined by the depth its size query reports; the source
// is rewound first and left wherever the query stopped.
int RefineTypeByDepth(HISSRC source, int type);

// The resolution record a writer gets for a type, from the image's dpi settings.
KitResolution ResolutionForWriting(ISResolutionKind kind, double dpiX, double dpiY, int dpiUnit);
