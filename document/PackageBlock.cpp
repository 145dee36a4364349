/*
 * Stores a package's drawing as one flat run of values and reads it back. The writer puts out the
 * objects and then all the optional groups; the reader takes the same values in the same order and
 * returns at the first negative one, leaving later fields of the block untouched. The two
 * functions must therefore change together, step for step.
 */
#include "document/PackageBlock.h"

#include "document/VistrelDoc.h"
#include "objects/RecordCount.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

namespace {

// The reader tests only the sign, so 0 lets it go on to the next group.
constexpr int kMore = 0;
constexpr int kEnd = -1;

void ReadGuides(CArchive& ar, std::vector<int>& guides)
{
    // A guide takes 4 bytes, so with 12 bytes left at most 3 guides are accepted before the vector
    // is sized.
    const int count = ReadBoundedCount(ar, 4);
    guides.assign(size_t(count), 0);
    for (int& guide : guides) ar >> guide;
}

template <class Array>
void WriteGuides(CArchive& ar, const Array& guides)
{
    ar << static_cast<int>(guides.GetSize());
    for (INT_PTR i = 0; i < guides.GetSize(); ++i) ar << static_cast<int>(guides[i]);
}

} // namespace

void ReadPackageBlock(const BYTE* data, int size, int keepState, const CVistrelDoc* defaults, CPackageBlock& block,
                      const PackageReadStep& step)
{
    if (!data || size <= 0) AfxThrowArchiveException(CArchiveException::endOfFile);
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load);
    const int count = ReadBoundedCount(ar, kMinObjectRecordBytes);
    for (int i = 0; i < count; ++i) {
        if (step) step(i, count);
        auto object = std::make_unique<CDrawObject>();
        if (defaults) defaults->ApplyObjectDefaults(object.get());
        object->SerializeObject(ar, keepState);
        // Only a wholly read object joins the block; when a record throws, the earlier ones stay
        // in it and the current one is freed.
        block.objects.push_back(std::move(object));
    }
    int marker = 0;
    ar >> marker;
    if (marker < 0) return;
    block.hasGuides = true;
    ar >> block.snapToGuidelines;
    ReadGuides(ar, block.verticalGuides);
    ReadGuides(ar, block.horizontalGuides);
    // The colour is its own marker: 0x00FFFFFF reads as a positive number, so the writer puts no
    // kMore before it.
    int colour = 0;
    ar >> colour;
    if (colour < 0) return;
    block.hasColour = true;
    block.canvasColor = static_cast<COLORREF>(colour);
    ar >> marker;
    if (marker < 0) return;
    ar >> block.fixedSize;
    block.hasFixedSize = true;
    ar >> marker;
    if (marker < 0) return;
    ar >> block.opaque;
    block.hasOpaque = true;
}

void WritePackageBlock(CArchive& ar, CVistrelDoc& document)
{
    ar << static_cast<int>(document.Objects.size());
    for (const auto& object : document.Objects) object->SerializeObject(ar, 0);
    ar << kMore << document.SnapToGuidelines;
    WriteGuides(ar, document.VerticalGuides);
    WriteGuides(ar, document.HorizontalGuides);
    ar << static_cast<int>(document.CanvasColor) << kMore << document.PackageFixedSize << kMore
       << document.PackageOpaque << kEnd;
}
