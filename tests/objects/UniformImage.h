#pragma once
// A 32-bit image in the system's layout (B, G, R, A) with every pixel alike.

#include "common/ArchiveBytes.h"
#include "platform/framework/Types.h"

inline Bytes UniformImage(int width, int height, BYTE b, BYTE g, BYTE r, BYTE a)
{
    Bytes p(size_t(width) * height * 4);
    for (size_t k = 0; k < p.size(); k += 4) {
        p[k] = b;
        p[k + 1] = g;
        p[k + 2] = r;
        p[k + 3] = a;
    }
    return p;
}
