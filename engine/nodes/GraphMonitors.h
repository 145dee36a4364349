#pragma once
// Monitor and Scope Monitor: an input and no output, processed in preview
// runs only, drawing in their box what they computed: a thumbnail of the
// input (or one channel of it), or a vectorscope, luma waveform or RGB
// parade over a graticule from the program's Modules folder.

#include "engine/GraphNode.h"
#include "engine/nodes/ScopePlots.h"

namespace torvane {

class CGraphMonitor : public CGraphNode {
public:
    static constexpr int kTypeId = 4;
    enum Param { kCaption = 0, kView = 1, kOptions = 2, kDoubleSize = 3 };
    CGraphMonitor();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int OnDoubleClick(CPoint point, UINT flags) override;
    int OnParamChanged(int index) override;

    const CQuickBitmap& GetThumbnail() const { return m_thumbnail; }

private:
    void SetSize(bool small);

    CQuickBitmap m_thumbnail;
    int m_small = 1;
};

class CGraphMonitorVect : public CGraphNode {
public:
    static constexpr int kTypeId = 11;
    enum Param { kCaption = 0, kDisplay = 1, kSettingLabel = 2, kDoubled = 3 };
    enum Display { kVectorscope = 0, kWaveform = 1, kRgbParade = 2 };
    static constexpr int kSide = 200;
    CGraphMonitorVect();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int OnDoubleClick(CPoint point, UINT flags) override;

    const CQuickBitmap& GetDisplay() const { return m_display; }
    const CQuickBitmap& GetBackground() const { return m_background; }

private:
    // The graticule of display d from the Modules folder, 200 × 200; left
    // invalid when the file is missing.
    void LoadBackground(int d);

    ScopeTables m_tables;
    CQuickBitmap m_display;
    CQuickBitmap m_background;
    int m_lastDisplay = 0;
    int m_minimised = 0;
};

} // namespace torvane
