#pragma once
// The layered Photoshop file as the document hands it over: a merged image
// and one layer per entry, bottom to top. The PSD writer of the exporters
// installs itself here; without one the document cannot create such a file.

#include "platform/framework/String.h"
#include "raster/DIBSection.h"

#include <memory>
#include <vector>

class CFile;

struct CPsdLayer {
    std::unique_ptr<CDIBSection> image;  // 32-bit, bottom row first
    int left = 0;                        // canvas position of the top-left pixel
    int top = 0;
    CString name;
    int blend = 0;                       // the object's MixingMode, 0 for shadows
};

class ILayeredPsdWriter {
public:
    virtual ~ILayeredPsdWriter() = default;
    // Writes into a file opened for creating and writing; pixels is the merged
    // image (B, G, R, A, bottom row first). A failing write raises the
    // framework's file exception.
    virtual void Write(CFile& file, const BYTE* pixels, int width, int height, const std::vector<CPsdLayer>& layers) = 0;
};

// The installed writer, or nullptr.
ILayeredPsdWriter* GetLayeredPsdWriter();
void SetLayeredPsdWriter(ILayeredPsdWriter* writer);
