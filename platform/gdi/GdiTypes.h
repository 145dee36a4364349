/*
 * Gives the drawing calls their shared vocabulary in the shape of Windows GDI, and holds no
 * functions or state. Handles name the objects, records such as LOGBRUSH and DIBSECTION carry
 * their properties, and the constants fill the fields of those records or serve as arguments and
 * results. Many constant groups reuse the same small numbers, so a value has meaning only with the
 * field or call it belongs to. Some groups are bit flags and others are plain numbers packed into
 * a masked field, which decides whether to test them with & or with ==.
 */
#pragma once
// Handles, records and constants of the drawing interface: device contexts,
// bitmaps, pens, brushes, fonts and regions. Handles are opaque pointers to
// objects of our own; callers never see what is behind them.

#include "platform/framework/Types.h"

// Each use makes a pointer to its own struct that is never defined, so the compiler rejects an
// HPEN where an HBRUSH is expected, and nobody can dereference either.
#define VS_DECLARE_HANDLE(name) \
    struct name##__;            \
    typedef struct name##__* name

VS_DECLARE_HANDLE(HDC);
VS_DECLARE_HANDLE(HBITMAP);
VS_DECLARE_HANDLE(HPEN);
VS_DECLARE_HANDLE(HBRUSH);
VS_DECLARE_HANDLE(HFONT);
VS_DECLARE_HANDLE(HRGN);
VS_DECLARE_HANDLE(HPALETTE);
VS_DECLARE_HANDLE(HWND);
// As void*, this accepts any of the handles above without a cast, but C++ needs an explicit cast
// to get back to the specific type, and the compiler can't check that cast.
typedef void* HGDIOBJ;
typedef void* HANDLE;
typedef INT* LPINT;

#ifndef CALLBACK
#define CALLBACK
#endif

// ---------------------------------------------------------------- records

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // Distance in bytes from one row to the next, padding included. Step through rows with this
    // and not with width times pixel size: a 24-bit row of 5 pixels uses 15 bytes but takes 16
    // when rows are aligned to 4.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
typedef BITMAP* LPBITMAP;

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    // Red, green and blue channel masks, in that order.
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

struct LOGPEN {
    UINT lopnStyle;
    // A POINT although a pen has one width: GDI takes it from x and ignores y.
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // The meaning depends on lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN.
    // The type is pointer-sized so that the handle survives; a 32-bit copy could cut it off.
    ULONG_PTR lbHatch;
};
typedef LOGBRUSH* LPLOGBRUSH;

struct EXTLOGPEN {
    DWORD elpPenStyle;
    DWORD elpWidth;
    UINT elpBrushStyle;
    COLORREF elpColor;
    ULONG_PTR elpHatch;
    DWORD elpNumEntries;
    // Start of a variable-length array with elpNumEntries elements. sizeof already counts one of
    // them, so a record with 4 entries needs room for 3 more DWORDs.
    DWORD elpStyleEntry[1];
};

