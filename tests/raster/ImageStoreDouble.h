#pragma once
// The image store's host and compression switch of a test's own, standing
// in for the application: writers turn it, image archives read it, and the
// test sees where it stands. It puts back what was installed before.

#include "tests/raster/RasterServicesDouble.h"

class ImageStoreDouble : public RasterServicesDouble {
public:
    bool CompressImages() const override { return compress; }
    void SetCompressImages(bool on) override { compress = on; }

    bool compress = false;
};
