#include "raster/ImageStoreHost.h"

#include <atomic>

namespace {

std::atomic<const IImageStoreHost*> g_host{nullptr};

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
