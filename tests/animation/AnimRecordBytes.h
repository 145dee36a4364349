#pragma once
// Writing the expected bytes of an animation record field by field, and
// loading a record that must be refused.

#include "common/ArchiveBytes.h"
#include "common/Throws.h"

#include <cstdint>
#include <cstring>

inline void PutInt(Bytes& out, int32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}

inline void PutDouble(Bytes& out, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

inline void PutBytes(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// The archive exception's cause, or -1 when loading succeeded.
template <class T>
int LoadFailure(T& object, const Bytes& bytes)
{
    int cause = -1;
    ThrowsFrameworkException<CArchiveException>([&] { LoadFromBytes(object, bytes); },
                                                [&](CArchiveException* e) { cause = e->m_cause; });
    return cause;
}
