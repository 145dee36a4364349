/*
 * Answers nearest-colour queries on a palette by scanning short candidate lists kept per cell of
 * the colour cube. A query finds its cell, fills that cell's list if it has none yet, then scans
 * it; the bulk path fills the lists of many cells on the worker pool. Both append to one shared
 * vector of palette indices, and a cell's start in that vector doubles as the mark that the cell
 * is prepared.
 */
#include "platform/imaging/NearestColor.h"

#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t kCells = VsNearestColor::kCells;
constexpr int kCellSide = 8;

}  // namespace

VsNearestColor::VsNearestColor(std::vector<std::array<BYTE, 3>> colors)
    : m_colors(std::move(colors)), m_first(kCells, kUnprepared), m_count(kCells, 0)
{
}

void VsNearestColor::Candidates(size_t cell, std::vector<uint32_t>& out) const
{
    const int lo[3] = {int(cell & 31) * kCellSide, int((cell >> 5) & 31) * kCellSide, int(cell >> 10) * kCellSide};
    auto distances = [&lo](const std::array<BYTE, 3>& entry, int& least, int& most) {
        least = most = 0;
        for (int c = 0; c < 3; ++c) {
            const int v = entry[c];
            const int hi = lo[c] + kCellSide - 1;
            // For a cell spanning 200 to 207, an entry value of 100 gives inside 100 and far 107,
            // while 203 gives inside 0 and far 4.
            const int inside = v < lo[c] ? lo[c] - v : v > hi ? v - hi : 0;
            const int far = std::max(v - lo[c], hi - v);
            least += inside * inside;
            most += far * far;
        }
    };
    int bound = 1 << 30;
    int least, most;
    for (const std::array<BYTE, 3>& entry : m_colors) {
        distances(entry, least, most);
        bound = std::min(bound, most);
    }
    out.clear();
    for (size_t i = 0; i < m_colors.size(); ++i) {
        distances(m_colors[i], least, most);
        // The entry that set the bound passes this test itself, so a non-empty palette never
        // leaves a list empty; Find relies on that when it reads the first candidate.
        if (least <= bound)
            out.push_back(static_cast<uint32_t>(i));
    }
}

void VsNearestColor::Prepare(size_t cell)
{
    std::vector<uint32_t> found;
    Candidates(cell, found);
    m_first[cell] = static_cast<uint32_t>(m_candidates.size());
    m_count[cell] = static_cast<uint32_t>(found.size());
    m_candidates.insert(m_candidates.end(), found.begin(), found.end());
}

void VsNearestColor::PrepareCells(const std::vector<uint8_t>* wanted)
{
    auto skip = [&](size_t cell) { return m_first[cell] != kUnprepared || (wanted && !(*wanted)[cell]); };
    // Bands of cells, each collecting its lists apart; joined in cell order.
    constexpr size_t kCellsPerBand = 512;
    std::vector<std::vector<uint32_t>> lists(kCells / kCellsPerBand);
    CWorkerPool::Shared().ForBands(kCells, kCellsPerBand, [&](size_t first, size_t last) {
        std::vector<uint32_t>& list = lists[first / kCellsPerBand];
        std::vector<uint32_t> found;
        for (size_t cell = first; cell < last; ++cell) {
            if (skip(cell))
                continue;
            Candidates(cell, found);
            // Workers write only counts and their own band's list. m_first stays unset until the
            // join, because skip must answer alike in both passes for the lists to line up with
            // their cells.
            m_count[cell] = static_cast<uint32_t>(found.size());
            list.insert(list.end(), found.begin(), found.end());
        }
    });
    size_t total = m_candidates.size();
    for (const std::vector<uint32_t>& list : lists)
        total += list.size();
    m_candidates.reserve(total);
    for (size_t band = 0; band < lists.size(); ++band) {
        const size_t end = (band + 1) * kCellsPerBand;
        size_t at = 0;
        for (size_t cell = band * kCellsPerBand; cell < end; ++cell) {
            if (skip(cell))
                continue;
            m_first[cell] = static_cast<uint32_t>(m_candidates.size());
            m_candidates.insert(m_candidates.end(), lists[band].begin() + at, lists[band].begin() + at + m_count[cell]);
            at += m_count[cell];
        }
    }
}

size_t VsNearestColor::Find(BYTE red, BYTE green, BYTE blue)
{
    if (m_colors.empty())
        return 0;
    const size_t cell = Cell(red, green, blue);
    if (m_first[cell] == kUnprepared)
        Prepare(cell);
    const uint32_t* candidate = m_candidates.data() + m_first[cell];
    const uint32_t* end = candidate + m_count[cell];
    size_t best = *candidate;
    int bestDistance = 1 << 30;
    for (; candidate != end; ++candidate) {
        const std::array<BYTE, 3>& entry = m_colors[*candidate];
        const int dr = int(entry[0]) - red;
        const int dg = int(entry[1]) - green;
        const int db = int(entry[2]) - blue;
        const int d = dr * dr + dg * dg + db * db;
        // Strictly less keeps the earlier candidate on a tie, which is the lower palette index.
        if (d < bestDistance) {
            bestDistance = d;
            best = *candidate;
        }
    }
    return best;
}
