#pragma once
// What the image store reads of the application's state, behind one narrow
// interface: the application object fills it in, so the image classes never
// depend on the application. Without a host the defaults hold.

class IImageStoreHost {
public:
    virtual ~IImageStoreHost() = default;
    // Image archives write their compressed form while this is true (project saves, packages).
    virtual bool CompressImages() const = 0;
};

// The host that answers from now on; null removes it.
void SetImageStoreHost(const IImageStoreHost* host);
// The host's answer, false without a host.
bool ImageStoreCompressesImages();
