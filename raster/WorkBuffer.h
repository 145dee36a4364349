#pragma once
// Work buffers of the pixel algorithms: an allocation failure becomes the
// framework's out-of-memory exception, as the image classes raise it.

#include "platform/framework/Exceptions.h"

#include <cstddef>
#include <new>
#include <vector>

// Sizes buffer to count elements; elements it adds are value-initialised (0).
template <class T>
void SizeWorkBuffer(std::vector<T>& buffer, size_t count)
{
    try {
        buffer.resize(count);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}
