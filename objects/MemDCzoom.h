#pragma once
// The magnifying double buffer of the signature canvas and the timeline
// window: the caller draws at zoom times the size into an off-screen bitmap,
// which is reduced onto the target with halftone averaging when the buffer
// goes out of scope, so lines come out smooth. Over a printer context there
// is no buffer and drawing goes straight to the target.

#include "platform/framework/PixelMemory.h"
#include "platform/gdi/Gdi.h"

class CMemDCzoom : public CDC {
public:
    // area: the target's area; its four coordinates are multiplied by zoom
    // and truncated in place, so the caller draws in zoomed coordinates.
    CMemDCzoom(CDC* target, CRect& area, double zoom);
    // Only part of the area (target coordinates) is shown: the buffer keeps
    // the whole area's coordinates, so whatever is drawn comes out pixel for
    // pixel as over the whole, but drawing is clipped to the part, only the
    // part starts cleared and only the part is reduced onto the target.
    CMemDCzoom(CDC* target, CRect& area, double zoom, const CRect& part);
    ~CMemDCzoom() override;
    CMemDCzoom(const CMemDCzoom&) = delete;
    CMemDCzoom& operator=(const CMemDCzoom&) = delete;

    // FALSE over a printer context.
    BOOL HasBuffer() const { return m_ownBuffer; }
    const CRect& GetArea() const { return m_area; }
    // The part drawn and shown, in zoomed coordinates; the area when whole.
    const CRect& GetPart() const { return m_part; }

private:
    void MakeBuffer(bool whole);

    CDC* m_target = nullptr;
    CRect m_area;
    CRect m_part;
    double m_zoom = 1.0;
    double m_inverseZoom = 1.0;
    CBitmap m_bitmap;
    CBitmap* m_previousBitmap = nullptr;
    // A back image of several pixels per unit gets a buffer of as many, so
    // the reduction lands on device pixels and strokes stay sharp at any ratio.
    VsPixelBuffer m_pixels;
    BOOL m_ownBuffer = FALSE;
};
