#pragma once
// The painterly defaults that every new object takes (the object setting
// each one feeds is named beside it). Stored in the project file and in
// every scene record.

#include "platform/framework/String.h"

struct CDefaultPaintStyle {
    int DefaultStyleLead = 0;                // the applied preset's position in the styles pane's list
    int DefaultPaintMode = 0;                // non-zero: NPR_Fill_on and NPR_Pen_on on
    CString DefaultBrushName;                // NPRPen
    CString DefaultPaperName;                // NPRPaper
    float DefaultPaintFloat1 = 0.7f;         // NPRPenStrength
    float DefaultPaintFloat2 = 1.0f;         // NPRFillStrength
    float DefaultPaintFloat3 = 1.0f;         // NPRPenSize
    int DefaultPaintInt1 = 0;                // NPRPaperMode
    int DefaultPaintInt2 = 1;                // NPRShakeTexture
    int DefaultPaintInt3 = 1;                // NPRShakeShadow
    int DefaultPaintInt4 = 0;                // NPRShadowPaint
    int DefaultPaintInt5 = 1;                // NPRUsePaperShadow
    int DefaultPaintPair1[2] = {0, 0};       // NPRPenColor, UseFColor
    int DefaultPaintPair2[2] = {5, 0};       // NPRTextOn, NPROverlapEnds
    int DefaultPaintInt6 = 100;              // NPRShakeCoef
    int DefaultPaintInt7 = 0;                // NPRBlurTexture
    int DefaultPaintInt8 = 0;                // NPRSpare
    int DefaultPaintInt9 = 1;                // m_NPRUseLayertransp
    int DefaultPaintInt10 = 0;               // NPRChangeWithSize
    int DefaultPaintInt11 = 0;               // NPRMultistage
    int DefaultPaintInt12 = 0;               // NPRMultiStageCoef
};
