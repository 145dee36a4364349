#pragma once
// The Run External App node (type 106) as far as effect files need it: the
// node stores nothing of its own, and after a load it takes its connection
// image from its parameters, forgetting a file that no longer exists.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphRunEx : public CGraphNode {
public:
    static constexpr int kTypeId = 106;
    static constexpr int kImageParam = 8;
    static constexpr int kFormatParam = 9;
    enum Format { kBmp = 0, kTiff = 1, kPng = 2, kJpeg = 3 };

    CGraphRunEx();

    void SerializeExtra(CArchive& ar, int mode) override;
    // The temporary file's format from the image path's extension; an
    // unknown extension keeps the format parameter.
    void DetectFormat();
    // The bitmap resized to width × height with the kit's bicubic filter;
    // nothing when it is empty, already that size, or a side is below 1.
    static void FitToSize(CQuickBitmap& bitmap, int width, int height);

    CString m_imagePath;
    int m_format = kBmp;
};

} // namespace torvane
