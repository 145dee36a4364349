#pragma once
// The image store's host and compression switch of a test's own, standing
// in for the application: writers turn it, image archives read it, and the
// test sees where it stands. It puts back what was installed before.

#include "raster/ImageStoreHost.h"

class ImageStoreDouble : public IImageStoreHost, public IImageCompressionSwitch {
public:
    ImageStoreDouble() : m_previousHost(SetImageStoreHost(this)), m_previousSwitch(SetImageCompressionSwitch(this)) {}
    ~ImageStoreDouble() override
    {
        SetImageCompressionSwitch(m_previousSwitch);
        SetImageStoreHost(m_previousHost);
    }
    ImageStoreDouble(const ImageStoreDouble&) = delete;
    ImageStoreDouble& operator=(const ImageStoreDouble&) = delete;

    bool CompressImages() const override { return compress; }
    void SetCompressImages(bool on) override { compress = on; }

    bool compress = false;

private:
    const IImageStoreHost* m_previousHost;
    IImageCompressionSwitch* m_previousSwitch;
};
