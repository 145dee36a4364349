#pragma once
// The byte stream through which the script library saves and loads a
// compiled module. Writing appends, growing in steps of 32000 bytes; reading
// copies from the read position and never past the bytes held: a read that
// runs over the end gets zeros for the rest and an error result. The host
// never loads bytecode that came from a file (the library does not verify
// bytecode); the stream serves modules compiled in this process.

#include "engine/script/AngelScriptLibrary.h"
#include "platform/framework/Types.h"


#include <vector>

namespace torvane {

class CBytecodeStream : public asIBinaryStream {
public:
    static constexpr size_t kGrowStep = 32000;

    // An empty stream for saving.
    CBytecodeStream();
    // A stream for loading the given bytes.
    CBytecodeStream(const BYTE* bytes, size_t size);

    // 0, or -1 when fewer than size bytes were left (the rest is zeros).
    int Read(void* destination, asUINT size) override;
    // 0, or -1 when the bytes cannot be held.
    int Write(const void* source, asUINT size) override;

    const BYTE* Data() const { return m_buffer.data(); }
    size_t Size() const { return m_writePosition; }

private:
    size_t m_readPosition = 0;
    size_t m_writePosition = 0;
    std::vector<BYTE> m_buffer;
};

} // namespace torvane
