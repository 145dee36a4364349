/*
 * Rebuilds the byte stream of a stored drawing object without calling the object's own serializer,
 * so that a changed order or width of an item shows up in a comparison. The Put functions append
 * to the end of one buffer, nested parts are stored through their own serializers, and
 * ExpectedRecord strings these together. The stream carries no field names, so an item's position
 * is its only identity and one misplaced item shifts what follows. Several items are constants,
 * which limits the result to objects without images, states, package data or a warp grid.
 */
#pragma once
// The expected bytes of an object record, written item by item from the
// record's table, for the record tests and the tests of formats that carry
// object records.

#include "animation/AnimRecordBytes.h"
#include "common/ArchiveBytes.h"
#include "objects/DrawObject.h"

#include <gtest/gtest.h>

#include <cstring>

inline void PutByte(Bytes& out, BYTE b) { out.push_back(b); }

inline void PutFloat(Bytes& out, float v)
{
    // The float's four bytes are copied unchanged, with no conversion to text or double.
    unsigned char raw[4];
    std::memcpy(raw, &v, 4);
    out.insert(out.end(), raw, raw + 4);
}

// The archive's UTF-16 string form for short strings.
inline void PutString(Bytes& out, const CString& s)
{
    // A length of 255 or more does not fit the single length byte below. The assertion returns
    // from this function only, so the caller goes on with the string left out.
    ASSERT_LT(s.GetLength(), 0xFF);
    // Three marker bytes come first, then the length in UTF-16 units, not bytes. The text "x"
    // becomes FF FE FF 01 78 00.
    out.insert(out.end(), {0xFF, 0xFE, 0xFF, static_cast<unsigned char>(s.GetLength())});
    for (int i = 0; i < s.GetLength(); ++i) {
        // The low byte goes first, so a character always takes two bytes, even in plain ASCII.
        out.push_back(static_cast<unsigned char>(s[i] & 0xFF));
        out.push_back(static_cast<unsigned char>(s[i] >> 8));
    }
}

template <class T> Bytes SubRecord(const T& part)
{
    // The part arrives as const, so a copy is stored in its place and the caller's object stays
    // untouched. The type needs a default constructor and an assignment operator.
    T copy;
    copy = part;
    return StoredBytes(copy);
}

