#pragma once
// Everything the raster floor needs from the floors above, in one place. The
// program installs it once at start-up (app/ProgramServices.cpp); a member
// left null takes the floor's own answer, as if the program had no such
// service: images are stored uncompressed and long work shows no progress.

#include "raster/ImageStoreServices.h"
#include "raster/WorkProgressServices.h"

struct RasterServices {
    const IImageStoreServices* imageStore;
    IImageCompressionServices* imageCompression;
    IWorkProgressServices* workProgress;
};

// Installs the floor's services together; answers those installed before.
RasterServices SetRasterServices(const RasterServices& services);
// The installed services, never a null member.
const RasterServices& GetRasterServices();
