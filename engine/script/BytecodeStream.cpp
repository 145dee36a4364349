/*
 * Keeps a byte vector with a read and a write position; the write position, not the vector's size,
 * marks the end of the data.
 */
#include "engine/script/BytecodeStream.h"

#include <cstring>
#include <new>

namespace torvane {

CBytecodeStream::CBytecodeStream() : m_buffer(kGrowStep, 0) {}

CBytecodeStream::CBytecodeStream(const BYTE* bytes, size_t size) : m_writePosition(size), m_buffer(bytes, bytes + size)
{
}

int CBytecodeStream::Read(void* destination, asUINT size)
{
    const size_t available = m_writePosition - m_readPosition;
    const size_t copied = size < available ? size : available;
    if (copied)
        std::memcpy(destination, m_buffer.data() + m_readPosition, copied);
    if (copied < size)
        std::memset(static_cast<BYTE*>(destination) + copied, 0, size - copied);
    m_readPosition += copied;
    return copied == size ? 0 : -1;
}

int CBytecodeStream::Write(const void* source, asUINT size)
{
    if (m_writePosition + size > m_buffer.size()) {
        size_t capacity = m_buffer.size();
        // With 31990 bytes held, writing 20 more needs 32010, so the capacity goes from 32000 to
        // 64000.
        while (capacity < m_writePosition + size)
            capacity += kGrowStep;
        try {
            m_buffer.resize(capacity, 0);
        } catch (const std::bad_alloc&) {
            // The buffer and the write position are unchanged here, so Size still counts the bytes
            // held.
            return -1;
        }
    }
    if (size)
        std::memcpy(m_buffer.data() + m_writePosition, source, size);
    m_writePosition += size;
    return 0;
}

} // namespace torvane