// The expected record of an object whose sub-objects are as constructed,
// written item by item in the record's order.
inline Bytes ExpectedRecord(CDrawObject& o)
{
    Bytes b;
    PutString(b, o.ObjectName);
    for (int v : {o.Bump3D, o.FB, o.Grain, o.Hidden, o.Lock, o.TextureTransp, o.Transparency, o.TTLayerTransp})
        PutInt(b, v);
    CBezier bezier;
    bezier.CopyFrom(o.Bezier);
    PutBytes(b, StoredBytes(bezier));
    PutBytes(b, SubRecord(o.Polynome));
    PutInt(b, 1);  // the empty image record
    for (COLORREF c : {o.BackColor, o.DropColor, o.FillColor}) PutInt(b, int32_t(c));
    PutString(b, o.Text);
    PutString(b, o.sTextureName);
    PutString(b, o.TranspType);
    for (double d : {o.LightDirection[0], o.LightDirection[1], o.LightDirection[2], o.TextureScaleX,
                     o.TextureScaleY, o.TextureAngleX, o.TextureAngleY})
        PutDouble(b, d);
    // The literal zeros are the old integer box: height and x after GradientAngle, y after
    // ColorFill, width after SubType. A reader falls back on them when the record ends before the
    // real box. TargetRect goes out with its last element first.
    for (int v : {o.BitmapHeight, o.BitmapWidth, o.EdgeMode, o.BevelAngle, o.BevelIntensity, o.BevelType,
                  o.BevelWidth, o.BitmapAngle, o.BumpInt, o.GeneratedTexture, o.DropAngle, o.DropIntensity,
                  o.DropOffset, o.DropImageMargin, o.DropType, o.DropWidth, o.GeneratedTextureParams[0],
                  o.GeneratedTextureParams[1], o.GeneratedTextureParams[2], o.GradientAngle, 0, 0,
                  o.TargetRect[3], o.TargetRect[0], o.TargetRect[1], o.TargetRect[2], o.OpenLineSize,
                  o.TextureShiftX, o.TextureShiftY, o.ColorFill, 0, o.TranspAngle, o.TransparencyValue, o.Type,
                  o.SubType, 0, int(o.Font.lfHeight), int(o.Font.lfWidth), int(o.Font.lfEscapement),
                  int(o.Font.lfOrientation), int(o.Font.lfWeight)})
        PutInt(b, v);
    // These font members take one byte each, unlike the switches around them, which take four.
    for (BYTE v : {o.Font.lfItalic, o.Font.lfUnderline, o.Font.lfStrikeOut, o.Font.lfCharSet,
                   o.Font.lfOutPrecision, o.Font.lfClipPrecision, o.Font.lfQuality, o.Font.lfPitchAndFamily})
        PutByte(b, v);
    // The face name is stored as a counted string, so its size in the record varies with the name.
    PutString(b, CString(o.Font.lfFaceName));
    for (int v : {o.TextBold, o.TextItalic, o.TextSetting3}) PutInt(b, v);
    PutDouble(b, o.TextSize);
    // TextAlign, State1On, State2On, SubpicturesOff (no states), CurrentSubpicture, M1
    for (int v : {o.TextAlign, 0, 0, o.SubpicturesOff, o.CurrentSubpicture, 0}) PutInt(b, v);
    for (int v : {o.BitmapShared, o.RotationAngle, o.TextureMapInt3, o.TextureMapInt4, o.SpareB, o.SpareC})
        PutInt(b, v);
    for (double d : {o.DropWidthD, o.TextureDepth, o.TextureDepthAngle}) PutDouble(b, d);
    for (int v : {o.LensShadow, o.LensEnvironment, 0}) PutInt(b, v);  // package size 0
    // The eight stamp bytes are present even though the package size before them is 0.
    b.insert(b.end(), o.PackageStamp, o.PackageStamp + 8);
    for (int v : {int(o.OutlineColor1), int(o.OutlineColor2), int(o.OutlineColor3), o.OutlineType, o.OutlineSize,
                  o.OutlineBlend})
        PutInt(b, v);
    PutDouble(b, o.OutlineMiddle);
    PutInt(b, o.OutlineAngle);
    PutInt(b, o.LightsOn);
    PutBytes(b, SubRecord(o.Lights));
    // Two settings share one integer: detail 2 and sharpen 5 give 2005. A plain 1000 reads back as
    // sharpen 1000 with detail 0.
    PutInt(b, o.PaintLayerDetail * 1000 + o.PaintLayerSharpen);
    for (double d : o.ColorCorrection) PutDouble(b, d);
    for (int v : {o.SpareA, 0 /* BitmapTransformOn */, 0 /* M2 */, o.MixingMode, 0 /* M3 */}) PutInt(b, v);
    PutDouble(b, o.BitmapHeightScale);
    PutDouble(b, o.BitmapWidthScale);
    for (int v : {o.BitmapRotX, o.BitmapRotY, o.BitmapRotZ}) PutInt(b, v);
    for (double d : {o.BitmapDepth, o.BitmapOffsetX, o.BitmapOffsetY}) PutDouble(b, d);
    PutInt(b, 0);  // M4
    PutInt(b, o.GlobalOpacity);
    for (double d : {o.TranspStartX, o.TranspEndX, o.TranspMiddle, o.TranspStartY, o.TranspEndY, o.TranspExtra})
        PutDouble(b, d);
    PutInt(b, o.TranspInvert);
    PutInt(b, 1);  // empty mask image
    PutInt(b, 0);  // M5
    PutInt(b, o.SurfaceStrength);
    PutDouble(b, o.SurfaceScale);
    PutInt(b, o.SurfaceMode);
    PutString(b, o.SurfaceFile);
    for (int v : {o.PathParts, 0, o.PaintLayerOn, 0 /* M6 */, o.LightMapDepth}) PutInt(b, v);
    PutDouble(b, o.LightMapScale);
    PutString(b, o.LightMapFile);
    PutInt(b, o.LightMapMode);
    PutInt(b, 0);  // M7
    // The corners are stored as 4-byte floats, whereas the box edges after them are 8-byte
    // doubles.
    for (float f : o.PerspectiveCorners) PutFloat(b, f);
    PutInt(b, 0);  // M8
    // The box is stored as four edges, not as a position and size.
    for (double d : {o.Box.LeftD, o.Box.TopD, o.Box.RightD, o.Box.BottomD}) PutDouble(b, d);
    // The two zeros for the grid are its column and row counts, and grid values would follow them
    // directly. The last item packs two switches: fill 4 and pen 6 give 460.
    for (int v : {o.Box.Border, 0 /* M9 */, 0, 0 /* no grid */, 100 * o.NPR_Fill_on + 10 * o.NPR_Pen_on}) PutInt(b, v);
    PutString(b, o.NPRPen);
    PutString(b, o.NPRPaper);
    for (float f : {o.NPRPenStrength, o.NPRFillStrength, o.NPRPenSize}) PutFloat(b, f);
    for (int v : {o.NPRPaperMode, o.NPRShakeTexture, o.NPRShakeShadow, o.NPRShadowPaint, o.NPRUsePaperShadow,
                  int(o.NPRPenColor), o.NPRTextOn, o.NPROverlapEnds, o.NPRShakeCoef, o.NPRBlurTexture, o.NPRSpare,
                  o.m_NPRUseLayertransp, o.NPRChangeWithSize, o.NPRMultistage, o.NPRMultiStageCoef, 0 /* M10 */})
        PutInt(b, v);
    PutString(b, o.OriginalFile);
    const int* crop = o.OriginalCrop;  // left, top, right, bottom
    // The index order 0, 2, 1, 3 is deliberate: a crop held as 100, 200, 9000, 9500 is written as
    // 100, 9000, 200, 9500.
    for (int v : {crop[0] /* left */, crop[2] /* right */, crop[1] /* top */, crop[3] /* bottom */, o.OriginalSpare, 0})
        PutInt(b, v);
    PutBytes(b, SubRecord(o.Gradient));
    for (int v : {0 /* M12 */, 0, 0 /* M13 */, 0, 0 /* M14 */}) PutInt(b, v);
    for (double d : o.BitmapCrop) PutDouble(b, d);
    PutInt(b, 0);  // M15
    for (double d : o.SliceRect) PutDouble(b, d);
    PutDouble(b, o.SliceScale);
    for (int v : {0 /* M16 */, o.AnchorX, o.AnchorY, 0 /* M17 */, o.TimelineTrackId, o.Unselectable, o.FBFID,
                  o.FBF_stretchy, o.FBFLoop, o.FBFReverse})
        PutInt(b, v);
    PutDouble(b, o.FBFSpeed);
    // The closing -1 has the value that ends reading at the earlier markers, so nothing is
    // expected after it.
    for (int v : {o.FBFPremultiplied, o.PathProgress, o.UseFColor, o.NPRFrameSkip, -1}) PutInt(b, v);
    return b;
}
