/*
 * Holds two process-wide atomic pointers, one asked whether images are compressed, the other told
 * to change that. Setters return the previous pointer and own nothing, so installed objects must
 * outlive their use.
 */
#include "raster/ImageStoreHost.h"

#include <atomic>

namespace {

std::atomic<const IImageStoreHost*> g_host{nullptr};
std::atomic<IImageCompressionSwitch*> g_switch{nullptr};

} // namespace

const IImageStoreHost* SetImageStoreHost(const IImageStoreHost* host)
{
    return g_host.exchange(host);
}

bool ImageStoreCompressesImages()
{
    // One load serves both the test and the call.
    const IImageStoreHost* host = g_host.load();
    return host && host->CompressImages();
}

IImageCompressionSwitch* SetImageCompressionSwitch(IImageCompressionSwitch* compressionSwitch)
{
    return g_switch.exchange(compressionSwitch);
}

void SetImageStoreCompression(bool compress)
{
    if (IImageCompressionSwitch* compressionSwitch = g_switch.load()) compressionSwitch->SetCompressImages(compress);
}
