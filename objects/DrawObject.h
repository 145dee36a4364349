#pragma once
// CDrawObject: the one class behind every object on the canvas. Bézier
// shapes, node paths, texts and bitmaps are told apart by Type and SubType.
// An object owns its geometry, its pixels, its appearance settings, the
// snapshots of its button states and the bytes of an embedded project.
//
// The members below are listed in their declaration order by the member
// table (DrawObjectMembers.h), which also holds their defaults and their
// place in the copy and compare operations; the constructor, CopyFrom,
// CopyAttributesFrom and IsEqual walk that table. A member added here must
// be added there too, in the same place.
//
// The class is split by concern over the DrawObject*.cpp files (the member
// table in DrawObjectMembers.cpp): each group of members below starts with
// one line that names its concern and the files that hold it.

#include "objects/2DBox.h"
#include "objects/Bezier.h"
#include "objects/MultiGradient.h"
#include "objects/Polynome.h"
#include "objects/SurfaceLight.h"
#include "platform/framework/Object.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"
#include "raster/DIBSection.h"
#include "raster/StrokePoint.h"

#include <functional>
#include <memory>
#include <vector>

class CKeyFR;
class CRenderBatch;
class CPtrList;

enum DrawObjectType {
    OBJ_SQUARE = 0,
    OBJ_BEZIER = 1,
    OBJ_TEXT = 2,
    OBJ_BITMAPC = 3,
    OBJ_POLYNOME = 4,
};

enum DrawObjectSubType {
    OBJ_POLYNOME_TEXT = 1,
};

enum DrawObjectMixingMode {
    MODE_NORMAL = 0, MODE_MULTIPLY, MODE_DIFFERENCE, MODE_SCREEN, MODE_OVERLAY, MODE_DARKEN,
    MODE_LIGHTEN, MODE_HARDLIGHT, MODE_SOFTLIGHT, MODE_IFLIGHTER, MODE_IFDARKER, MODE_NEGATIVE,
    MODE_TINT, MODE_COLORIZE,
};

enum DrawObjectBevelType {
    NOBEVEL = 0, SMOOTH, FLAT, FRAMED, RANDNOISE, SAUCER, FRAME, BEVEL_OUTLINE, BEVEL_BUMP,
    BEVEL_FEATHER, SMOOTH_WARP, SMOOTH_HILITE, BEVEL_3DBALL, BEVEL_EXTRUDE, BEVEL_EXTRUDEBAR,
    BEVEL_MOTIONS, BEVEL_BACKLIGHT, BEVEL_BACKLIGHTZOOM, BEVEL_BACKLIGHTOUTLN, BEVEL_BACKLIGHTBLURRR,
    BEVEL_LINEWASH, BEVEL_SMOOTHH, BEVEL_SMOOTHV, BEVEL_TWIRL,
    BEVEL_SUBPICTURE = 100,  // 100 + N shows the document's subpicture N
};

enum DrawObjectDropType {
    NO_EFFECT = 0, EFF_NORMALDROP, EFF_SUNSHADOW, EFF_GLOW, EFF_HALO, EFF_INSET, EFF_CUTOUT,
    EFF_INSETCUTOUT, EFF_KNOCKOUT, EFF_DROPGRAD, EFF_SPARKLE, EFF_MAGNIF, EFF_MAGNIFCON,
    EFF_MAGNIFREV, EFF_RIPPLE, EFF_MINIFYING, EFF_SPECIALLENS, EFF_BORDERLENS, EFF_BORDERLENSREV,
    EFF_DEFOCUS, EFF_LENSFLARE, EFF_XRAY,
    EFF_HAZE = 40,
};

enum DrawObjectPaperMode {
    COLORWASH = 0, TEMPERA, WATERCOLOR, ACRYLIC, CHALK, OIL, GOUACHE, PENCIL, SMEARPENCIL,
    PENCILCOL, SMEARPENCILCOL, DARKEN, HARDLIGHT, SOFTLIGHT, OVERLAY, DESATURATE, COLOREDINK,
};

// The render pipeline's progress target: the document's loading window.
class CRenderProgress {
public:
    virtual ~CRenderProgress() = default;
    // Announces a stage; may dispatch waiting window messages.
    virtual void SetProgressStep(int step, LPCTSTR text) = 0;
};

class CDrawObject : public CObject {
    DECLARE_DYNCREATE(CDrawObject)

public:
    // Bits of NPR_Fill_on and NPR_Pen_on.
    static constexpr int kNPROn = 1;
    static constexpr int kNPRKept = 2;
    // NPR_Fill_on and NPR_Pen_on paint with the values 1 and 3 only.
    static bool IsNPRSwitchOn(int value) { return value == 1 || value == 3; }
    static constexpr int kJitterTableFloats = 10 * 10 * 2;
    static constexpr int kObjectIdLength = 12;

    // ---- life cycle (DrawObject.cpp) ----
    CDrawObject();
    ~CDrawObject() override;
    CDrawObject(const CDrawObject&) = delete;
    CDrawObject& operator=(const CDrawObject&) = delete;

    // ---- copies and comparison (DrawObject.cpp) ----
    // Deep copy of every member but identity, render working members and
    // button states.
    CDrawObject* CopyFrom(const CDrawObject* other);
    // The other's appearance without geometry and identity; then renders.
    void CopyAttributesFrom(const CDrawObject* other, int copyWarp);
    // 0 when both agree in every compared setting, 1 when they differ.
    int IsEqual(const CDrawObject* other) const;

    // ---- the object record (DrawObjectRecord.cpp) ----
    // Stores or loads the object's record; keepState 0 finishes a loaded
    // object (size from its box, normal state shown), 1 leaves it as read.
    void SerializeObject(CArchive& ar, int keepState);

