#pragma once
// The Main Image node (type 0): holds the image the host hands to a run (the
// graph sets its output; the evaluation never processes it). Its parameters
// describe how the host is to prepare that image (resize, empty canvas,
// background, transparency, quarter turns); the engine stores and shows them
// and acts only on the size text and the crop-and-rotation button.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphMainImage : public CGraphNode {
public:
    static constexpr int kTypeId = 0;
    enum Param {
        kResizeInput = 0,
        kResizePercent = 1,
        kSizeText = 2,
        kCreateEmpty = 3,
        kWidth = 4,
        kHeight = 5,
        kBackground = 6,
        kTransparent = 7,
        kQuickRotationLabel = 8,
        kRotation = 9,
        kEditCrop = 10,
    };

    CGraphMainImage();

    void ResetParams() override;
    // Asks the run's notify window to edit crop and rotation (button of
    // parameter 10). Always 1.
    int OnButton(int index, int value) override;
    // Shows the full size and the zoom in parameter 2; the first call makes
    // the crop button editable. Returns 0.
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;

private:
    bool m_cropShown = false;
};

} // namespace torvane
