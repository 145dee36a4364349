#pragma once
// Draw Text: one line of smooth text placed in fractions of the full image,
// with an optional blurred shadow or glow. The rendered text and the blurred
// shadow are kept, so moving or recolouring the text renders nothing again.

#include "engine/imaging/QuickBitmap8.h"
#include "engine/nodes/GraphViewNode.h"
#include "platform/framework/Types.h"

namespace torvane {

class CGraphDrawText : public CGraphViewNode {
public:
    static constexpr int kTypeId = 37;
    // A font description holds a face name of at most this many characters.
    static constexpr int kMaxFaceName = LF_FACESIZE - 1;
    enum Param { kText = 0, kPosition = 1, kFontSize = 2, kBold = 3, kItalic = 4, kFontName = 5, kTextColour = 6,
                 kOpacity = 7, kShadow = 8, kShadowColour = 9, kShadowBlur = 10, kShadowOffset = 11 };
    CGraphDrawText();
    int Process(const CQuickBitmap* in) override;
    // Its display name becomes "Text".
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;

    // The menu font at height -pixels, bold or not, italic when asked, under
    // the face name unless that is "default" (cut to the face name's size).
    static LOGFONT MakeTextFont(const CString& faceName, int pixels, bool bold, bool italic);
    const CQuickBitmap8& GetTextPicture() const { return m_text; }
    const CQuickBitmap8& GetShadowPicture() const { return m_shadow; }

private:
    // Renders the text picture when its text, font, style or height changed.
    void RenderText(const CString& text, const CString& faceName, int height, bool bold, bool italic);

    CQuickBitmap8 m_text;   // white-on-black coverage, bottom row first
    CQuickBitmap8 m_shadow; // the coverage blurred
    int m_madeBold = 0;
    int m_madeItalic = 0;
    CString m_madeFont;
    int m_madeHeight = 0;
    CString m_madeText;
    double m_madeBlur = 0;
};

} // namespace torvane
