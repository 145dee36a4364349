#pragma once
// What the JPEG reader and writer share: libjpeg's error handling. libjpeg
// reports a fatal error by calling error_exit, which must not return; ours
// jumps back to the setjmp of the C-style function that drives the codec.
// Such functions keep no C++ object with a destructor in their frame, and
// whatever must survive the jump lives in a job record outside it.

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace kit {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Sets up `errors` so that fatal errors jump to errors.jump and messages are dropped.
jpeg_error_mgr* InstallJpegErrors(JpegErrors& errors);

} // namespace kit
