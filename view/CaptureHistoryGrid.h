#pragma once
// The grid of recent captures that "History..." shows in capture mode: one
// framed thumbnail per file with its size and name, the one under the
// pointer marked, and the thumbnails loaded once and kept (at most 100).

#include "platform/framework/Rect.h"
#include "platform/framework/String.h"

#include <memory>
#include <vector>

class CDC;
class CFont;
class CISImageEx;
class CVistrelView;

// A loaded thumbnail of a recent capture and the path it came from.
struct CHistoryThumb {
    std::unique_ptr<CISImageEx> image;
    CString path;
    CHistoryThumb();
    ~CHistoryThumb();
    CHistoryThumb(CHistoryThumb&&) noexcept;
    CHistoryThumb& operator=(CHistoryThumb&&) noexcept;
};

class CaptureHistoryGrid {
public:
    // The cells are this many units square.
    static constexpr int kCell = 130;
    explicit CaptureHistoryGrid(CVistrelView& view) : view(view) {}
    CaptureHistoryGrid(const CaptureHistoryGrid&) = delete;
    CaptureHistoryGrid& operator=(const CaptureHistoryGrid&) = delete;

    bool Shown() const { return shown != 0; }
    // Shown or hidden, the thumbnails dropped; where the grid was scrolled to.
    void Toggle();
    int ScrollPosition() const { return scrollPos; }
    void KeepScrollPosition(int position) { scrollPos = position; }
    // The capture under the pointer at the last paint; empty with none.
    const CString& HoveredPath() const { return hoveredPath; }

    void Draw(CDC* dc, const CRect& client, CFont* font);
    // 0 when the file fails to load (it leaves the recent captures), else 1.
    int DrawThumbnail(CDC* dc, const CString& path, const CRect& area, CFont* font);
    CHistoryThumb* FindThumb(const CString& path);
    void FreeThumbs() { thumbs.clear(); }
    // Delete on the grid: the hovered capture's file, asked first.
    void DeleteHovered();

private:
    friend class ViewTestAccess;
    CVistrelView& view;
    int shown = 0;
    int scrollPos = 0;
    CPoint mousePoint{-1, -1};
    CString hoveredPath;
    std::vector<CHistoryThumb> thumbs;
};
