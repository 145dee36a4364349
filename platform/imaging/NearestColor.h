#pragma once
// The nearest palette entry to a colour by squared distance, the lowest index
// winning a tie, without scanning the whole palette for every pixel.
//
// The colour cube is cut into cells of 8 × 8 × 8 values. For each cell the
// search keeps only the entries that can be nearest to some colour inside it:
// those whose least distance to the cell is at most the smallest greatest
// distance of any entry to it. The nearest entry of a colour is always among
// them, and so is every entry that ties with it, so scanning them in index
// order gives exactly the answer of a scan of the whole palette.

#include "platform/framework/Types.h"

#include <array>
#include <cstdint>
#include <vector>

class VsNearestColor {
public:
    // Entries as R, G, B.
    explicit VsNearestColor(std::vector<std::array<BYTE, 3>> colors);

    size_t Size() const { return m_colors.size(); }
    // The index of the nearest entry; 0 for an empty palette. Prepares the
    // colour's cell on first use, so concurrent calls need PrepareAll first.
    size_t Find(BYTE red, BYTE green, BYTE blue);
    // Prepares every cell (on the worker pool); afterwards Find only reads and
    // may be called from any thread.
    void PrepareAll() { PrepareCells(nullptr); }
    // Prepares the cells whose flag is set (kCells flags, indexed by CellOf),
    // or every cell for nullptr; afterwards Find may be called from any thread
    // for colours in those cells.
    void PrepareCells(const std::vector<uint8_t>* wanted);
    static constexpr size_t kCells = 32768;
    static size_t CellOf(BYTE red, BYTE green, BYTE blue) { return Cell(red, green, blue); }

private:
    static constexpr uint32_t kUnprepared = 0xFFFFFFFFu;
    static size_t Cell(BYTE red, BYTE green, BYTE blue)
    {
        return size_t(red >> 3) | size_t(green >> 3) << 5 | size_t(blue >> 3) << 10;
    }
    void Candidates(size_t cell, std::vector<uint32_t>& out) const;
    void Prepare(size_t cell);

    std::vector<std::array<BYTE, 3>> m_colors;
    std::vector<uint32_t> m_first;       // per cell: where its candidates start, or kUnprepared
    std::vector<uint32_t> m_count;       // per cell: how many
    std::vector<uint32_t> m_candidates;  // palette indices, ascending within a cell
};
