#pragma once
// The file preview of the PDF page list: the embedded thumbnail of a
// project file, a message for files of the older drawing product and for
// files without a preview, or the picture of any image file the imaging kit
// reads, fitted into the control over a grey ground.

#include "platform/windowing/Windowing.h"
#include "raster/DIBSection.h"

class CImageStatic : public CStatic {
    DECLARE_DYNAMIC(CImageStatic)
public:
    // Bytes of a project file's thumbnail: 120 × 120 top-down R, G, B.
    enum : int { kThumbSide = 120, kThumbBytes = 120 * 120 * 3 };

    CImageStatic() = default;
    ~CImageStatic() override = default;

    // Nonzero when a picture was loaded; repaints either way.
    int LoadPreview(LPCTSTR path);

    CDIBSection m_dib;
    CString m_message;
    CSize m_imageSize{0, 0};

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    int LoadProjectPreview(LPCTSTR path);
};
