/*
 * Builds each frame record in memory and appends it to a block storage. Both record forms begin
 * with the kind, followed by the encoded picture or by the number of the repeated frame.
 */
#include "animation/FrameRecord.h"

#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <cstdio>
#include <new>

int AddPictureFrame(CBlockStorage& storage, int frame, FrameRecordKind kind, CISImageEx& picture, UINT* recordBytes)
{
    CMemFile bytes;
    try {
        CArchive ar(&bytes, CArchive::store);
        ar << UINT(kind);
        if (kind == FBF_KIND_PNG) picture.SerializeAsPng(ar);
        else picture.SerializeAsJpeg(ar);
        // Closing flushes the archive's buffer into bytes; the length and pointer read below could
        // otherwise miss the end of the record.
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    char name[32];
    std::snprintf(name, sizeof name, "Frame %d", frame);
    if (recordBytes) *recordBytes = UINT(bytes.GetLength());
    return storage.AddRecord(bytes.GetBufferPtr(), UINT(bytes.GetLength()), name, frame);
}

int AddReferenceFrame(CBlockStorage& storage, int frame, int referencedFrame)
{
    // The frame number is stored low byte first: 300 becomes 44, 1, 0, 0.
    const BYTE record[8] = {BYTE(FBF_KIND_REFERENCE), 0, 0, 0, BYTE(referencedFrame), BYTE(referencedFrame >> 8),
                            BYTE(referencedFrame >> 16), BYTE(referencedFrame >> 24)};
    char name[32];
    std::snprintf(name, sizeof name, "RefTo %d)", referencedFrame);
    return storage.AddRecord(record, sizeof record, name, frame);
}
