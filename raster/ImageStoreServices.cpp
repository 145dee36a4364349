/*
 * Answers whether images are compressed, and passes on changes to that, through two separately
 * installed atomic pointers. Neither is owned; without them the answer is false and a change does
 * nothing.
 */
#include "raster/ImageStoreServices.h"

#include <atomic>

namespace {

std::atomic<const IImageStoreServices*> g_host{nullptr};
std::atomic<IImageCompressionServices*> g_switch{nullptr};

} // namespace

const IImageStoreServices* SetImageStoreServices(const IImageStoreServices* host)
{
    return g_host.exchange(host);
}

bool ImageStoreCompressesImages()
{
    // Loading once keeps the null test valid for the call.
    const IImageStoreServices* host = g_host.load();
    return host && host->CompressImages();
}

IImageCompressionServices* SetImageCompressionServices(IImageCompressionServices* compressionSwitch)
{
    return g_switch.exchange(compressionSwitch);
}

void SetImageStoreCompression(bool compress)
{
    if (IImageCompressionServices* compressionSwitch = g_switch.load()) compressionSwitch->SetCompressImages(compress);
}