    // ---- identity, package, painterly, lights (DrawObject.cpp) ----
    // kind 1 letters and digits ('z' never occurs), 2 letters, 3 digits 0..8.
    static CString MakeRandomId(int length, int kind);
    void SetPackageData(const BYTE* bytes, int size);
    // nullptr frees the table; otherwise copies kJitterTableFloats floats.
    void SetNPRJitterTable(const float* table);
    // Replaces the warp grid by a copy of cols x rows (dx, dy) pairs, or
    // removes it when grid is null or a size is below 1.
    void SetWarpGrid(const float* grid, int cols, int rows);
    int GetLightCount() const;
    void SetLightPosition(int n, int x, int y);
    void AdjustLight(int n, LPCTSTR name, double value);

    // ---- shape makers (DrawObjectShapes.cpp) ----
    // A node-path arrow from start to end whose box also holds reference;
    // 0 when its bounds are empty.
    int MakeArrow(POINT start, POINT end, POINT reference);
    // Rewrites a colour swatch's text from FillColor and rebuilds its outline.
    void MakeColorSwatch();
    int MakeText(POINT point, const CString& text, int interactive);
    // Bezier makers fitted to a rectangle (DrawObjectShapes.cpp).
    void MakeCircle(const RECT& rect);
    void MakeRectangle(const RECT& rect);
    void MakeRoundRect(const RECT& rect, int radius);  // radius in 1/1024 of the box
    void MakeStar(const RECT& rect, int points, int ratio);
    void MakeFrame(const RECT& outer, const RECT& inner);
    void MakeTorus(const RECT& outer, const RECT& inner);
    // points: a CPtrList of CBezierItem*, three per node; 0 for an empty extent.
    int MakePath(const CPtrList* points, int closed);
    // 0 for no points or an empty extent.
    int MakeFreePath(const POINT* points, int count, int nodePath);
    void MakeFBFObject(RECT rect, const CString& path, const CString& name, int keepAspect);
    void MakeStyleSample();
    void MakeBitmapPlaceholder();

    // ---- text outlines and swatches (DrawObjectText.cpp) ----
    // 1 done (also when nothing applies), 0 for an empty size or no drawing surface.
    int RebuildTextPath(int interactive, double size);
    // (0, 0, width, height) of the text at TextSize; (0, 10, 10, 20) without a desktop.
    CRect MeasureText() const;
    // The text dialog with the two stretch factors: 1 confirmed, 0 cancelled.
    int RunTextDialog(double stretchX, double stretchY, int* resetStretch);
    void ParseSwatchColor(const CString& text);
    static void TrimTrailing(CString& text, const CString& characters);

    // ---- path editing (DrawObjectPathEdit.cpp); node index n from 0; the
    // rectangles answered are redraw rectangles ----
    void OpenPath();
    void ClosePath();
    CRect DeleteNode(int n);
    CRect BreakApart(int n);
    CRect SetNodeSharp(int n, int sharp);
    void SkewPath(int topDx, int rightDy, int bottomDx, int leftDy);
    CRect RefitAfterNodeEdit();
    void MoveNodeBy(int n, int dx, int dy);
    // Marks point n of a Bezier path as its one selected node (kSelectedNodeFlag
    // in the point's flag, cleared on every other point); other kinds and
    // indexes outside the path change nothing.
    void SelectBezierNode(int n);
    static constexpr int kSelectedNodeFlag = 1;
    // Kept though nothing calls it: the box as a path, the outline of an object that has no path of its own.
    void ResetBezierToRectangle();
    void ResetShapeToRectangle();
    void ResetPerspective();
    void ResetTextEnvelope();
    void RemoveWarpGrid();
    void AddOutline();
    void IncreasePolyCount();

    // ---- path conversions (DrawObjectPathConvert.cpp) ----
    void ConvertToEnvelope(int resize);
    void FitToPath(CDrawObject* other, int mode);
    // operation 0..5; the other object is converted to a node path first.
    void BooleanCombine(CDrawObject* other, int operation);
    int SeparatePolynome(int n);  // sub-paths from 1; 0 when fewer than two nodes remain
    int Uncombine(int n);         // part 0 is the base path
    void BezierToPolynome(int resize);
    void TextToPolynome(int resize);
    void ConvertToPolynome();
    // One clean outline traced from the drawn parts: 1 done, 0 failed.
    int RetracePolynome();

    // ---- bitmap content (DrawObjectBitmapContent.cpp) ----
    // A packed DIB block as the clipboard hands it; 0 for an unsupported or
    // damaged block, with the object unchanged.
    int SetFromClipboardDIB(const BYTE* dib, size_t size, int cx, int cy);
    int SetFromHBITMAP(HBITMAP bitmap, int cx, int cy);
    int SetFromRGBPixels(const BYTE* rgb, int width, int height);
    int SetBitmap(const BYTE* bgra, int width, int height, int render);
    void SetBitmapFromObject(const CDrawObject* other);
    void SetPaintLayerFrom(const CDrawObject* other);
    void CopyBitmapFillFrom(const CDrawObject* other);
    int ConvertToBitmapObject(POINT p);
    int FitBoxToBitmap(POINT p, int maxWidth, int maxHeight);
    int ReloadOriginalImage(int render);

    // ---- bitmap placement (DrawObjectBitmapPlacement.cpp) ----
    void RescaleBitmap(int exact);
    void ResizeBitmapLayerToObject();
    void ApplyBitmapRotation();
    void PanBitmap(int dx, int dy);
    void MakeCropPermanent();
    void CropBitmapToObject(const CDrawObject* other);
    void ResetBitmapTransformation();
    void ResetBitmapEnvelope();
    void EnableBitmapEnvelope();
    void BakeToBitmap(const CDIBSection& image);

    // ---- tracing (DrawObjectTrace.cpp) ----
    int TraceRenderedShape(COLORREF fill, double scale);  // fill -1 keeps FillColor
    int TraceBitmap(int resize, COLORREF fill);
    void RandomizeGeneratedTexture();

