#pragma once
// Camera RAW files for the image-input node, decoded by LibRaw with fixed
// options (camera white balance, sRGB, highlights clipped, full size) and
// reduced to 8-bit RGB by our own output step (CameraRawOutput.h).
//
// LibRaw runs in a process of its own, torvane_raw_decoder beside the engine
// library: a fault of the decoder on a hostile file ends that process, and
// the program gets an error. Each decode has its own process, so decodes
// may run at once.
//
// The result of a decode is width × height × 3 bytes from new[] (the caller
// frees it with delete[]): red, green, blue, rows packed, the top row of the
// upright picture first.

#include "engine/imaging/CameraRawOutput.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace torvane {

// By the text after the last "." (lower-cased): one of the 19 RAW extensions.
BOOL IsRawFileName(const CString& path);

// Decodes a RAW file (path in UTF-8). Null, with width and height untouched,
// when the file cannot be opened, is no RAW file the decoder knows, the
// decoder fails, crashes, runs past its time or out of memory, or the
// picture would pass 2^31 bytes; a failure of the decoder is logged with the
// file's name. An allocation failure of the result throws CMemoryException.
BYTE* DecodeRawFile(const char* path, int& width, int& height);
// The same over RAW bytes in memory.
BYTE* DecodeRawMemory(const void* data, size_t size, int& width, int& height);

// How a run of the decoder process ended.
enum class RawDecodeEnd { Decoded, Refused, Failed };
// Runs the decoder program on the RAW bytes of input (a regular file or a
// memory file), ends it after limit, reaps it, and checks its answer
// against its own size; width and height change only when it is Decoded.
RawDecodeEnd RunRawDecoder(const char* decoder, int input, std::chrono::milliseconds limit, BYTE*& result, int& width,
                           int& height);
// The picture of a decoder's answer in fd (a regular file or a memory
// file), or null when the answer is not whole and exact.
BYTE* ReadRawDecoderAnswer(int fd, int& width, int& height);

} // namespace torvane
