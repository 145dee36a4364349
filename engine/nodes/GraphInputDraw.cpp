// The Image node's face: the standard box, its picture above zoom 1, and
// the file's name as a tag that moves down under the picture.

#include "engine/nodes/GraphInput.h"

#include "engine/WorkspacePaint.h"

#include <algorithm>

namespace torvane {

CString CGraphInput::GetFileTitle() const
{
    const std::u16string path = GetParamText(kFile).Str();
    const size_t slash = path.find_last_of(u"\\/");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos)
        name.erase(dot);
    return CString(name.c_str());
}

int CGraphInput::Draw(CDC* dc, int ox, int oy, int currentId, float z)
{
    if (!dc)
        return 0;
    DrawStandard(dc, ox, oy, currentId, z);
    int lower = 0;
    if (z > 1.0f && m_preview.IsValid()) {
        const RECT box = GetScreenRect(ox, oy, z);
        const int width = static_cast<int>(m_preview.GetWidth() * z);
        const int height = static_cast<int>(m_preview.GetHeight() * z);
        // Centres the picture on the box: with the box from 100 to 200 and a width of 60, left is
        // 100 + 50 - 30 = 120.
        const int left = box.left + (box.right - box.left) / 2 - width / 2;
        const int top = box.top + (box.bottom - box.top) / 2 - height / 2;
        {
            WorkspacePainter paint(dc);
            paint.NoPen();
            paint.Brush(0x303030);
            const int grow = ZoomPx(2, z);
            paint.RoundRect(RECT{left - grow, top - grow, left + width + grow, top + height + grow}, ZoomPx(10, z));
        }
        m_preview.EnableGdiCache();
        m_preview.Draw(dc, left, top, width, height);
        // Not multiplied by z, unlike width and height, because it is added to oy and DrawTag gets
        // z itself. A preview 100 high moves the tag by 75.
        lower = m_preview.GetHeight() * 3 / 4;
    }
    DrawTag(dc, GetFileTitle(), ox, oy + lower, 0x968984, RGB(0, 0, 0), z);
    return 1;
}

} // namespace torvane
