// The keyframe record has no version and is the same for every file: the
// stored fields in the order of the table below (int32, double, and the path
// and profile records), then the int32 end marker 255.
#include "objects/KeyFR.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Random.h"

#include <algorithm>
#include <climits>

CKeyFR::CKeyFR() = default;

namespace {

// The stored fields in record order, each with whether IsEqual compares it.
// The path and the profile are records of their own; lane is the one stored
// field that CopyFrom leaves alone.
struct StoredField {
    // Tells which member pointer is valid: number for Number, real for Real, and neither for Path
    // and Profile, which are handled by name.
    enum Kind { Number, Real, Path, Profile } kind;
    int CKeyFR::*number;
    double CKeyFR::*real;
    bool compared;
};

constexpr StoredField Int(int CKeyFR::*member, bool compared)
{
    return {StoredField::Number, member, nullptr, compared};
}
constexpr StoredField Dbl(double CKeyFR::*member, bool compared)
{
    return {StoredField::Real, nullptr, member, compared};
}

constexpr bool kCompared = true;
constexpr bool kIgnored = false;

// The order is the file layout, so moving, adding or removing a row makes existing records
// unreadable. The 29 ints, 6 doubles and the end marker take 116 + 48 + 4 = 168 bytes, the value
// of kFixedRecordBytes, which must change along with the table.
const StoredField kStoredFields[] = {
    Int(&CKeyFR::lane, kIgnored),
    Int(&CKeyFR::frame, kIgnored),
    Int(&CKeyFR::easing, kIgnored),
    Int(&CKeyFR::x, kCompared),
    Int(&CKeyFR::y, kCompared),
    Int(&CKeyFR::width, kCompared),
    Int(&CKeyFR::height, kCompared),
    Int(&CKeyFR::angle, kCompared),
    Int(&CKeyFR::fillColor, kCompared),
    Int(&CKeyFR::backColor, kCompared),
    Int(&CKeyFR::gradientAngle, kCompared),
    Int(&CKeyFR::colorFill, kCompared),
    Int(&CKeyFR::transparency, kCompared),
    Int(&CKeyFR::globalOpacity, kCompared),
    Int(&CKeyFR::textureP1, kCompared),
    Int(&CKeyFR::textureP2, kCompared),
    Int(&CKeyFR::textureP3, kCompared),
    Int(&CKeyFR::textureEngine, kIgnored),
    Int(&CKeyFR::dropOffset, kCompared),
    Int(&CKeyFR::dropAngle, kCompared),
    Dbl(&CKeyFR::dropSoftness, kCompared),
    Int(&CKeyFR::dropIntensity, kCompared),
    Int(&CKeyFR::dropColor, kCompared),
    Int(&CKeyFR::bevelWidth, kCompared),
    Int(&CKeyFR::bevelIntensity, kCompared),
    Int(&CKeyFR::bevelAngle, kCompared),
    Dbl(&CKeyFR::focusLeft, kIgnored),
    Dbl(&CKeyFR::focusTop, kIgnored),
    Dbl(&CKeyFR::focusRight, kIgnored),
    Dbl(&CKeyFR::focusBottom, kIgnored),
    Dbl(&CKeyFR::focusFactor, kIgnored),
    {StoredField::Path, nullptr, nullptr, kCompared},  // only when both hold a path
    Int(&CKeyFR::hasPath, kIgnored),
    Int(&CKeyFR::reveal, kCompared),
    {StoredField::Profile, nullptr, nullptr, kIgnored},
    Int(&CKeyFR::clipStart, kIgnored),
    Int(&CKeyFR::clipFrameFileStart, kIgnored),
};

// Callers add up in 64 bits and narrow here, so extreme frame numbers stop at the int limits
// instead of overflowing.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

// Walks the stored fields only, so working values such as marked and laneOn keep what this
// keyframe had.
void CKeyFR::CopyFrom(const CKeyFR& source, BOOL withProfile)
{
    if (&source == this) return;
    for (const StoredField& field : kStoredFields) {
        switch (field.kind) {
        case StoredField::Number:
            // The target stays in its own lane, which lets a keyframe take over values from one in
            // another lane.
            if (field.number != &CKeyFR::lane) this->*field.number = source.*field.number;
            break;
        case StoredField::Real:
            this->*field.real = source.*field.real;
            break;
        case StoredField::Path:
            path = source.path;
            break;
        case StoredField::Profile:
            if (withProfile) profile.CopyFrom(source.profile);
            break;
        }
    }
}

// Stops at the first difference. Doubles are compared exactly, with no tolerance.
BOOL CKeyFR::IsEqual(const CKeyFR& other) const
{
    for (const StoredField& field : kStoredFields) {
        if (!field.compared) continue;
        switch (field.kind) {
        case StoredField::Number:
            if (this->*field.number != other.*field.number) return FALSE;
            break;
        case StoredField::Real:
            if (this->*field.real != other.*field.real) return FALSE;
            break;
        case StoredField::Path:
            // A captured path on one side only does not count as a difference, since hasPath
            // itself is not compared either.
            if (hasPath && other.hasPath && !path.IsEqual(&other.path)) return FALSE;
            break;
        case StoredField::Profile:
            break;
        }
    }
    return TRUE;
}

// One loop serves both directions, so reading and writing cannot drift apart in field order.
void CKeyFR::Serialize(CArchive& ar)
{
    const bool storing = ar.IsStoring();
    for (const StoredField& field : kStoredFields) {
        switch (field.kind) {
        case StoredField::Number:
            if (storing) {
                ar << this->*field.number;
            } else {
                ar >> this->*field.number;
            }
            break;
        case StoredField::Real:
            if (storing) {
                ar << this->*field.real;
            } else {
                ar >> this->*field.real;
            }
            break;
        case StoredField::Path:
            // The path is stored even when hasPath is 0, and hasPath follows it in the record, so
            // reading cannot depend on that flag.
            path.Serialize(ar);
            break;
        case StoredField::Profile:
            profile.Serialize(ar);
            break;
        }
    }
    // The end marker is read and not checked: a record with another value still loads.
    if (storing) {
        ar << kEndMarker;
    } else {
        // The marker has to be consumed even though its value is dropped, or whatever is read next
        // would start four bytes early.
        int endMarker = 0;
        ar >> endMarker;
    }
}

void CKeyFR::RandomizeTexture(int engine)
{
    textureEngine = engine;
    for (int* parameter : {&textureP1, &textureP2, &textureP3}) {
        // Held as a double so that the division below keeps its fraction; in integers it would
        // give 0 for nearly every draw.
        const double r = VsRand();
        // Scales the draw to 0..16777214 and rounds, which fits in three bytes. A draw at exactly
        // half the range gives 8388607.
        const int v = static_cast<int>(r / VS_RAND_MAX * 16777214.0 + 0.5);
        *parameter = v > 16777214 ? 0 : v;
    }
}

// The three words supply 3 + 3 + 2 = 8 parameter bytes, each of which gets a random shift of its
// own.
void CKeyFR::VaryTexture(const CKeyFR& source, int engine)
{
    struct Word {
        int from;
        int* to;
        int bytes;
    };
    // Read every source word before writing: the source may be this keyframe.
    const Word words[] = {{source.textureP1, &textureP1, 3},
                          {source.textureP2, &textureP2, 3},
                          {source.textureP3, &textureP3, 2}};
    textureEngine = engine;
    for (const Word& word : words) {
        // Starts from zero, so bits above the listed bytes are cleared, including byte 2 of the
        // third word.
        int packed = 0;
        for (int i = 0; i < word.bytes; ++i) {
            const int byte = (word.from >> (8 * i)) & 0xFF;
            const int k = VsRand() * 100 / VS_RAND_MAX;  // 0..100
            // Clamping keeps a parameter from spilling into its neighbour's bits: 230 with k = 90
            // would be 270 and becomes 255, and 20 with k = 0 would be -30 and becomes 0.
            packed |= std::clamp(byte + k - 50, 0, 255) << (8 * i);
        }
        *word.to = packed;
    }
}

// Shifts a track frame into the clip's own numbering. With clipStart 100 and clipFrameFileStart
// 10, frame 105 gives 15 and frame 80 gives -10.
int CKeyFR::GetTextureFrame() const
{
    return ClampToInt(static_cast<long long>(clipFrameFileStart) - clipStart + frame);
}

// Same shift for a frame given by the caller, but a frame ahead of the file's first one yields 0:
// f = 80 in the example above gives 0, not -10.
int CKeyFR::TextureFrameAt(int f) const
{
    return std::max(0, ClampToInt(static_cast<long long>(clipFrameFileStart) - clipStart + f));
}