    // ---- colour isolators (DrawObjectIsolateColor.cpp) ----
    // The rendered image reduced to one colour becomes the bitmap; 1 when at
    // least 10 pixels had the colour. used: one byte per pixel of the rendered
    // image, shared by the layers of one stack, 255 once a colour took it.
    int IsolateColorMask(COLORREF colour);
    int IsolateColorBitmap(COLORREF colour);
    int IsolateColorMaskStacked(COLORREF colour, BYTE* used);
    int IsolateColorBitmapStacked(COLORREF colour, BYTE* used);

    // ---- geometry (DrawObjectGeometry.cpp) ----
    int GetOutlineMargin() const;
    int GetOuterWidth() const { return Box.Width + 2 * Box.Border; }
    int GetOuterHeight() const { return Box.Height + 2 * Box.Border; }
    // Sets the outer size, recreates the rendered image and re-renders;
    // 0 when the size is empty and nothing changed.
    int SetSize(int width, int height);

    // ---- placement, bounds, hit tests, transforms, lights (DrawObjectPlacement.cpp,
    // DrawObjectHitTest.cpp, DrawObjectTransform.cpp) ----
    CRect GetOuterRect() const;
    CRect GetBoxRect() const;
    CRect GetBox(BOOL asTargeted) const;
    CPoint GetCenter() const;
    CRect GetRedrawRect() const;
    CRect GetTrimRect() const;
    void GetFullBoundRect(CRect& rect) const;
    CRect GetFullBoundRectFrom(CRect rect) const;
    CRect GetShapeBoundRect() const;
    CRect GetPathRect() const;
    int HitTestOutline(POINT point, int tolerance) const;
    int IsTransparentAt(POINT point) const;
    int InsertNodeAt(POINT point, BOOL newFigure);
    CPoint GetNodePoint(int index) const;
    void MoveTo(int x, int y);
    void SetAnchor();
    void MoveToAnchor();
    void SaveReshapeOrigin();
    void FollowAnchorAfterReshape();
    void SetTargetRect(int x, int y, int width, int height);
    int ApplyTargetRect();
    void Rotate(int angle);  // about the centre of the inner box
    void Rotate(int angle, double pivotX, double pivotY);
    void RotateBitmapBox(double& left, double& top, double& width, double& height, double pivotX,
                         double pivotY, int angle);
    void Flip(BOOL vertical);
    void ClampPerspectiveCorners();
    CPoint GetLightPosition(int index) const;
    double GetLightValue(int index, LPCTSTR name) const;

    // ---- coverage masks, outer-box size, rows top-down (DrawObjectMasks.cpp) ----
    // Each answers 1 when the mask was made, 0 when no drawing surface could be had.
    int BuildBezierMask(BYTE* mask);
    int BuildPathMask(BYTE* mask);
    int BuildSubpathMask(BYTE* mask);
    // The node path's combined parts drawn white on black into accumulator at
    // factor times the outer size, each part within margin and pulled in by
    // inset percent; 1 done, 0 without a drawing surface, -1 when a part
    // could not be read back (the parts before it stay combined).
    int DrawCombinedParts(CDIBSection& accumulator, int factor, int margin, int inset);
    int BuildBallMask(BYTE* mask);
    int GetTextLineCount() const;
    double GetTextLineHeight() const;

    // ---- brush strokes (DrawObjectPenStrokes.cpp) ----
    // The outline dragged with a three-variant 24-bit brush (rows top-down)
    // into stroke, whose size is the work size: touched pixels turn black and
    // collect ink in their alpha. Each answers 1.
    int DrawPenStrokesBezier(CDIBSection& stroke, const BYTE* brush, int brushWidth, int brushHeight,
                             int overlapEnds, int variant);
    int DrawPenStrokesPath(CDIBSection& stroke, const BYTE* brush, int brushWidth, int brushHeight, int overlapEnds,
                           int variant);
    // Part by part, then the ink is kept to the rendered fill.
    int DrawPenStrokesSubpaths(CDIBSection& stroke, const BYTE* brush, int brushWidth, int brushHeight,
                               int overlapEnds, int variant);
    // How far the outline and feather bevels pull a closed outline inwards, in percent.
    int GetBevelInset() const;

    // ---- painterly rendering (DrawObjectPainterly.cpp, DrawObjectShake.cpp) ----
    // The painterly stage on RenderedImage (and the painted DropImage): pen
    // strokes, paper and ink, each as the object's switches allow. Answers 0.
    int ApplyPainterly(int fillAllowed, int penAllowed);
    // Displaces a mask (rows top-down) by the object's jitter field.
    void ShakeMask(BYTE* mask, int width, int height);
    // How much larger painterly text is painted: at least 1.0.
    double GetTextNPRScale() const;

    // ---- rendering (DrawObjectRender.cpp; the stages: RenderStageTable.cpp) ----
    // mode 0 full, 1 up to the painterly switch, 2 up to feathering;
    // progress may be null; live while the user drags the object.
    void Render(int mode = 0, CRenderProgress* progress = nullptr, int live = 0);
    bool HasPerspective() const;
    // Test hook: called on every Render before it works.
    using RenderObserver = std::function<void(const CDrawObject&, int mode)>;
    static void SetRenderObserver(RenderObserver observer);
    static bool HasRenderObserver();

    // ---- fill sources and texture mapping of the render (DrawObjectFills.cpp,
    // DrawObjectTextureMap.cpp); masks are outer-box sized, rows top-down ----
    // 0 no built-in gradient texture, 1 linear, 2 radial, 3 burst.
    int GetGradientTextureKind() const;
    void FillLinearGradient();
    void FillRadialGradient();
    void FillBurstGradient(BYTE* mask);
    void FillColorSwatch(BYTE* mask, int width, int height);
    // Pictures are R, G, B (frames of 32 bits R, G, B, A), rows top-down.
    void ApplyStillTexture(const BYTE* texture, int width, int height, int textureTransp, BYTE* mask);
    void ApplyFrameTexture24(const BYTE* frame, int width, int height, int textureTransp, BYTE* mask);
    void ApplyFrameTexture32(const BYTE* frame, int width, int height, BYTE* mask);
    void ApplyFeather(BYTE* mask);

