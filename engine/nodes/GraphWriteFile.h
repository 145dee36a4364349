#pragma once
// Nodes about the final result rather than pixels: Write File (a second file
// written during a final run), Set DPI (the resolution and default format
// the graph hands to the host's final write) and Scale If (shrinks an image
// whose larger or smaller side passes a limit; the graph scales previews to
// match it).

#include "engine/nodes/GraphViewNode.h"

namespace torvane {

class CGraphWriteFile : public CGraphViewNode {
public:
    static constexpr int kTypeId = 61;
    enum Param { kLabel = 0, kNameOn = 1, kName = 2, kSuffixOn = 3, kSuffix = 4, kNumberOn = 5, kStart = 6, kNote = 7 };
    CGraphWriteFile();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    // Stores the view context; only a run on the full-size image writes.
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;

    // The text without the characters a file name must not get from it.
    static CString CleanName(const CString& text);
    // The usual box, with the name part the next write will use as a tag above it.
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    CString GetNextNamePart() const;
    // The file written beside the host's output at outputPath (advancing the
    // start number when numbered), or, without one, the PNG in documents.
    CString PathBeside(const CString& outputPath);
    CString PathInDocuments(const CString& documents) const;

private:
    int m_fullSizeRun = 0;
};

class CGraphSetDPI : public CGraphViewNode {
public:
    static constexpr int kTypeId = 92;
    enum Param { kDpi = 0, kCopyDpi = 1, kFormatLabel = 2, kFormat = 3, kNote = 4 };
    CGraphSetDPI();
    // The evaluation reaches it in place of processing: the graph takes the settings.
    void ApplySetting() override;
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnParamChanged(int index) override;
    // Also marks the node bypassed, so the run passes its input through.
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;

private:
    void HandOver();
};

class CGraphScaleIf : public CGraphViewNode {
public:
    static constexpr int kTypeId = 94;
    enum Param { kLabel = 0, kSide = 1, kLimit = 2, kFilter = 3, kSetPreview = 4, kCorrelate = 5 };
    CGraphScaleIf();
    int Process(const CQuickBitmap* in) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;

private:
    int m_lastWidth = 100;
    int m_lastHeight = 100;
};

} // namespace torvane
