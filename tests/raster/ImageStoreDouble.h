#pragma once
// The image store's host and compression switch of a test's own, standing
// in for the application: writers turn it, image archives read it, and the
// test sees where it stands.

#include "raster/ImageStoreHost.h"

class ImageStoreDouble : public IImageStoreHost, public IImageCompressionSwitch {
public:
    ImageStoreDouble()
    {
        SetImageStoreHost(this);
        SetImageCompressionSwitch(this);
    }
    ~ImageStoreDouble() override
    {
        SetImageCompressionSwitch(nullptr);
        SetImageStoreHost(nullptr);
    }
    ImageStoreDouble(const ImageStoreDouble&) = delete;
    ImageStoreDouble& operator=(const ImageStoreDouble&) = delete;

    bool CompressImages() const override { return compress; }
    void SetCompressImages(bool on) override { compress = on; }

    bool compress = false;
};