    // ---- bitmap alpha and the nine-slice remap (DrawObjectBitmapAlpha.cpp);
    // masks top row first, images bottom row first; live takes the nearest
    // pixel in place of the bicubic sample ----
    void ApplyBitmapAlpha(BYTE* mask, int live);
    // The bitmap fitted into the render size (nine-slice, envelope, angle)
    // and the mask taken from its alpha.
    void FitBitmapFill(BYTE* mask, int live);
    void SliceMask(int width, int height, BYTE* mask, int live) const;
    // Kept though nothing calls it: the nine-slice remap of a whole 32-bit image; the bitmap fill remaps its own copy.
    void SliceImage(int width, int height, BYTE* image, int live) const;
    // One channel at (x, y) from the four columns and rows around it (cubic
    // convolution with a = -1); plane points at the channel's first byte.
    static BYTE SampleBicubic(const BYTE* plane, int width, int height, double x, double y, const int columns[4],
                              const int rows[4], int bytesPerPixel);

    // ---- the bitmap through its placement transform (DrawObjectBitmapLayer.cpp) ----
    // Draws Bitmap into destination (rows bottom first). replace 1: every
    // pixel takes the sampled colour and alpha, and the mask (render size, top
    // row first) that alpha; replace 0: the sampled colour is blended over the
    // destination by the sampled alpha, alpha and mask kept. alpha, when
    // given, is the destination's size, bottom row first, and receives the
    // sampled alpha of every pixel that falls on the picture. A zero scale
    // factor is stored as 0.001.
    void MapBitmapLayer(BYTE* mask, CDIBSection& destination, int replace, BYTE* alpha);
    // Scale, pan, rotation or depth differ from the plain placement.
    bool HasPlacementTransform() const;

    // ---- transparency profiles (DrawObjectTransparency.cpp); the mask is
    // width × height of the rendered image, top row first ----
    void ApplyTransparencyAlpha(BYTE* mask);
    void ApplyTransparencyWash(BYTE* mask);
    // The same on another image of the rendered image's size (a bevel run
    // on a composited copy must not touch the object's own image).
    void ApplyTransparencyAlpha(CDIBSection& image, BYTE* mask);
    void ApplyTransparencyWash(CDIBSection& image, BYTE* mask);
    void ApplyTranspMaskImage(BYTE* mask);

    // True when TranspType names a transparency texture, not one of the profiles.
    bool UsesTranspTexture() const;
    // True when TranspType is one of the ramps the gradient editor moves by
    // handles; the names must match exactly, case included.
    bool HasTransparencyGradientHandles() const;

    // ---- bevels (DrawObjectBevel.cpp dispatches through BevelKinds.h;
    // DrawObjectBevelBall.cpp, DrawObjectBevelExtrude.cpp,
    // DrawObjectBevelBacklight.cpp); the mask is the render size, top row
    // first, and may be left blurred or replaced for the later stages ----
    void ApplyBevel(BYTE* mask, CDIBSection& image);
    void ShadeFromHeight(CDIBSection& image, const BYTE* heightPlane, int width, int height, double azimuth,
                         double elevation, double scale, int intensity, int squared) const;
    DWORD BallShade(double nx, double ny, double nz) const;
    void BallMask(BYTE* mask, int width, int height) const;
    void BevelSmooth(BYTE* mask, CDIBSection& image, int profile);
    void BevelHilite(BYTE* mask, CDIBSection& image);
    void BevelWarp(BYTE* mask, CDIBSection& image);
    // direction 1 rows only (SMOOTHH), 2 columns only at RenderScale's downsampling (SMOOTHV).
    void BevelSmoothDirectional(BYTE* mask, CDIBSection& image, int direction);
    void Bevel3DBall(BYTE* mask, CDIBSection& image);
    // mode 0 extrude, 1 extrude bar, 2 motions.
    void BevelExtrude(BYTE* mask, CDIBSection& image, int mode);
    enum BacklightRays { RAYS_DIRECTIONAL = 0, RAYS_ZOOM = 1 };
    enum BacklightSource { SOURCE_PLAIN = 0, SOURCE_OUTLINE = 1, SOURCE_BLUR = 2 };
    void BevelBacklight(BYTE* mask, CDIBSection& image, int rays, int source);
    void BevelLineWash(CDIBSection& image);
    // The alpha of a bevel that rebuilt it, from alphaSource (render size,
    // top row first), through the object's transparency profile again;
    // textureTakesSource: a transparency texture takes the source as it is.
    void ReapplyTransparency(CDIBSection& image, BYTE* alphaSource, bool textureTakesSource);

    // ---- canvas compositing of lens and environment effects
    // (DrawObjectComposite.cpp; the looks: CanvasLens.h) ----
    // Makes output (RenderedImage's size; the document hands a copy of it,
    // drawing hands the picture under the object) the view of the canvas
    // (cw × ch, 32-bit, bottom row first) through a lens or environment
    // object, with the object's own colours and alpha from RenderedImage;
    // then applies the picture layer and the bevel over it unless skipTail.
    // The canvas is sampled at the object's pixel plus (sampleX, sampleY);
    // see CLensCanvas for the rest.
    void CompositeOnto(CDIBSection& output, const BYTE* canvas, int cw, int ch, int sampleX, int sampleY,
                       int positionX, int positionY, int boundsWidth, int boundsHeight, COLORREF fill, int unbounded,
                       int skipTail, int canvasAlpha);
    // Where alphaSource is fully transparent destination takes other's
    // colour; where it is partly, the two mix by its alpha, which destination
    // takes; where it is opaque destination stays. 32-bit images of one size.
    static void MixByAlpha(BYTE* destination, const BYTE* alphaSource, const BYTE* other, int width, int height);

