#pragma once
// The image store's host and compression switch of a test's own, standing
// in for the application: writers turn it, image archives read it, and the
// test sees where it stands. It puts back what was installed before.

#include "raster/ImageStoreServices.h"

class ImageStoreDouble : public IImageStoreServices, public IImageCompressionServices {
public:
    ImageStoreDouble() : m_previousHost(SetImageStoreServices(this)), m_previousSwitch(SetImageCompressionServices(this)) {}
    ~ImageStoreDouble() override
    {
        SetImageCompressionServices(m_previousSwitch);
        SetImageStoreServices(m_previousHost);
    }
    ImageStoreDouble(const ImageStoreDouble&) = delete;
    ImageStoreDouble& operator=(const ImageStoreDouble&) = delete;

    bool CompressImages() const override { return compress; }
    void SetCompressImages(bool on) override { compress = on; }

    bool compress = false;

private:
    const IImageStoreServices* m_previousHost;
    IImageCompressionServices* m_previousSwitch;
};
