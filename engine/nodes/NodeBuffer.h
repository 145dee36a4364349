#pragma once
// A node's work buffer of picture size from the pixel allocator (large
// buffers on huge pages, reused when freed and asked for again); running out
// of memory raises the containers' exception.

#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"

#include <cstddef>
#include <utility>

namespace torvane {

template <class T>
class NodeBuffer {
public:
    explicit NodeBuffer(size_t count) : m_buffer(count * sizeof(T)), m_count(count)
    {
        if (!m_buffer)
            AfxThrowMemoryException();
    }
    T* Data() const { return reinterpret_cast<T*>(m_buffer.Data()); }
    T* begin() const { return Data(); }
    T* end() const { return Data() + m_count; }
    T& operator[](size_t i) const { return Data()[i]; }
    void Swap(NodeBuffer& other)
    {
        std::swap(m_buffer, other.m_buffer);
        std::swap(m_count, other.m_count);
    }

private:
    VsPixelBuffer m_buffer;
    size_t m_count;
};

} // namespace torvane