    // ---- outline, 3D texture, environment and colour correction stages
    // (DrawObjectOutlineStages.cpp, DrawObjectToneStages.cpp); masks are the
    // render size, top row first ----
    // The mask becomes a ridge along the outline, w the blur radius.
    void OutlineMask(BYTE* mask, int width, int height, double w);
    void Apply3DTexture();
    // A border lens refracts its own picture once, at render time.
    void CalculateEnvironment(BYTE* mask, CDIBSection& image);
    void ApplyOutlineGlow(BYTE* mask, CDIBSection& image);
    void ApplyColorCorrection();

    // ---- lights, relief and surface stages (DrawObjectLights.cpp,
    // DrawObjectSurface.cpp); pictures are 24-bit R, G, B, top row first ----
    void ApplyLights(BYTE* mask);
    void ApplySurface(const BYTE* picture, int pictureWidth, int pictureHeight, BYTE* mask);

    // ---- drop effects, sparkle and the bitmap overlay (DrawObjectDropMask.cpp,
    // DrawObjectDropEffects.cpp) ----
    // Makes DropImage; planeIsShadow reads the shape from plane instead of
    // the rendered image's alpha.
    void CreateDropMask(BYTE* plane, int planeIsShadow);
    void ApplyCutoutShading(BYTE* mask);
    // 1 when the flare renderer drew the sparkle.
    int RenderSparkle(BYTE* mask, CDIBSection& image);
    // Bitmap laid over RenderedImage: xray takes its alpha (weak alpha
    // almost cleared) into the mask, else the alpha is kept to the bitmap's.
    void ApplyBitmapLayer(BYTE* mask, int xray);

    // ---- Liquify warp and the perspective stage (DrawObjectWarp.cpp) ----
    // Grids are cols × rows pairs (dx, dy) of floats, row-major; y counts
    // rows in storage order (row 0 is the image's bottom row). Planes are
    // width × height bytes, top row first.
    void StartLiquify();
    void WarpByGrid(float* output, int width, int height) const;
    static void SampleWarpGrid(const float* grid, int width, int height, double x, double y, double& dx,
                               double& dy);
    static BYTE SamplePlaneBilinear(const BYTE* plane, int width, int height, double x, double y);
    static void SamplePixelBilinear(const BYTE* image, int width, int height, double x, double y, BYTE bgr[3]);
    static void WarpPlaneByGrid(const float* grid, BYTE* plane, int width, int height);
    void WarpImageByGrid(const float* grid, CDIBSection& image, int width, int height) const;
    void ApplyPerspective(BYTE* mask);

    // ---- drawing onto a device context (DrawObjectDraw.cpp, DrawObjectLensFlare.cpp) ----
    // (x, y) of the drawing is the outer top-left plus (dx, dy). noEffects
    // draws lenses plain and X-ray objects not at all. instead, when given,
    // is drawn in place of the rendered image; canvasImage, when given,
    // receives the picture a lens sees. Answers the lens result, else 0.
    int Draw(CDC* dc, int noEffects, int canvasWidth, int canvasHeight, COLORREF canvasColor, int dx, int dy,
             const CDIBSection* instead = nullptr, CDIBSection* canvasImage = nullptr);
    // Where the drop image lies from the outer top-left, before its margin
    // (x right, y down); false when the object draws none. A border lens with
    // its lens shadow drops by 5 at 45 degrees; scaled multiplies the offset
    // by RenderScale.
    bool GetDropShift(bool scaled, CPoint* shift) const;
    // 1 drawn, 0 without an image.
    int DrawImageInstead(CDC* dc, int dx, int dy, const CDIBSection* image);
    // Lenses see what the dc shows under the object (the minifier the whole
    // canvas) and draw the view through them at (x, y).
    int DrawLens(CDC* dc, int x, int y, int canvasWidth, int canvasHeight, COLORREF canvasColor,
                 CDIBSection* canvasImage);
    // 1 when the canvas-sized flare layer in Bitmap was rebuilt, 0 when it
    // was current or could not be drawn.
    int RenderLensFlare(int canvasWidth, int canvasHeight);
    // 1 when the X-ray layer in Bitmap must be rebuilt from the objects below.
    int XRayNeedsUpdate() const;

    // ---- wireframe, rubber bands and handles (DrawObjectOutlines.cpp) ----
    // The view's draft mode: outlines only, bitmaps framed and half blended.
    void DrawFast(CDC* dc);
    // The Bezier outline as an inverting rubber band in the inner box mapped
    // to device units by mapping, turned by angle about the outer centre plus
    // (dx, dy). Answers the first drawn point, also stored in first when given.
    CPoint DrawBezierOutline(CPoint* first, CDC* dc, int angle, int dx, int dy, CDC* mapping);
    // The outline in the inner box turned by angle about the pivot, or about
    // the inner box's centre; mode 1 inverts (a rubber band), 0 draws plain.
    CPoint DrawBezierOutlineRotated(CPoint* first, CDC* dc, int angle, int mode);
    CPoint DrawBezierOutlineRotated(CPoint* first, CDC* dc, int angle, double pivotX, double pivotY, int mode);
    void DrawPolynomeOutlineRotated(CDC* dc, int angle, int mode);
    void DrawPolynomeOutlineRotated(CDC* dc, int angle, double pivotX, double pivotY, int mode);
    // Node handles of a node path, or the envelope's handles of a text or a
    // bitmap; mode 1 shows curve handles only next to the selected node.
    void DrawPathNodes(CDC* dc, CDC* mapping, int selected, int mode);
    // The start, end and middle handles of a linear, radial or bilinear
    // transparency gradient; empty rectangles for any other transparency.
    void GetTransparencyGradientHandles(CRect& start, CRect& end, CRect& middle) const;

