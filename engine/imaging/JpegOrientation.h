#pragma once
// The EXIF orientation of a JPEG file whose first segment is its EXIF block.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <cstdio>

namespace torvane {

class CJpegOrientation {
public:
    CJpegOrientation();
    ~CJpegOrientation();
    CJpegOrientation(const CJpegOrientation&) = delete;
    CJpegOrientation& operator=(const CJpegOrientation&) = delete;

    // The orientation value 1..8 of the first image directory; 0 when the
    // file does not begin with an EXIF segment or holds no valid value.
    int ReadOrientation(const CString& path);

private:
    size_t Read(void* target, size_t bytes);
    int ParseOpenFile();
    void Close();

    std::FILE* m_file = nullptr;
    // One whole segment fits: its length field counts at most 65535 bytes.
    BYTE* m_buffer = nullptr;
    int m_endOfFile = 0;
};

} // namespace torvane
