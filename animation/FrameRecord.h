#pragma once
// Writing the records of a frame file: frame k is record k, named "Frame k"
// for a picture and "RefTo k)" for a repeat of an earlier frame, with id k.

#include "animation/BlockStorage.h"
#include "animation/FBFCache.h"
#include "raster/ISImageEx.h"

// Stores the picture as a record of the kind (FBF_KIND_JPEG or FBF_KIND_PNG);
// the result is that of CBlockStorage::AddRecord, -1 when the picture cannot be encoded.
// recordBytes, when given, receives the record's length.
int AddPictureFrame(CBlockStorage& storage, int frame, FrameRecordKind kind, CISImageEx& picture,
                    UINT* recordBytes = nullptr);
// Stores frame as a repeat of the frame with id referencedFrame.
int AddReferenceFrame(CBlockStorage& storage, int frame, int referencedFrame);
