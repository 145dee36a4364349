#pragma once
// The objects behind HISSRC and HISDEST.

#include "platform/imaging/KitTypes.h"

#include <cstddef>
#include <cstdint>

struct KitSource {
    virtual ~KitSource() = default;
    // Copies up to `bytes` from the position on; returns how many were there.
    virtual size_t Read(void* buffer, size_t bytes) = 0;
    // Absolute position, at most Size().
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Position() const = 0;
    virtual uint64_t Size() const = 0;
    // Sources over memory lend the bytes from the position on instead of
    // copying them: the pointer (null when the source cannot) and, in *bytes,
    // how many; the position moves past them.
    virtual const BYTE* Lend(size_t* bytes)
    {
        *bytes = 0;
        return nullptr;
    }

    uint64_t Remaining() const { return Position() < Size() ? Size() - Position() : 0; }
};

struct KitDest {
    virtual ~KitDest() = default;
    // Writes at the position, growing the destination (a gap left by a seek past
    // the end reads as zeros).
    virtual bool Write(const void* buffer, size_t bytes) = 0;
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Position() const = 0;
    virtual uint64_t Size() const = 0;
    // Reads back what was written (TIFF's encoder does).
    virtual size_t ReadAt(uint64_t position, void* buffer, size_t bytes) = 0;
    // Ends the destination; `keep` tells whether the written picture is to be kept.
    // Returns false when keeping it failed.
    virtual bool Finish(bool keep) = 0;
    // The error code for the last failed Write or Seek.
    virtual UINT WriteError() const = 0;

    // Set by writers: a picture was written in full / some writer failed.
    bool completed = false;
    bool failed = false;
};
