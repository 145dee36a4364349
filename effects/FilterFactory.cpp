// The Tweak filter table and the engine that applies the current filter.

#include "effects/FilterFactory.h"

#include "effects/FilterKernels.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"
#include "platform/windowing/WaitCursor.h"

#include <algorithm>
#include <cstring>

namespace {

// COLORREF keeps red in the low byte and blue in the high one, so pure red is 0x0000FF and pure
// blue 0xFF0000.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kDark = 0x404040;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

// A filter lists only the parameters it uses; the rest are zero-filled, and their null label is
// what ends the constructor's copy.
struct ParamRow {
    const char16_t* label;
    int defaultValue;
    COLORREF color;
};
// count must match the number of parameters listed: the copy goes by the labels, but the factory
// reports this number as the parameter count.
struct FilterRow {
    const char16_t* name;
    int count;
    ParamRow params[CFilterFactory::kParamCount];
};

// The names are the ones users know from earlier versions, spelling included.
const FilterRow kFilters[CFilterFactory::kFilterCount] = {
    {u"Color - Boost", 1, {{u"Boost factor", 74, kWhite}}},
    {u"Color - Saturation", 1, {{u"Saturation", 180, kWhite}}},
    {u"Color - Balance", 3, {{u"Red", 128, kRed}, {u"Green", 128, kGreen}, {u"Blue", 128, kBlue}}},
    {u"Color - Contrast", 2, {{u"Light", 64, kWhite}, {u"Dark", 32, kDark}}},
    {u"Color - Sharpen", 3, {{u"Red", 128, kRed}, {u"Green", 128, kGreen}, {u"Blue", 128, kBlue}}},
    {u"Color - Antialias", 3, {{u"Red", 128, kRed}, {u"Green", 128, kGreen}, {u"Blue", 128, kBlue}}},
    {u"Color - Colorize", 3, {{u"Red", 162, kRed}, {u"Green", 129, kGreen}, {u"Blue", 87, kBlue}}},
    {u"Color - Shift", 6,
     {{u"Red Amount", 19, kRed}, {u"Red Shift", 60, kRed}, {u"Green Amount", 150, kGreen},
      {u"Green Shift", 43, kGreen}, {u"Blue Amount", 99, kBlue}, {u"Blue Shift", 255, kBlue}}},
    {u"Color - Solarize", 3, {{u"Red", 62, kRed}, {u"Green", 62, kGreen}, {u"Blue", 62, kBlue}}},
    {u"Color - Quantize", 3, {{u"Red", 240, kRed}, {u"Green", 240, kGreen}, {u"Blue", 240, kBlue}}},
    {u"Effect -Ebossed", 3, {{u"Contrast", 107, kDark}, {u"Brightness", 175, kWhite}, {u"Original", 150, kRed}}},
    {u"Effect - Oil Emboss", 5,
     {{u"Vertical Light", 233, kWhite}, {u"Horizontal Light", 200, kWhite}, {u"Red", 64, kRed},
      {u"Green", 107, kGreen}, {u"Blue", 98, kBlue}}},
    {u"Effect -Aged Photo", 6,
     {{u"Scratches", 21, kDark}, {u"Dust", 36, kDark}, {u"Desaturation", 175, kWhite}, {u"Red Fade", 20, kRed},
      {u"Green Fade", 12, kGreen}, {u"Blue Fade", 4, kBlue}}},
    {u"Art - Pastel Pop", 1, {{u"Level", 192, kWhite}}},
    {u"Art - Poster Art", 3, {{u"Cyan/Red", 29, kRed}, {u"Magenta/Green", 93, kGreen}, {u"Yellow/Blue", 171, kBlue}}},
    {u"Art - Colored", 3, {{u"Red", 62, kRed}, {u"Green", 62, kGreen}, {u"Blue", 62, kBlue}}},
    {u"Art - Melter", 4, {{u"Effect", 56, kWhite}, {u"Red", 30, kRed}, {u"Green", 12, kGreen}, {u"Blue", 28, kBlue}}},
    {u"Art - Pop Colors", 6,
     {{u"Red", 128, kRed}, {u"Red Range", 128, kRed}, {u"Green", 150, kGreen}, {u"Green Range", 43, kGreen},
      {u"Blue", 0, kBlue}, {u"Blue range", 63, kBlue}}},
    {u"Art - 3 Colors", 3, {{u"Red", 235, kRed}, {u"Green", 128, kGreen}, {u"Blue", 38, kBlue}}},
    {u"Art - Urban Art", 6,
     {{u"Red A", 57, kRed}, {u"Red B", 50, kRed}, {u"Green A", 74, kGreen}, {u"Green B", 160, kGreen},
      {u"Blue A", 28, kBlue}, {u"Blue B", 168, kBlue}}},
    {u"Art - Neon Art", 3, {{u"Red", 128, kRed}, {u"Green", 128, kGreen}, {u"Blue", 128, kBlue}}},
    {u"Art - Glowing Edge", 6,
     {{u"Red From", 210, kRed}, {u"Red To", 40, kRed}, {u"Green From", 204, kGreen}, {u"Green To", 128, kGreen},
      {u"Blue From", 128, kBlue}, {u"Blue To", 168, kBlue}}},
    {u"Art - Oceanic", 5,
     {{u"Size", 15, kWhite}, {u"Red", 90, kRed}, {u"Green", 140, kGreen}, {u"Blue", 128, kBlue},
      {u"Brightness", 128, kDark}}},
    {u"Art - Gradient Poster", 3, {{u"Hue Cycle", 100, kRed}, {u"Steps", 255, kDark}, {u"Effect", 20, kWhite}}},
    {u"Special - Mosaic 3", 1, {{u"Size", 35, kWhite}}},
    {u"Special - Mosaic Soft", 1, {{u"Size", 35, kWhite}}},
    {u"Special - Mosaic Hard", 1, {{u"Size", 35, kWhite}}},
};

// Asks each kernel family in turn and takes the first runner offered. Null means that no family
// has a kernel for the index; Apply then leaves the restored picture unfiltered.
FilterImageRunner RunnerFor(int index)
{
    for (FilterImageRunner (*family)(int) : {ColorFilterRunner, EffectFilterRunner, ArtFilterRunner,
                                             MosaicFilterRunner}) {
        if (FilterImageRunner run = family(index)) return run;
    }
    return nullptr;
}

} // namespace

