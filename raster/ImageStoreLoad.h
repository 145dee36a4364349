#pragma once
// Picture files loaded as the program's 32-bit image store.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"
#include "platform/imaging/ImagingKit.h"

class CDIBSection;

// The picture file as the store holds pictures (bottom row first, B, G, R, A):
// the file's own alpha when it has some, else 255. A JPEG, and a PNG the image
// object loads at 32 bits, are decoded straight into the store, byte for byte
// the values of the image object's load.
// Answers the imaging kit's result code; the store changes only on success.
UINT LoadImageFileIntoStore(const CString& path, CDIBSection& store);

// What a person reads when a picture does not load: the file's path and
// what is wrong with it (missing, empty, not a picture, damaged or cut
// short, too large), for a result of LoadImageFileIntoStore other than
// IS_ERR_OK.
CString DescribeImageLoadFailure(const CString& path, UINT result);
