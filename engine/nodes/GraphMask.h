#pragma once
// The Mask node (type 78): a hand-painted 8-bit mask at the size of the full
// image, given out as an opaque grey image at the size and view of each run.
// The host's editor paints it (the node asks for one by message 2039) with
// the node's brush over one of the node's source images; the effect-graph
// file keeps it as a GIF inside the node's own record.

#include "engine/GraphNode.h"
#include "engine/imaging/GeneralBrush.h"
#include "engine/imaging/QuickBitmap8.h"
#include "engine/nodes/NodeViewContext.h"

#include <vector>

namespace torvane {

class CGraphMask : public CGraphNode {
public:
    static constexpr int kTypeId = 78;
    static constexpr int kRecordVersion = 2;
    // A GIF holds at most this many pixels a side.
    static constexpr int kMaxSide = 65535;
    // Masks of more bytes than this are refused.
    static constexpr int64_t kMaxMaskBytes = (int64_t{1} << 31) - 1;
    enum Param { kEditMask = 0, kBrushSize = 1, kBrushSoftness = 2, kBrushOpacity = 3, kSource = 4 };
    static constexpr int kMainImageSource = 1;

    CGraphMask();
    ~CGraphMask() override;

    // Only records of mode 0: version (0 when there is no mask), the source
    // node id (version 2), width, height, width × height, the GIF's length and
    // bytes. Versions 1 and 2 read; sizes and lengths the record cannot hold
    // are damage. Reading in any mode renews the brush and drops the scaled mask.
    void SerializeExtra(CArchive& ar, int mode) override;

    int Process(const CQuickBitmap* in) override;
    // A painted mask shows in the box in place of the caption.
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;
    int OnParamChanged(int index) override;
    int OnButton(int index, int value) override;
    int OnButtonNotify(int index, int value, CWnd* wnd) override;
    int OnLButtonDown(CPoint point, UINT flags) override;
    int OnMouseMove(CPoint point, UINT flags) override;
    int OnLButtonUp(CPoint point, UINT flags) override;
    int OnDoubleClick(CPoint point, UINT flags) override;

    bool HasMask() const { return !m_gif.empty(); }
    // The mask as painted; after changing it the painter calls OnMaskEdited.
    CQuickBitmap8& GetMask() { return m_mask; }
    const CQuickBitmap8& GetScaledMask() const { return m_scaledMask; }
    // Stores the edited mask's GIF and drops the scaled copy.
    void OnMaskEdited();
    const CGeneralBrush& GetBrush() const { return m_brush; }
    // Main Image first, then every Image node in graph order.
    const std::vector<int>& GetSources() const { return m_sources; }
    void BuildSourceList();

    // The hook of the host's mask editor: the editor window, which the node
    // owns from here on (destroyed with the node), and the image the editor
    // paints over, which stays the host's.
    void SetMaskEditor(CWnd* editor);
    // The picture the editor paints over; an open CMaskEditor gets it at once.
    void SetEditorBackground(CQuickBitmap* background);

    int m_sourceId = kMainImageSource;
    int m_shownSourceId = kMainImageSource;
    // The stored form of the mask, kept in step with it; what the record writes.
    int m_maskWidth = 0;
    int m_maskHeight = 0;
    std::vector<BYTE> m_gif;

private:
    // The brush from Brush Softness, Brush Opacity and Brush Size, rebuilt.
    void RenewBrush();
    // The mask from the GIF bytes: white at the stored size, then the decoded
    // pixels when their size is the stored one.
    void DecodeMask();
    void RebuildScaledMask(int width, int height);
    void ShowSource();
    // Hands the background to an open CMaskEditor.
    void ShowBackground();

    CQuickBitmap8 m_mask;
    CQuickBitmap8 m_scaledMask;
    CGeneralBrush m_brush;
    RGBQUAD m_palette[256];
    std::vector<int> m_sources;
    NodeViewContext m_view;
    bool m_viewChanged = false;
    CWnd* m_maskEditor = nullptr;
    CQuickBitmap* m_background = nullptr;
    int m_notifyUsed = 0;
    CPoint m_pressPoint;
    int m_pressed = 0;
};

} // namespace torvane
