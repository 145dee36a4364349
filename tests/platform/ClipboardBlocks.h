#pragma once
// Global memory blocks as the clipboard and drag tests hand them over.

#include "platform/desktop/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

inline HGLOBAL MakeTestBlock(const void* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (size) std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    return block;
}

inline std::string TestBlockBytes(HGLOBAL block)
{
    const char* p = static_cast<const char*>(GlobalLock(block));
    std::string bytes(p, GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

// The clipboard holds data in one format only.
inline void PutOnClipboard(UINT format, const void* data, size_t size)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_NE(SetClipboardData(format, MakeTestBlock(data, size)), nullptr);
    ASSERT_TRUE(CloseClipboard());
}
