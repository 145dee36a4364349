#include "raster/ImageStoreHost.h"

#include <atomic>

namespace {

std::atomic<const IImageStoreHost*> g_host{nullptr};
std::atomic<IImageCompressionSwitch*> g_switch{nullptr};

} // namespace

void SetImageStoreHost(const IImageStoreHost* host)
{
    g_host.store(host);
}

bool ImageStoreCompressesImages()
{
    const IImageStoreHost* host = g_host.load();
    return host && host->CompressImages();
}

void SetImageCompressionSwitch(IImageCompressionSwitch* compressionSwitch)
{
    g_switch.store(compressionSwitch);
}

void SetImageStoreCompression(bool compress)
{
    if (IImageCompressionSwitch* compressionSwitch = g_switch.load()) compressionSwitch->SetCompressImages(compress);
}
