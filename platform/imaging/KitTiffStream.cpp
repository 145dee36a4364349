/*
 * Connects libtiff's client callbacks to a KitSource or KitDest. Opening records the stream's
 * current position as the base, and from then on libtiff's offsets count from there, so a TIFF can
 * start anywhere in its container. libtiff holds a pointer to the TiffStream, which must stay at
 * its address until the TIFF is closed. Closing the TIFF leaves the source or destination open for
 * its owner.
 */
#include "platform/imaging/KitTiff.h"

#include "platform/imaging/KitLimits.h"

#include <cstdarg>

namespace kit {

namespace {

TiffStream& StreamOf(thandle_t handle)
{
    return *static_cast<TiffStream*>(handle);
}

tmsize_t ReadSource(thandle_t handle, void* buffer, tmsize_t size)
{
    return size < 0 ? -1 : tmsize_t(StreamOf(handle).source->Read(buffer, size_t(size)));
}

tmsize_t ReadDest(thandle_t handle, void* buffer, tmsize_t size)
{
    TiffStream& s = StreamOf(handle);
    if (size < 0) return -1;
    const uint64_t at = s.dest->Position();
    const size_t n = s.dest->ReadAt(at, buffer, size_t(size));
    // ReadAt takes its own position, so this seek moves on by the bytes read, as libtiff expects
    // of a read.
    s.dest->Seek(at + n);
    return tmsize_t(n);
}

tmsize_t NoWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

tmsize_t WriteDest(thandle_t handle, void* buffer, tmsize_t size)
{
    TiffStream& s = StreamOf(handle);
    if (size < 0 || !s.dest->Write(buffer, size_t(size))) {
        // Stays set, so a failure can still be seen after later writes succeed.
        s.writeFailed = true;
        return -1;
    }
    return size;
}

toff_t SeekTo(TiffStream& s, toff_t offset, int whence, uint64_t position, uint64_t size)
{
    uint64_t target;
    switch (whence) {
    case SEEK_SET: target = offset; break;
    // A negative offset arrives as a large unsigned number and wraps back: base 100, position 150
    // and -10 give 40, which seeks to 140.
    case SEEK_CUR: target = position - s.base + offset; break;
    case SEEK_END: target = size - s.base + offset; break;
    default: return toff_t(-1);
    }
    // Also refuses a target just before the base, which wraps to a huge number.
    if (target > (uint64_t(1) << 40)) return toff_t(-1);
    const bool moved = s.source ? s.source->Seek(s.base + target) : s.dest->Seek(s.base + target);
    return moved ? target : toff_t(-1);
}

toff_t SeekSource(thandle_t handle, toff_t offset, int whence)
{
    TiffStream& s = StreamOf(handle);
    return SeekTo(s, offset, whence, s.source->Position(), s.source->Size());
}

toff_t SeekDest(thandle_t handle, toff_t offset, int whence)
{
    TiffStream& s = StreamOf(handle);
    return SeekTo(s, offset, whence, s.dest->Position(), s.dest->Size());
}

int CloseStream(thandle_t)
{
    return 0;
}

toff_t SizeOfSource(thandle_t handle)
{
    TiffStream& s = StreamOf(handle);
    return s.source->Size() - s.base;
}

toff_t SizeOfDest(thandle_t handle)
{
    TiffStream& s = StreamOf(handle);
    return s.dest->Size() - s.base;
}

int NoMap(thandle_t, void**, toff_t*)
{
    // 0 tells libtiff there is no mapping, so it uses the read callback.
    return 0;
}

void NoUnmap(thandle_t, void*, toff_t) {}

int Silence(TIFF*, void*, const char*, const char*, va_list)
{
    // Nonzero marks the message as handled, so no other handler prints it.
    return 1;
}

TIFF* Open(TiffStream& stream, const char* mode, TIFFReadWriteProc read, TIFFReadWriteProc write,
           TIFFSeekProc seek, TIFFSizeProc size)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(MaxPixelBytes()));
    TIFFOpenOptionsSetErrorHandlerExtR(options, Silence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Silence, nullptr);
    TIFF* tiff = TIFFClientOpenExt("picture", mode, &stream, read, write, seek, CloseStream, size, NoMap, NoUnmap,
                                   options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

} // namespace

TIFF* OpenTiffForReading(TiffStream& stream, KitSource* source)
{
    stream.source = source;
    stream.base = source->Position();
    return Open(stream, "rm", ReadSource, NoWrite, SeekSource, SizeOfSource);
}

TIFF* OpenTiffForWriting(TiffStream& stream, KitDest* dest)
{
    stream.dest = dest;
    stream.base = dest->Position();
    return Open(stream, "wm", ReadDest, WriteDest, SeekDest, SizeOfDest);
}

} // namespace kit