struct TEXTMETRICW {
    // Height is ascent plus descent, for example 13 + 3 = 16. Internal leading lies inside that
    // height, while external leading is extra space between lines and has to be added separately.
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    // The family sits in the high four bits, as in the FF_ values. In GDI the lowest bit here is
    // set for a variable-pitch font, the reverse of what FIXED_PITCH = 1 suggests.
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICW TEXTMETRIC;
typedef TEXTMETRIC* LPTEXTMETRIC;

// Derives from TEXTMETRICW so that a pointer to it converts to the plain metrics without a cast.
struct NEWTEXTMETRICW : TEXTMETRICW {
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
typedef NEWTEXTMETRICW NEWTEXTMETRIC;

struct FONTSIGNATURE {
    // A bit set spread over DWORDs: bit n is in element n / 32 at position n % 32, so bit 57 is
    // bit 25 of fsUsb[1].
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};

struct NEWTEXTMETRICEXW {
    // Must stay the first member, because the enumeration callback receives a pointer to its
    // metrics and casts it back to the whole record.
    NEWTEXTMETRICW ntmTm;
    FONTSIGNATURE ntmFontSig;
};
typedef NEWTEXTMETRICEXW NEWTEXTMETRICEX;

#define LF_FULLFACESIZE 64
struct ENUMLOGFONTEXW {
    // Must stay first for the same reason: the callback's LOGFONT pointer is also the address of
    // this record.
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
    WCHAR elfScript[LF_FACESIZE];
};
typedef ENUMLOGFONTEXW ENUMLOGFONTEX;

// The callback gets an ENUMLOGFONTEX and a NEWTEXTMETRICEX through their first
// members, as the system's enumeration does.
typedef int(CALLBACK* FONTENUMPROC)(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM);

// ---------------------------------------------------------------- constants

// Raster operations of the bit-block transfers: the high word's low byte is
// the truth table over pattern (0xF0), source (0xCC) and destination (0xAA).
inline constexpr DWORD SRCCOPY = 0x00CC0020;
// The table byte follows from applying the operation to the operand bytes: source OR destination
// is 0xCC | 0xAA = 0xEE.
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
// Source AND NOT destination: 0xCC & 0x55 = 0x44.
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
// Pattern OR NOT source OR destination: 0xF0 | 0x33 | 0xAA = 0xFB.
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Mix modes of pens and brushes (SetROP2).
inline constexpr int R2_BLACK = 1;
// Each mode less one is a four-bit truth table over pen (0xC) and destination (0xA). R2_XORPEN is
// 7, and 7 - 1 = 6 = 0xC ^ 0xA; R2_COPYPEN is 13, and 13 - 1 = 0xC, the pen alone. The order of
// the numbers therefore matters.
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
// Same value as NULL_BRUSH, so a switch can't have a case for both.
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int DC_BRUSH = 18;
inline constexpr int DC_PEN = 19;

// Object types (GetObjectType).
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
// Separate from OBJ_DC, so a check for any device context has to accept both values.
inline constexpr DWORD OBJ_MEMDC = 10;
inline constexpr DWORD OBJ_EXTPEN = 11;

// Pen styles.
inline constexpr UINT PS_SOLID = 0;
inline constexpr UINT PS_DASH = 1;
inline constexpr UINT PS_DOT = 2;
inline constexpr UINT PS_DASHDOT = 3;
inline constexpr UINT PS_DASHDOTDOT = 4;
inline constexpr UINT PS_NULL = 5;
inline constexpr UINT PS_INSIDEFRAME = 6;
inline constexpr UINT PS_USERSTYLE = 7;
inline constexpr UINT PS_ALTERNATE = 8;
// The style word packs several fields, each read through its mask. PS_GEOMETRIC | PS_JOIN_MITER |
// PS_ENDCAP_FLAT | PS_DASH is 0x12201, and masking with PS_JOIN_MASK gives 0x2000. Round caps,
// round joins and cosmetic are zero, so compare the masked field with == instead of testing a bit.
inline constexpr UINT PS_STYLE_MASK = 0x0000000F;
inline constexpr UINT PS_ENDCAP_ROUND = 0x00000000;
inline constexpr UINT PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr UINT PS_ENDCAP_FLAT = 0x00000200;
inline constexpr UINT PS_ENDCAP_MASK = 0x00000F00;
inline constexpr UINT PS_JOIN_ROUND = 0x00000000;
inline constexpr UINT PS_JOIN_BEVEL = 0x00001000;
inline constexpr UINT PS_JOIN_MITER = 0x00002000;
inline constexpr UINT PS_JOIN_MASK = 0x0000F000;
inline constexpr UINT PS_COSMETIC = 0x00000000;
inline constexpr UINT PS_GEOMETRIC = 0x00010000;
inline constexpr UINT PS_TYPE_MASK = 0x000F0000;

// Brush styles and hatches.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;
inline constexpr UINT HS_HORIZONTAL = 0;
inline constexpr UINT HS_VERTICAL = 1;
inline constexpr UINT HS_FDIAGONAL = 2;
inline constexpr UINT HS_BDIAGONAL = 3;
inline constexpr UINT HS_CROSS = 4;
inline constexpr UINT HS_DIAGCROSS = 5;

// Background modes, fill modes, stretch modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
inline constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
inline constexpr int STRETCH_ORSCANS = WHITEONBLACK;
inline constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
inline constexpr int STRETCH_HALFTONE = HALFTONE;

// Mapping modes.
inline constexpr int MM_TEXT = 1;
// One inch measures 254, 2540, 100, 1000 and 1440 units in the modes from here to MM_TWIPS. In
// these five y grows upward, unlike in MM_TEXT.
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// Device-independent bitmaps.
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

// Regions.
inline constexpr int ERROR = 0;
// An empty region is a successful, nonzero result; only ERROR, which is zero, means failure.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_ERROR = ERROR;
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
// Depends on operand order: the first region minus the second.
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Point types of paths.
inline constexpr BYTE PT_CLOSEFIGURE = 0x01;
// PT_CLOSEFIGURE is a flag added to a line or Bezier point, so strip it before comparing: 0x03 is
// a line that closes its figure. The types themselves aren't flags, since PT_MOVETO (6) contains
// the bits of both PT_LINETO and PT_BEZIERTO.
inline constexpr BYTE PT_LINETO = 0x02;
inline constexpr BYTE PT_BEZIERTO = 0x04;
inline constexpr BYTE PT_MOVETO = 0x06;

// Text alignment (SetTextAlign).
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
// Contains the TA_RIGHT bit, so mask with 6 and compare. TA_CENTER | TA_BASELINE is 30: 30 & 6
// gives 6, centred, though 30 & TA_RIGHT is nonzero too. TA_BASELINE contains TA_BOTTOM in the
// same way and needs the mask 24.
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

// ExtTextOut options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
// With this flag GDI reads bits 8 to 15 as the tab width, which collides with the flags in that
// range: a width of 8 is 0x0800, the same bit as DT_NOPREFIX.
inline constexpr UINT DT_TABSTOP = 0x00000080;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_INTERNAL = 0x00001000;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
// Lets the call write the shortened text back, so the caller's buffer must be writable.
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;

// Device capabilities (GetDeviceCaps).
inline constexpr int TECHNOLOGY = 2;
// An answer to TECHNOLOGY despite the DT_ prefix; as a DrawText format the same number would be
// DT_CENTER.
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
// Pixels per logical inch, used to turn points into pixels: 12 points at 96 are 12 * 96 / 72 = 16.
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_BITMAP64 = 0x0008;
inline constexpr int RC_DI_BITMAP = 0x0080;
inline constexpr int RC_DIBTODEV = 0x0200;
inline constexpr int RC_STRETCHBLT = 0x0800;
inline constexpr int RC_STRETCHDIB = 0x2000;

// Fonts.
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
// Families are numbers in the high four bits, combined with a pitch in the low bits: FF_SWISS |
// VARIABLE_PITCH is 0x22. Mask with 0xF0 and compare, because FF_MODERN (0x30) contains the bits
// of both FF_ROMAN and FF_SWISS.
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE FF_SCRIPT = 0x40;
inline constexpr BYTE FF_DECORATIVE = 0x50;
inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// Can't be mistaken for a plain RGB colour, which leaves the top byte zero; white is 0x00FFFFFF.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// Signed, so against a DWORD result it converts to 0xFFFFFFFF and == still matches, whereas a test
// for a negative DWORD never would.
inline constexpr int GDI_ERROR = -1;

// The desktop window stands for the whole virtual screen.
#define HWND_DESKTOP (reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10010)))