    // ---- alpha editing of bitmap objects (DrawObjectAlphaEdit.cpp,
    // DrawObjectAlphaBrush.cpp); each works on bitmap objects only unless
    // said otherwise, and does nothing where it does not apply ----
    // The opaque area grown or shrunk by radius half pixels of the bitmap
    // (the disc filter runs at twice the size); the caller re-renders.
    void SpreadBitmapAlpha(int radius);
    void ShrinkBitmapAlpha(int radius);
    // White turns transparent, bright pixels fade; re-renders when asked.
    void TransparencyFromIntensity(int render);
    // Any object: the rendered face, alpha from its brightness, becomes the
    // transparency mask image; re-renders.
    void TransparencyFromFace();
    // A soft round dab at a canvas point: the bitmap's alpha lowered (Out)
    // or raised (In), the rendered image tinted as feedback; no re-render.
    void BrushTransparencyOut(POINT point, int radius, int strength);
    void BrushTransparencyIn(POINT point, int radius, int strength);
    // The region around a canvas point turns transparent: by similar
    // colour everywhere (byColor) or the connected region (tolerance / 2).
    void FloodFillTransparency(POINT point, int tolerance, int byColor);
    // Pixels near colour turn transparent with a softened edge; kept pixels
    // keep at most alpha 254.
    void WhiteToTransparency(COLORREF colour, int tolerance);
    // 0 not applicable, 1 something remains, 2 nothing above alpha 10 remains.
    int CutBitmapWith(const CDrawObject* other, int remove);
    // Keeps what the other object's rendered shape covers (or, inverted, what
    // it leaves free); says so and changes nothing when they do not overlap.
    void MaskBitmapWithObject(const CDrawObject* other, int inverted);

    // ---- button states (DrawObjectStates.cpp) ----
    int ShowSubpicture(int state);
    void ConfigureSubpictures(int state, int state1On, int state2On, int off);
    void StoreCurrentSubpicture();
    void CopySubpicturesFrom(const CDrawObject* other);
    int GetSubpictureNumber() const;

    // ---- keyframes (DrawObjectKeyframe.cpp) ----
    // With a batch, the render the keyframe asks for joins the batch.
    void ApplyKeyframe(const CKeyFR* keyframe, int noRender, int skipFlare, CRenderBatch* batch = nullptr);
    // The keyframe's values taken over lane by lane; true when the picture
    // must be rendered again.
    bool TakeKeyframe(const CKeyFR* keyframe);

    // ---- accessors and predicates (DrawObjectAccessors.cpp) ----
    COLORREF GetFillColor() const { return FillColor; }
    int GetDropAngle() const { return DropAngle; }
    int GetDropOffset() const { return DropOffset; }
    int GetDropType() const { return DropType; }
    int GetOpenLineSize() const { return OpenLineSize; }
    int GetEdgeMode() const { return EdgeMode; }
    void SetFillColor(COLORREF colour) { FillColor = colour; }
    void SetEdgeMode(int mode);
    void SetOpenLineSize(int size);
    int GetBezierPointCount() const;
    BYTE* GetBitmapPixels(int* width, int* height);
    BYTE* GetBitmapBits();
    bool HasBitmap() const { return !Bitmap.IsEmpty(); }
    bool HasAnchor() const { return AnchorX != -1 || AnchorY != -1; }
    bool HasOriginalFile() const { return !OriginalFile.IsEmpty(); }
    bool HasOwnPixels() const;
    bool HasPaintLayer() const { return PaintLayerOn != 0; }
    bool UsesTextureFile() const;
    bool IsBezier() const { return Type == OBJ_BEZIER; }
    bool IsBitmap() const { return Type == OBJ_BITMAPC; }
    bool IsPolynome() const { return Type == OBJ_POLYNOME; }
    bool IsPolynomeText() const { return Type == OBJ_POLYNOME && SubType == OBJ_POLYNOME_TEXT; }
    bool HasText() const { return IsPolynomeText() && !Text.IsEmpty(); }
    bool IsColorSwatch() const;
    bool IsCompoundPath() const { return PathParts > 1; }
    bool IsClosedShape() const;
    bool IsEnvelopeMode() const { return Polynome.envelopeOn != 0; }
    bool Is3DBall() const { return BevelType == BEVEL_3DBALL; }
    bool IsPackage() const { return PackageDataSize > 0; }
    bool HasColorCorrection() const;
    bool UsesNPR() const;
    bool KeepsNPRFill() const { return (NPR_Fill_on & kNPRKept) != 0; }
    bool KeepsNPRPen() const { return (NPR_Pen_on & kNPRKept) != 0; }
    bool BitmapMatchesBox();
    bool RenderHasAlphaRange() const;
    bool RenderHasToneRange() const;

