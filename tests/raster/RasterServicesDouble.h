#pragma once
// The raster floor's services of a test's own, standing in for the program
// while it lives: neutral answers (images stored uncompressed, no progress
// window) that a test's double overrides. It puts back what was installed
// before. SwapRasterService puts one service of a test's in place instead.

#include "raster/RasterServices.h"
#include "tests/common/SwapService.h"

class RasterServicesDouble : public IImageStoreServices,
                             public IImageCompressionServices,
                             public IWorkProgressServices {
public:
    RasterServicesDouble() : m_previous(SetRasterServices({this, this, this})) {}
    ~RasterServicesDouble() override { SetRasterServices(m_previous); }
    RasterServicesDouble(const RasterServicesDouble&) = delete;
    RasterServicesDouble& operator=(const RasterServicesDouble&) = delete;

    bool CompressImages() const override { return false; }
    void SetCompressImages(bool) override {}
    std::unique_ptr<IProgressWindowServices> Open(const CString&, int, int) override { return nullptr; }

private:
    RasterServices m_previous;
};

template <class Interface>
Interface* SwapRasterService(Interface* RasterServices::*member, typename SwapServiceSame<Interface>::Type* service)
{
    return SwapService(SetRasterServices, GetRasterServices, member, service);
}