// Fills slots 0 to 26 from the table, then the nameless end slot. Nothing is selected yet: the
// parameter count and values stay 0, so SelectFilter has to come before Apply for a filter to run
// with its defaults.
CFilterFactory::CFilterFactory()
{
    std::fill(std::begin(m_colors), std::end(m_colors), kWhite);
    for (int i = 0; i < kFilterCount; ++i) {
        const FilterRow& row = kFilters[i];
        ParamEntry params[kParamCount];
        for (int p = 0; p < kParamCount && row.params[p].label; ++p)
            params[p] = {CString(row.params[p].label), row.params[p].defaultValue, row.params[p].color};
        AddFilter(i, CString(row.name), row.count, params);
    }
    // m_highest is 26 here, so the negative index lands in slot 27, where a walk over the names
    // meets an empty one and stops.
    const ParamEntry none[kParamCount];
    AddFilter(-1, CString(), 0, none);
}

CFilterFactory::~CFilterFactory() = default;

void CFilterFactory::AddFilter(int index, const CString& name, int count, const ParamEntry (&params)[kParamCount])
{
    // With m_highest at 31 a negative index gives slot 32, one past the table, which the next
    // check drops.
    const int slot = index >= 0 ? index : m_highest + 1;
    if (slot >= kSlotCount) return;
    FilterSlot& s = m_slots[slot];
    s.index = index;
    s.name = name;
    s.count = std::clamp(count, 0, kParamCount);
    std::copy(std::begin(params), std::end(params), std::begin(s.params));
    // Compares index, not slot, so the end slot does not count and a filter added later at the
    // next index overwrites it.
    if (index > m_highest) m_highest = index;
}

// An index outside the table keeps the previous selection. The defaults are copied out of the
// slot, so SetParam changes only the working values and selecting the filter again brings its
// defaults back.
void CFilterFactory::SelectFilter(int index)
{
    if (index < 0 || index >= kSlotCount) return;
    const FilterSlot& s = m_slots[index];
    m_current = index;
    m_currentCount = s.count;
    // Copies every entry, not just the first s.count, so no label or value of the previous filter
    // stays behind.
    for (int i = 0; i < kParamCount; ++i) {
        m_labels[i] = s.params[i].label;
        m_values[i] = s.params[i].defaultValue;
        m_colors[i] = s.params[i].color;
    }
}

void CFilterFactory::SetParam(int i, int value)
{
    if (i >= 0 && i < kParamCount) m_values[i] = value;
}

int CFilterFactory::GetParam(int i) const
{
    return i >= 0 && i < kParamCount ? m_values[i] : 0;
}

CString CFilterFactory::GetParamLabel(int i) const
{
    return i >= 0 && i < kParamCount ? m_labels[i] : CString();
}

COLORREF CFilterFactory::GetParamColor(int i) const
{
    return i >= 0 && i < kParamCount ? m_colors[i] : kWhite;
}

CString CFilterFactory::GetFilterName(int index) const
{
    return index >= 0 && index < kSlotCount ? m_slots[index].name : CString();
}

// Keeps the pointer, so the pixels must stay valid for every later Apply. The selected filter and
// its parameters are untouched, which lets one factory move from a small preview to the full
// picture.
int CFilterFactory::SetImage(BYTE* pixels, int width, int height)
{
    m_target = pixels;
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // The old backup goes first: if the new copy fails, Apply finds none, rather than writing
    // another picture's bytes into this target.
    m_backup.Reset();
    try {
        // Widened before multiplying: 30000 × 30000 × 4 is 3,600,000,000, more than a 32-bit int
        // holds.
        const size_t bytes = size_t(m_width) * size_t(m_height) * 4;
        if (!pixels || bytes == 0) return 0;
        VsPixelBuffer copy(bytes);
        if (!copy) AfxThrowMemoryException();
        std::memcpy(copy.Data(), pixels, bytes);
        m_backup = std::move(copy);
        return 1;
    } catch (CMemoryException* e) {
        AfxMessageBox(e->GetErrorMessage(), MB_OK | MB_ICONERROR);
        e->Delete();
        VsWaitCursor(-1);
        return 0;
    }
}

int CFilterFactory::Apply()
{
    // After a failed backup there is nothing to restore from: the target
    // keeps what it has.
    if (!m_target || !m_backup) return 0;
    // The sizes agree because SetImage sets the dimensions and the backup together.
    std::memcpy(m_target, m_backup.Data(), size_t(m_width) * size_t(m_height) * 4);
    // The runner takes its parameters, backup and target from the factory passed to it. The answer
    // is 1 even when there is no runner, since the target was restored.
    if (FilterImageRunner run = RunnerFor(m_current)) run(*this);
    return 1;
}