    // The data members, in declaration order: the member table walks them in
    // this order, so their groups follow it rather than the concern files.
    // Defaults live in the member table; the braces only keep a member that
    // the table missed from starting undefined.
    // ---- the Liquify warp grid and the perspective corners (DrawObjectWarp.cpp) ----
    std::unique_ptr<float[]> WarpGrid;  // cols x rows pairs (dx, dy)
    int WarpGridCols{};
    int WarpGridRows{};
    float PerspectiveCorners[8]{};  // x of TL, TR, BL, BR, then their y; fractions of the box
    // ---- surface and light-map textures (DrawObjectSurface.cpp, DrawObjectLights.cpp) ----
    int SurfaceStrength{};
    double SurfaceScale{};
    int SurfaceMode{};
    CString SurfaceFile;
    int LightMapDepth{};
    double LightMapScale{};
    CString LightMapFile;
    int LightMapMode{};
    // ---- the multi-colour gradient (DrawObjectFills.cpp) ----
    CMultiGradient Gradient;
    // ---- the lens flare layer (DrawObjectLensFlare.cpp) ----
    RECT FlareRect{};
    int FlareDirty{};
    int FlareSkipOnce{};
    // ---- inverted transparency (DrawObjectTransparency.cpp) ----
    int TranspInvert{};
    // ---- identity and timeline track (DrawObject.cpp) ----
    CString ObjectId;
    int RenderFlagE8{};
    int TimelineTrackId{};
    // ---- the frame-file texture (DrawObjectTextureMap.cpp, DrawObjectShapes.cpp) ----
    int FBFID{};  // "FBF ID"
    int FBF_stretchy{};
    int FBFLoop{};
    int FBFReverse{};
    double FBFSpeed{};
    int FBFPremultiplied{};
    // ---- a picture file a loaded project missed (DrawObjectDraw.cpp) ----
    int MissingFile{};
    CString MissingFilePath;
    // ---- animation working values (DrawObjectKeyframe.cpp, DrawObjectShake.cpp) ----
    int PathProgress{};
    double FadeFactor{};
    int FBFFrame{};
    int AnimationFrame{};
    int NPRShakeCoefUsed{};
    // ---- the bitmap (DrawObjectBitmapContent.cpp, DrawObjectBitmapPlacement.cpp) ----
    CDIBSection Bitmap;
    // ---- the painterly jitter field (DrawObjectShake.cpp) ----
    std::unique_ptr<float[]> NPRJitterTable;  // 10 x 10 pairs (dx, dy), row-major
    // ---- a spare, the placement switch, render scale and flags (DrawObjectRender.cpp, DrawObjectMasks.cpp) ----
    int SpareA{};
    int BitmapTransformOn{};
    int RenderScale{};
    int RenderFlags[6]{};
    // ---- the bitmap's placement transform (DrawObjectBitmapLayer.cpp) ----
    double BitmapHeightScale{};
    double BitmapWidthScale{};
    double BitmapOffsetX{};
    double BitmapOffsetY{};
    int BitmapRotX{};
    int BitmapRotY{};
    int BitmapRotZ{};
    double BitmapDepth{};
    // ---- the parts of a combined node path (DrawObjectPathConvert.cpp) ----
    int PathParts{};
    // ---- the transparency mask picture (DrawObjectTransparency.cpp) ----
    CDIBSection TranspMaskImage;
    // ---- colour correction and mixing mode (DrawObjectToneStages.cpp, DrawObjectDraw.cpp) ----
    double ColorCorrection[3]{};
    int MixingMode{};
    // ---- surface lights (DrawObjectLights.cpp) ----
    CSurfaceLight Lights;
    int LightsOn{};
    // ---- the outline stage (DrawObjectOutlineStages.cpp) ----
    int OutlineBlend{};
    double OutlineMiddle{};
    COLORREF OutlineColor1{};
    COLORREF OutlineColor2{};
    COLORREF OutlineColor3{};
    int OutlineType{};
    int OutlineSize{};
    int OutlineAngle{};
    // ---- the paint layer and the embedded package (DrawObjectBitmapContent.cpp, DrawObjectRecord.cpp) ----
    int PaintLayerSharpen{};
    int PaintLayerDetail{};
    int PackageExtra1{};
    int PackageExtra2{};
    int PaintLayerOn{};
    std::unique_ptr<BYTE[]> PackageData;
    int PackageDataSize{};
    BYTE PackageStamp[8]{};
    // ---- lens environment and shadow (DrawObjectComposite.cpp, DrawObjectDraw.cpp) ----
    int LensEnvironment{};
    int LensShadow{};
    // ---- bitmap size and angle, object rotation (DrawObjectBitmapPlacement.cpp, DrawObjectTransform.cpp) ----
    int BitmapWidth{};
    int BitmapHeight{};
    int BitmapAngle{};
    int RotationAngle{};
    // ---- opacity (DrawObjectDraw.cpp) ----
    int GlobalOpacity{};
    // ---- transparency gradient handles (DrawObjectTransparency.cpp, DrawObjectOutlines.cpp) ----
    double TranspStartX{};
    double TranspEndX{};
    double TranspMiddle{};
    double TranspStartY{};
    double TranspEndY{};
    double TranspExtra{};
    // ---- the outline: Bezier shape and node path (DrawObjectPathEdit.cpp, DrawObjectPathConvert.cpp) ----
    CBezier Bezier;
    CPolynome Polynome;
    // ---- the pending target rectangle (DrawObjectPlacement.cpp) ----
    int TargetRect[4]{};  // x, y, width, height; meaningful while TargetRectPending
    int TargetRectPending{};
    // ---- fill colours, transparency, edge and gradient angle (DrawObjectFills.cpp) ----
    COLORREF FillColor{};
    COLORREF BackColor{};
    int Transparency{};
    int TextureTransp{};
    int EdgeMode{};
    int GradientAngle{};
    // ---- render state (DrawObjectRender.cpp) ----
    int Rendered{};
    // ---- the bevel (DrawObjectBevel.cpp) ----
    int BevelType{};
    int BevelWidth{};
    int BevelIntensity{};
    int BevelAngle{};
    // ---- the kind of object (DrawObjectShapes.cpp) ----
    int Type{};
    int SubType{};
    // ---- the fill texture (DrawObjectFills.cpp, DrawObjectTextureMap.cpp) ----
    CString sTextureName;
    int ColorFill{};  // "Color Fill"
    int Grain{};
    int FB{};  // "F-B"
    // ---- the transparency profile (DrawObjectTransparency.cpp) ----
    int TransparencyValue{};
    CString TranspType;
    int TranspAngle{};
    int TTLayerTransp{};
    // ---- text (DrawObjectText.cpp) ----
    CString Text;
    int TextBold{};
    int TextItalic{};
    int TextSetting3{};
    double TextSize{};
    int TextAlign{};
    LOGFONT Font{};
    // ---- bitmap crop and nine-slice (DrawObjectBitmapPlacement.cpp, DrawObjectBitmapAlpha.cpp) ----
    double BitmapCrop[4]{};  // left, top, right, bottom as fractions
    double SliceRect[4]{};   // left, top, right, bottom as fractions
    double SliceScale{};
    // ---- the drop effect (DrawObjectDropMask.cpp, DrawObjectDropEffects.cpp) ----
    int DropType{};
    int DropOffset{};
    int DropAngle{};
    int DropWidth{};
    double DropWidthD{};
    int DropIntensity{};
    COLORREF DropColor{};
    // ---- button states, spares, the shared bitmap, selectability (DrawObjectStates.cpp) ----
    std::unique_ptr<CDrawObject> SubpictureState1;
    std::unique_ptr<CDrawObject> SubpictureState2;
    std::unique_ptr<CDrawObject> SubpictureNormal;
    int SpareB{};
    int SpareC{};
    int BitmapShared{};
    int Unselectable{};
    int State1On{};
    int State2On{};
    int SubpicturesOff{};
    int CurrentSubpicture{};
    int SubpictureExtra{};
    // ---- the rendered and the drop pictures (DrawObjectRender.cpp, DrawObjectDropMask.cpp) ----
    CDIBSection DropImage;
    CDIBSection RenderedImage;
    int DropImageMargin{};
    // ---- name and original picture file (DrawObjectBitmapContent.cpp) ----
    CString ObjectName;
    CString OriginalFile;
    // ---- light direction, generated texture, relief (DrawObjectBevelBall.cpp, DrawObjectLights.cpp) ----
    double LightDirection[3]{};
    int GeneratedTexture{};
    int GeneratedTextureParams[3]{};
    int Bump3D{};
    int BumpInt{};
    // ---- open line width (DrawObjectMasks.cpp) ----
    int OpenLineSize{};
    // ---- texture mapping (DrawObjectTextureMap.cpp) ----
    double TextureScaleX{};
    double TextureScaleY{};
    double TextureAngleX{};
    double TextureAngleY{};
    int TextureShiftX{};
    int TextureShiftY{};
    int TextureMapInt3{};
    int TextureMapInt4{};
    double TextureDepth{};
    double TextureDepthAngle{};
    // ---- a spare, hidden and locked (DrawObjectRecord.cpp) ----
    int SpareD{};
    int Hidden{};
    int Lock{};
    // ---- painterly settings (DrawObjectPainterly.cpp, DrawObjectShake.cpp) ----
    int NPR_Fill_on{};
    int NPR_Pen_on{};
    CString NPRPen;
    CString NPRPaper;
    float NPRPenStrength{};
    float NPRFillStrength{};
    float NPRPenSize{};
    int NPRPaperMode{};
    int NPRShakeTexture{};
    int NPRShakeShadow{};
    int NPRShadowPaint{};
    int NPRUsePaperShadow{};
    COLORREF NPRPenColor{};
    int UseFColor{};
    int NPRFrameSkip{};
    int NPRTextOn{};
    int NPROverlapEnds{};
    int NPRShakeCoef{};
    int NPRBlurTexture{};
    int NPRSpare{};
    int m_NPRUseLayertransp{};
    int NPRChangeWithSize{};
    int NPRMultistage{};
    int NPRMultiStageCoef{};
    // ---- crop of the original picture (DrawObjectBitmapContent.cpp) ----
    int OriginalCrop[4]{};  // left, top, right, bottom in 1/10000 of the original image
    int OriginalSpare{};
    // ---- render time, anchor and reshape origin, render statistics (DrawObjectPlacement.cpp) ----
    double LastRenderTime{};
    int AnchorX{};
    int AnchorY{};
    int ReshapeOriginX{};
    int ReshapeOriginY{};
    int RenderStat{};
    // ---- the box (DrawObjectTransform.cpp, DrawObjectPlacement.cpp) ----
    C2DBox Box;

private:
    // The box refitted to the path after an edit (DrawObjectPathEdit.cpp):
    // node path in the outer box of w0 x h0, with the border kept (A) or the
    // inner box taking the full bounds (B); Bezier or envelope in the inner box (C).
    void RefitNodePath(int w0, int h0);
    void RefitRebuiltNodePath();
    void RefitBezierBox();
    void RefitEnvelopeBox();
    void SetPathOpen(bool open);
    // The node-path rectangle of an animated object, fitted to rect.
    void MakeAnimationRectangle(const RECT& rect);
    // The glyph outline of Text at height 500 (DrawObjectText.cpp); false without a desktop.
    bool BuildTextOutline();
    // The common end of the bitmap setters: a bitmap object at (x, y, w, h).
    void PlaceNewBitmap(int x, int y, int w, int h);
    // Turns the object into a node path from traced points (DrawObjectTrace.cpp).
    int TakeTracedOutline(const std::vector<StrokePoint>& points, int workWidth, int workHeight);
    // RenderedImage at width x height, thresholded by darkness or alpha, traced.
    int TraceRendered(bool byAlpha, int width, int height, COLORREF fill, bool resize);
    std::unique_ptr<CDrawObject>& SnapshotSlot(int state);
    int& StateOn(int state) { return state == 1 ? State1On : State2On; }
    // The snapshot of state 1 or 2 that another object hands on: present,
    // switched on, and state switching not off; else nullptr.
    static const CDrawObject* HandedOnLook(const CDrawObject& other, int state);
    // Copies this object into the snapshot of state, creating it when missing.
    void StoreInto(int state);
    // Copies the snapshot into this object, marks it shown, sets the size.
    int TakeSnapshot(int state);
    int SetSizeToOuterBox();
};
