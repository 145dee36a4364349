#pragma once
// Storing an object's record into bytes and loading it back, for record tests.

#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <vector>

using Bytes = std::vector<unsigned char>;

template <class T>
Bytes StoredBytes(T& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

template <class T>
void LoadFromBytes(T& object, Bytes bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}
