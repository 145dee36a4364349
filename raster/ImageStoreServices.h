#pragma once
// What the image store reads of the application's state, behind one narrow
// interface: the application object fills it in, so the image classes never
// depend on the application. Without a host the defaults hold.

class IImageStoreServices {
public:
    virtual ~IImageStoreServices() = default;
    // Image archives write their compressed form while this is true (project saves, packages).
    virtual bool CompressImages() const = 0;
};

// The host that answers from now on; null removes it. Answers the host
// installed before.
const IImageStoreServices* SetImageStoreServices(const IImageStoreServices* host);
// The host's answer, false without a host.
bool ImageStoreCompressesImages();

// The host's switch, turned on and off by the writers of project files,
// packages and package records; the application installs it with the host.
class IImageCompressionServices {
public:
    virtual ~IImageCompressionServices() = default;
    virtual void SetCompressImages(bool compress) = 0;
};

// The switch from now on; null removes it. Answers the switch installed before.
IImageCompressionServices* SetImageCompressionServices(IImageCompressionServices* compressionSwitch);
// Turns the installed switch; nothing without one.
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
