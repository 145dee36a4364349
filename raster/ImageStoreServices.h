#pragma once
// What the image store reads of the application's state, behind one narrow
// interface: the application object fills it in, so the image classes never
// depend on the application. Installed with the raster floor's other services
// (raster/RasterServices.h); without it images are stored uncompressed.

class IImageStoreServices {
public:
    virtual ~IImageStoreServices() = default;
    // Image archives write their compressed form while this is true (project saves, packages).
    virtual bool CompressImages() const = 0;
};

// The installed store's answer.
bool ImageStoreCompressesImages();

// The store's switch, turned on and off by the writers of project files,
// packages and package records; the application installs it with the store.
class IImageCompressionServices {
public:
    virtual ~IImageCompressionServices() = default;
    virtual void SetCompressImages(bool compress) = 0;
};

// Turns the installed switch.
void SetImageStoreCompression(bool compress);

// Image archives are written compressed while it lives; the switch is off
// after it, also when the store failed.
class CCompressedImages {
public:
    CCompressedImages() { SetImageStoreCompression(true); }
    ~CCompressedImages() { SetImageStoreCompression(false); }
    CCompressedImages(const CCompressedImages&) = delete;
    CCompressedImages& operator=(const CCompressedImages&) = delete;
};
