/*
 * Holds the services that raster code calls and fills gaps among them with do-nothing defaults.
 * Installing goes through CInstalled, which is built on WithFallbacks, so the short functions at
 * the end call through the pointers without testing them.
 */
#include "raster/RasterServices.h"

#include "platform/framework/ServiceFallback.h"

namespace {

class CNoImageStore : public IImageStoreServices {
public:
    bool CompressImages() const override { return false; }
};

class CNoImageCompression : public IImageCompressionServices {
public:
    void SetCompressImages(bool) override {}
};

class CNoWorkProgress : public IWorkProgressServices {
public:
    // A null window stands for no progress display, so callers of OpenWorkProgress must test the
    // result before using it.
    std::unique_ptr<IProgressWindowServices> Open(const CString&, int, int) override { return nullptr; }
};

// Works on its own copy, so the caller's struct keeps its null members.
RasterServices WithFallbacks(RasterServices services)
{
    services.imageStore = ServiceOrFallback<CNoImageStore>(services.imageStore);
    services.imageCompression = ServiceOrFallback<CNoImageCompression>(services.imageCompression);
    services.workProgress = ServiceOrFallback<CNoWorkProgress>(services.workProgress);
    return services;
}

using CInstalled = CFloorServices<RasterServices, WithFallbacks>;

}  // namespace

RasterServices SetRasterServices(const RasterServices& services) { return CInstalled::Set(services); }

const RasterServices& GetRasterServices() { return CInstalled::Get(); }

bool ImageStoreCompressesImages() { return GetRasterServices().imageStore->CompressImages(); }

void SetImageStoreCompression(bool compress) { GetRasterServices().imageCompression->SetCompressImages(compress); }

std::unique_ptr<IProgressWindowServices> OpenWorkProgress(const CString& caption, int lower, int upper)
{
    return GetRasterServices().workProgress->Open(caption, lower, upper);
}
