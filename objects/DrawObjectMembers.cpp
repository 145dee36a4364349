/*
 * Describes the fields of CDrawObject as rows of one table, so that copying, comparing, defaulting
 * and looking up by label run as loops over rows instead of code repeated per field. A traits type
 * picked from the field's C++ type supplies the behaviour, and Entry turns it into the callbacks
 * of a row; fields that need the whole object go through CustomEntry. BuildTable lists the rows
 * with their list bits and defaults, and Table builds them once, on first use. The three functions
 * at the end read that shared constant table, and its row order is also the order in which members
 * are copied.
 */
#include "objects/DrawObjectMembers.h"

#include "objects/DrawObject.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/WinApp.h"

#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace {

// ---------------------------------------------------------------- storage kinds

template <class T> struct NumberKind;
// The general template has no body, so a number field of a type not listed here stops the build
// instead of being stored under a wrong kind. COLORREF is an alias of an unsigned integer type, so
// a plain field of that same type would be tagged Color as well.
template <> struct NumberKind<int> { static constexpr DrawMemberStorage kind = DrawMemberStorage::Int; };
template <> struct NumberKind<COLORREF> { static constexpr DrawMemberStorage kind = DrawMemberStorage::Color; };
template <> struct NumberKind<float> { static constexpr DrawMemberStorage kind = DrawMemberStorage::Float; };
template <> struct NumberKind<double> { static constexpr DrawMemberStorage kind = DrawMemberStorage::Double; };
template <> struct NumberKind<BYTE> { static constexpr DrawMemberStorage kind = DrawMemberStorage::Byte; };

// A scalar or a fixed array of numbers.
template <class T, int N> struct NumberTraits {
    // Taken from the element type alone, so the kind tells nothing about the count; elements
    // carries that.
    static constexpr DrawMemberStorage storage = NumberKind<T>::kind;
    static constexpr int elements = N;
    static T* Items(T& v) { return &v; }
    static const T* Items(const T& v) { return &v; }
};

// The fallback for types without a specialisation below, which in practice means single numbers.
// Values travel as double, which holds every 32-bit integer exactly, so an int or a colour
// survives Get followed by Set unchanged.
template <class T> struct Traits : NumberTraits<T, 1> {
    static double Get(const T& v, int) { return static_cast<double>(v); }
    // The cast drops the fraction toward zero, so 2.9 set on an int field stores 2. The value has
    // to lie within the range of the field's type, since nothing is clamped here.
    static void Set(T& v, int, double value) { v = static_cast<T>(value); }
    static void Copy(T& to, const T& from) { to = from; }
    static bool Agree(const T& a, const T& b) { return a == b; }
};

// Fixed arrays take their element count from the declaration: RenderFlags, an int[6], gets kind
// Int and 6 elements. Resizing an array in the class therefore changes elements here without an
// edit. The index is not checked, so callers stay within 0 to elements - 1.
template <class T, size_t N> struct Traits<T[N]> {
    static constexpr DrawMemberStorage storage = NumberKind<T>::kind;
    static constexpr int elements = static_cast<int>(N);
    static double Get(const T (&v)[N], int i) { return static_cast<double>(v[i]); }
    static void Set(T (&v)[N], int i, double value) { v[i] = static_cast<T>(value); }
    // The parameters are references to arrays, so sizeof gives the whole array and not the size of
    // a pointer.
    static void Copy(T (&to)[N], const T (&from)[N]) { std::memcpy(to, from, sizeof(to)); }
    static bool Agree(const T (&a)[N], const T (&b)[N])
    {
        // Compared by value and not by bytes: 0.0 and -0.0 agree, while a NaN makes the arrays
        // differ even from themselves.
        for (size_t i = 0; i < N; ++i) {
            if (!(a[i] == b[i])) return false;
        }
        return true;
    }
};

// Lets a rectangle be read and written as four numbers, in the order left, top, right, bottom. The
// defaults in a rectangle's row follow that order too.
template <> struct Traits<RECT> {
    static constexpr DrawMemberStorage storage = DrawMemberStorage::Rect;
    static constexpr int elements = 4;
    // Index 3 and anything outside 0 to 2 lands on bottom, so the index must come from a loop
    // bounded by elements.
    static LONG& At(RECT& r, int i) { return i == 0 ? r.left : i == 1 ? r.top : i == 2 ? r.right : r.bottom; }
    // The const_cast only lets Get share the index mapping of At; the rectangle is read and never
    // written through it.
    static double Get(const RECT& r, int i) { return At(const_cast<RECT&>(r), i); }
    static void Set(RECT& r, int i, double value) { At(r, i) = static_cast<LONG>(value); }
    static void Copy(RECT& to, const RECT& from) { to = from; }
    static bool Agree(const RECT& a, const RECT& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// Members without numbers: no element access.
struct NoNumbers {
    // A count of 0 is what makes Entry skip getNumber and setNumber and fill initialise in their
    // place.
    static constexpr int elements = 0;
};

// Strings start empty; numbers listed as defaults in a string's row would have no effect, because
// Init does not look at them.
template <> struct Traits<CString> : NoNumbers {
    static constexpr DrawMemberStorage storage = DrawMemberStorage::Text;
    static void Init(CString& v) { v.Empty(); }
    // CString assignment replaces the whole text, so nothing of the target's old string remains.
    static void Copy(CString& to, const CString& from) { to = from; }
    static bool Agree(const CString& a, const CString& b) { return a == b; }
};

// The settings come from the running application object when there is one, and otherwise from the
// framework's own profile, so a font can be initialised before or without a CWinApp.
CProfile& ApplicationProfile()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfile() : AfxGetAppProfile();
}

// The font is one member without element access: its defaults come from the profile and not from
// the row. They are read at each Init call, not when the table is built, so a changed setting
// reaches the next object that is initialised.
template <> struct Traits<LOGFONT> : NoNumbers {
    static constexpr DrawMemberStorage storage = DrawMemberStorage::Font;
    // The font new text objects start with: the profile section "Font".
    static void Init(LOGFONT& font)
    {
        // Clears the fields that no profile entry fills, such as underline, strikeout and
        // character set, and the tail of the face name.
        std::memset(&font, 0, sizeof(font));
        const CProfile& profile = ApplicationProfile();
        // Each entry has its own fallback, so a profile that holds only some of them still gives a
        // complete font. With none present the result is Arial, height 20, weight 400.
        const auto number = [&](LPCTSTR entry, int fallback) {
            return static_cast<LONG>(profile.GetProfileInt(_T("Font"), entry, fallback));
        };
        font.lfHeight = number(_T("Height"), 20);
        font.lfWidth = number(_T("Width"), 0);
        font.lfEscapement = number(_T("Escape"), 0);
        font.lfOrientation = number(_T("Orient"), 0);
        font.lfWeight = number(_T("Weight"), 400);
        // Only the low byte is kept: an entry of 1 turns italic on, while 256 would become 0.
        font.lfItalic = static_cast<BYTE>(number(_T("Italic"), 0));
        font.lfPitchAndFamily = 0x20;
        const CString face = profile.GetProfileString(_T("Font"), _T("Name"), _T("Arial"));
        // One slot is reserved for the terminator. With LF_FACESIZE at 32, a name of 40 characters
        // is cut to 31 and the final zero goes into slot 31.
        const int n = face.GetLength() < LF_FACESIZE - 1 ? face.GetLength() : LF_FACESIZE - 1;
        // The length counts characters and memcpy counts bytes, hence the factor. It relies on
        // CString holding wide characters, like the face name.
        std::memcpy(font.lfFaceName, face.GetString(), sizeof(WCHAR) * n);
        font.lfFaceName[n] = 0;
    }
    static void Copy(LOGFONT& to, const LOGFONT& from) { to = from; }
    // Only the face names count, exactly.
    static bool Agree(const LOGFONT& a, const LOGFONT& b)
    {
        // The loop ends at the shared terminator, so leftover characters behind it do not count.
        // Two Arial fonts of different height or weight agree, while "Arial" and "arial" do not.
        // The bound covers a name that fills the array without a terminator.
        for (int i = 0; i < LF_FACESIZE; ++i) {
            if (a.lfFaceName[i] != b.lfFaceName[i]) return false;
            if (a.lfFaceName[i] == 0) return true;
        }
        return true;
    }
};

// Objects held by value start with their own defaults.
struct ValueMember : NoNumbers {
    static constexpr DrawMemberStorage storage = DrawMemberStorage::Value;
    // Init is empty because the member's constructor has already run when the object was made.
    // Calling initialise on an object in use therefore leaves such a member with its current
    // contents; it is not a reset.
    template <class T> static void Init(T&) {}
};

// The class brings its own copy and comparison. This specialisation and the next three only fit
// those to the two signatures the table calls.
template <> struct Traits<CMultiGradient> : ValueMember {
    static void Copy(CMultiGradient& to, const CMultiGradient& from) { to.CopyFrom(from); }
    static bool Agree(const CMultiGradient& a, const CMultiGradient& b) { return a.IsEqual(&b); }
};

template <> struct Traits<CSurfaceLight> : ValueMember {
    static void Copy(CSurfaceLight& to, const CSurfaceLight& from) { to = from; }
    static bool Agree(const CSurfaceLight& a, const CSurfaceLight& b) { return a.IsEqual(&b); }
};

template <> struct Traits<CBezier> : ValueMember {
    static void Copy(CBezier& to, const CBezier& from) { to.CopyFrom(from); }
    // IsEqual answers with a number here, and the comparison with 0 turns it into the bool that
    // agree returns.
    static bool Agree(const CBezier& a, const CBezier& b) { return a.IsEqual(&b) != 0; }
};

template <> struct Traits<CPolynome> : ValueMember {
    static void Copy(CPolynome& to, const CPolynome& from) { to = from; }
    static bool Agree(const CPolynome& a, const CPolynome& b) { return a.IsEqual(&b) != 0; }
};

// Pixels are never compared: an image on either side makes two objects differ.
template <> struct Traits<CDIBSection> : ValueMember {
    static void Copy(CDIBSection& to, const CDIBSection& from) { to.Assign(from); }
    // An object that holds a picture thus never agrees with another one, not even with its own
    // exact copy.
    static bool Agree(const CDIBSection& a, const CDIBSection& b) { return a.IsEmpty() && b.IsEmpty(); }
};

// The box counts by its outer size, not its position.
template <> struct Traits<C2DBox> : ValueMember {
    static void Copy(C2DBox& to, const C2DBox& from) { to = from; }
    // The border counts on both sides, so a box 100 wide with a border of 10 agrees in width with
    // one 120 wide without a border: both come to 120. Width and height must each match.
    static bool Agree(const C2DBox& a, const C2DBox& b)
    {
        return a.Width + 2 * a.Border == b.Width + 2 * b.Border && a.Height + 2 * a.Border == b.Height + 2 * b.Border;
    }
};

// A button-state snapshot: a snapshot on either side makes two objects differ.
template <> struct Traits<std::unique_ptr<CDrawObject>> : NoNumbers {
    // The pointer is the sole owner of its snapshot, so copying has to make a second object; two
    // CDrawObjects never share one.
    static constexpr DrawMemberStorage storage = DrawMemberStorage::Owned;
    static void Init(std::unique_ptr<CDrawObject>& v) { v.reset(); }
    static void Copy(std::unique_ptr<CDrawObject>& to, const std::unique_ptr<CDrawObject>& from)
    {
        // An empty source also clears the target, otherwise the target would keep a snapshot that
        // the source does not have.
        if (!from) {
            to.reset();
            return;
        }
        // The new snapshot is complete before the old one is released. If making it throws, the
        // target still has what it had before. CopyFrom works on a whole CDrawObject, so a
        // snapshot is treated like any other object.
        auto copy = std::make_unique<CDrawObject>();
        copy->CopyFrom(from.get());
        to = std::move(copy);
    }
    static bool Agree(const std::unique_ptr<CDrawObject>& a, const std::unique_ptr<CDrawObject>& b)
    {
        // Two snapshots are not looked into, so only a pair of empty pointers agrees.
        return !a && !b;
    }
};

// Owned blocks whose copy needs a sibling member (sizes): written per member.
struct OwnedBlock : NoNumbers {
    // The structs built on this take the whole CDrawObject instead of one field, because a bare
    // pointer does not tell how large its block is.
    static constexpr DrawMemberStorage storage = DrawMemberStorage::Owned;
};

// The grid is copied through SetWarpGrid together with its size. Agree is one-sided, so swapping
// the two objects can change the answer.
struct WarpGridMember : OwnedBlock {
    // Only the block is released here; the column and row counts go back to 0 through the defaults
    // of their own rows.
    static void Init(CDrawObject& o) { o.WarpGrid.reset(); }
    static void Copy(CDrawObject& to, const CDrawObject& from)
    {
        // Both counts are read from the source, so the call does not depend on whether the rows
        // for WarpGridCols and WarpGridRows have been copied already, or are left out by the
        // chosen lists.
        to.SetWarpGrid(from.WarpGrid.get(), from.WarpGridCols, from.WarpGridRows);
    }
    // Only a grid on the second object counts.
    static bool Agree(const CDrawObject&, const CDrawObject& b) { return !b.WarpGrid; }
};

struct JitterTableMember : OwnedBlock {
    static void Init(CDrawObject& o) { o.NPRJitterTable.reset(); }
    static void Copy(CDrawObject& to, const CDrawObject& from) { to.SetNPRJitterTable(from.NPRJitterTable.get()); }
    // The table takes no part in comparison: two objects agree on it whatever they hold. The row
    // carries no kCompared bit either.
    static bool Agree(const CDrawObject&, const CDrawObject&) { return true; }
};

// The block and its byte count are handed to SetPackageData together, for the same reason as the
// warp grid's size.
struct PackageDataMember : OwnedBlock {
    static void Init(CDrawObject& o) { o.PackageData.reset(); }
    static void Copy(CDrawObject& to, const CDrawObject& from)
    {
        to.SetPackageData(from.PackageData.get(), from.PackageDataSize);
    }
    // The bytes are not compared. A difference in length still shows, through the separate
    // PackageDataSize row, which is marked kCompared.
    static bool Agree(const CDrawObject&, const CDrawObject&) { return true; }
};

// Written by hand because an id does not start empty like other strings. Its row is marked
// kNotCopied, so a copy that excludes that list leaves the target its own id; Copy still transfers
// the id for a caller that does not exclude it.
struct ObjectIdMember : NoNumbers {
    static constexpr DrawMemberStorage storage = DrawMemberStorage::Text;
    // Asks for a new id at every call, so initialising an object again also replaces the id it
    // had.
    static void Init(CDrawObject& o) { o.ObjectId = CDrawObject::MakeRandomId(CDrawObject::kObjectIdLength, 1); }
    static void Copy(CDrawObject& to, const CDrawObject& from) { to.ObjectId = from.ObjectId; }
    static bool Agree(const CDrawObject& a, const CDrawObject& b) { return a.ObjectId == b.ObjectId; }
    // GetText and SetText are required here, since CustomEntry refers to them for any struct whose
    // storage is Text.
    static CString GetText(const CDrawObject& o) { return o.ObjectId; }
    static void SetText(CDrawObject& o, const CString& v) { o.ObjectId = v; }
};

// ---------------------------------------------------------------- entries

template <class M> struct FieldTypeOf;
// Splits a pointer to member into class and field type, arrays included: for int
// (CDrawObject::*)[6] the type is int[6], which then selects the array traits.
template <class C, class T> struct FieldTypeOf<T C::*> { using type = T; };

// An entry whose behaviour follows the member's type.
template <auto Field, class Tr = Traits<typename FieldTypeOf<decltype(Field)>::type>>
CDrawObjectMember Entry(const char* label, const char* field, unsigned lists,
                        std::initializer_list<double> defaults = {})
{
    using T = typename FieldTypeOf<decltype(Field)>::type;
    // The braces clear the row first, so callbacks that do not apply to this member stay unset.
    // Code that walks the table has to look at elements or storage before calling getNumber,
    // initialise or getText.
    CDrawObjectMember m{};
    m.label = label;
    m.field = field;
    m.storage = Tr::storage;
    m.elements = Tr::elements;
    m.lists = lists;
    int i = 0;
    for (double d : defaults) {
        // Defaults beyond kMaxElements are dropped rather than written past the array. A row that
        // lists fewer than the member has elements leaves the others as the braces above made
        // them.
        if (i < CDrawObjectMember::kMaxElements) m.defaults[i++] = d;
    }
    // Field is a template argument, so the lambdas capture nothing and each field gets functions
    // of its own. Both copy and agree are filled for every row, whatever its lists say; choosing
    // rows by list is up to the caller.
    m.copy = [](CDrawObject& to, const CDrawObject& from) { Tr::Copy(to.*Field, from.*Field); };
    m.agree = [](const CDrawObject& a, const CDrawObject& b) { return Tr::Agree(a.*Field, b.*Field); };
    // Has to be decided at compile time: traits without numbers have no Get or Set, and the number
    // traits have no Init, so the branch not taken would not build. A number therefore has no
    // initialise, and its starting values lie in defaults.
    if constexpr (Tr::elements > 0) {
        m.getNumber = [](const CDrawObject& o, int e) { return Tr::Get(o.*Field, e); };
        m.setNumber = [](CDrawObject& o, int e, double v) { Tr::Set(o.*Field, e, v); };
    } else {
        m.initialise = [](CDrawObject& o) { Tr::Init(o.*Field); };
    }
    // Text access exists for exactly CString. The font also has no numbers, but gets neither of
    // these two.
    if constexpr (std::is_same_v<T, CString>) {
        m.getText = [](const CDrawObject& o) { return o.*Field; };
        m.setText = [](CDrawObject& o, const CString& v) { o.*Field = v; };
    }
    return m;
}

// An entry whose behaviour is written for the whole object (Custom).
template <class Custom>
CDrawObjectMember CustomEntry(const char* label, const char* field, unsigned lists)
{
    // The field name is only text here, and nothing ties it to Custom. When a field is renamed,
    // the struct and its row have to be changed together.
    CDrawObjectMember m{};
    m.label = label;
    m.field = field;
    m.storage = Custom::storage;
    m.elements = 0;
    m.lists = lists;
    m.initialise = &Custom::Init;
    m.copy = &Custom::Copy;
    m.agree = &Custom::Agree;
    // Owned blocks have no GetText or SetText, and this condition keeps the compiler from asking
    // for them.
    if constexpr (Custom::storage == DrawMemberStorage::Text) {
        m.getText = &Custom::GetText;
        m.setText = &Custom::SetText;
    }
    return m;
}

// One argument gives both the pointer to member and its name as text, so those two cannot drift
// apart. The label is separate and may differ, as "FBF ID" does for FBFID. The first number after
// the field is the list mask and the rest are defaults: in the EdgeMode row, 0 means no list and 3
// is the default.
#define MEMBER(label, field, lists, ...) Entry<&CDrawObject::field>(label, #field, lists, {__VA_ARGS__})
#define CUSTOM(label, field, custom, lists) CustomEntry<custom>(label, #field, lists)

// Shorthands for the lists.
constexpr unsigned NC = kNotCopied;
// These are bits to be joined with |. A row may carry several, as Lights does with AP | CM | DP,
// or none, written as 0.
constexpr unsigned AP = kAppearance;
// The rows marked with this one carry no other list, so they are left out of anything that picks
// by kAppearance or kCompared.
constexpr unsigned TL = kAttributeTail;
constexpr unsigned CM = kCompared;
// Falls on members that hold objects, images or blocks of their own. Numbers, strings, the font
// and the box go without it.
constexpr unsigned DP = kDeep;

// A field added to CDrawObject needs a row here, or CopyDrawObjectMembers passes it over and no
// label finds it. Labels have to be unique, because the lookup returns the first match. Moving a
// row changes the order of copying.
std::vector<CDrawObjectMember> BuildTable()
{
    return {
        CUSTOM("WarpGrid", WarpGrid, WarpGridMember, DP | CM),
        MEMBER("WarpGridCols", WarpGridCols, 0, 0),
        MEMBER("WarpGridRows", WarpGridRows, 0, 0),
        MEMBER("PerspectiveCorners", PerspectiveCorners, AP | CM, 0, 1, 0, 1, 0, 0, 1, 1),
        MEMBER("SurfaceStrength", SurfaceStrength, AP | CM, 200),
        MEMBER("SurfaceScale", SurfaceScale, AP | CM, 0.5),
        MEMBER("SurfaceMode", SurfaceMode, AP | CM, 0),
        MEMBER("SurfaceFile", SurfaceFile, AP | CM),
        MEMBER("LightMapDepth", LightMapDepth, AP | CM, 200),
        MEMBER("LightMapScale", LightMapScale, AP | CM, 0.5),
        MEMBER("LightMapFile", LightMapFile, AP | CM),
        MEMBER("LightMapMode", LightMapMode, AP | CM, 0),
        MEMBER("Gradient", Gradient, AP | kStateLookSkips | CM | DP),
        MEMBER("FlareRect", FlareRect, NC, 0, 0, 0, 0),
        MEMBER("FlareDirty", FlareDirty, NC, 1),
        MEMBER("FlareSkipOnce", FlareSkipOnce, NC, 0),
        MEMBER("TranspInvert", TranspInvert, AP | CM, 0),
        CUSTOM("ObjectId", ObjectId, ObjectIdMember, NC),
        MEMBER("RenderFlagE8", RenderFlagE8, NC, 0),
        MEMBER("TimelineTrackId", TimelineTrackId, NC, 0),
        MEMBER("FBF ID", FBFID, TL, 0),
        MEMBER("FBF_stretchy", FBF_stretchy, TL, 1),
        MEMBER("FBFLoop", FBFLoop, TL, 1),
        MEMBER("FBFReverse", FBFReverse, TL, 0),
        MEMBER("FBFSpeed", FBFSpeed, TL, 1.0),
        MEMBER("FBFPremultiplied", FBFPremultiplied, TL, 0),
        MEMBER("MissingFile", MissingFile, NC, 0),
        MEMBER("MissingFilePath", MissingFilePath, NC),
        MEMBER("PathProgress", PathProgress, TL, 1000),
        MEMBER("FadeFactor", FadeFactor, NC, 1.0),
        MEMBER("FBFFrame", FBFFrame, NC, 0),
        MEMBER("AnimationFrame", AnimationFrame, NC, 0),
        MEMBER("NPRShakeCoefUsed", NPRShakeCoefUsed, NC, 0),
        MEMBER("Bitmap", Bitmap, CM | DP),
        CUSTOM("NPRJitterTable", NPRJitterTable, JitterTableMember, NC | DP),
        MEMBER("SpareA", SpareA, CM, 0),
        MEMBER("BitmapTransformOn", BitmapTransformOn, CM, 0),
        MEMBER("RenderScale", RenderScale, NC, 1),
        MEMBER("RenderFlags", RenderFlags, NC, 0, 0, 0, 0, 0, 0),
        MEMBER("BitmapHeightScale", BitmapHeightScale, AP | CM, 1.0),
        MEMBER("BitmapWidthScale", BitmapWidthScale, AP | CM, 1.0),
        MEMBER("BitmapOffsetX", BitmapOffsetX, AP | CM, 0),
        MEMBER("BitmapOffsetY", BitmapOffsetY, AP | CM, 0),
        MEMBER("BitmapRotX", BitmapRotX, AP | CM, 0),
        MEMBER("BitmapRotY", BitmapRotY, AP | CM, 0),
        MEMBER("BitmapRotZ", BitmapRotZ, AP | CM, 0),
        MEMBER("BitmapDepth", BitmapDepth, AP | CM, 1.0),
        MEMBER("PathParts", PathParts, 0, 0),
        MEMBER("TranspMaskImage", TranspMaskImage, CM | DP),
        MEMBER("ColorCorrection", ColorCorrection, AP | CM, 1.0, 1.0, 1.0),
        MEMBER("MixingMode", MixingMode, AP | CM, MODE_NORMAL),
        MEMBER("Lights", Lights, AP | CM | DP),
        MEMBER("LightsOn", LightsOn, AP | CM, 0),
        MEMBER("OutlineBlend", OutlineBlend, AP | CM, 0),
        MEMBER("OutlineMiddle", OutlineMiddle, AP | CM, 0.5),
        MEMBER("OutlineColor1", OutlineColor1, AP | CM, 0),
        MEMBER("OutlineColor2", OutlineColor2, AP | CM, 0xFFFFFF),
        MEMBER("OutlineColor3", OutlineColor3, AP | CM, 0xFF0000),
        MEMBER("OutlineType", OutlineType, AP | CM, 0),
        MEMBER("OutlineSize", OutlineSize, AP | CM, 20),
        MEMBER("OutlineAngle", OutlineAngle, AP | CM, 0),
        MEMBER("PaintLayerSharpen", PaintLayerSharpen, AP | CM, 0),
        MEMBER("PaintLayerDetail", PaintLayerDetail, AP | CM, 0),
        MEMBER("PackageExtra1", PackageExtra1, AP | CM, 0),
        MEMBER("PackageExtra2", PackageExtra2, AP | CM, 0),
        MEMBER("PaintLayerOn", PaintLayerOn, CM, 0),
        CUSTOM("PackageData", PackageData, PackageDataMember, DP),
        MEMBER("PackageDataSize", PackageDataSize, CM, 0),
        MEMBER("PackageStamp", PackageStamp, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        MEMBER("LensEnvironment", LensEnvironment, AP | CM, 0),
        MEMBER("LensShadow", LensShadow, AP | CM, 0),
        MEMBER("BitmapWidth", BitmapWidth, CM, 0),
        MEMBER("BitmapHeight", BitmapHeight, CM, 0),
        MEMBER("BitmapAngle", BitmapAngle, AP | CM, 0),
        MEMBER("RotationAngle", RotationAngle, NC, 0),
        MEMBER("GlobalOpacity", GlobalOpacity, AP | CM, 255),
        MEMBER("TranspStartX", TranspStartX, AP | CM, 0),
        MEMBER("TranspEndX", TranspEndX, AP | CM, 1.0),
        MEMBER("TranspMiddle", TranspMiddle, AP | CM, 0.5),
        MEMBER("TranspStartY", TranspStartY, AP | CM, 0.5),
        MEMBER("TranspEndY", TranspEndY, AP | CM, 0.5),
        MEMBER("TranspExtra", TranspExtra, AP | CM, 0),
        MEMBER("Bezier", Bezier, CM | DP),
        MEMBER("Polynome", Polynome, CM | DP),
        MEMBER("TargetRect", TargetRect, 0, 0, 0, 0, 0),
        MEMBER("TargetRectPending", TargetRectPending, 0, 0),
        MEMBER("FillColor", FillColor, AP | CM, 0x0000FF),
        MEMBER("BackColor", BackColor, AP | CM, 0xFF0000),
        MEMBER("Transparency", Transparency, AP | CM, 0),
        MEMBER("TextureTransp", TextureTransp, AP | CM, 0),
        MEMBER("EdgeMode", EdgeMode, 0, 3),
        MEMBER("GradientAngle", GradientAngle, AP | CM, 0),
        MEMBER("Rendered", Rendered, 0, 0),
        MEMBER("BevelType", BevelType, AP | CM, NOBEVEL),
        MEMBER("BevelWidth", BevelWidth, AP | CM, 8),
        MEMBER("BevelIntensity", BevelIntensity, AP | CM, 75),
        MEMBER("BevelAngle", BevelAngle, AP | CM, 135),
        MEMBER("Type", Type, CM, OBJ_SQUARE),
        MEMBER("SubType", SubType, CM, 0),
        MEMBER("sTextureName", sTextureName, AP | CM),
        MEMBER("Color Fill", ColorFill, AP | CM, 255),
        MEMBER("Grain", Grain, AP | CM, 0),
        MEMBER("F-B", FB, AP | CM, 0),
        MEMBER("TransparencyValue", TransparencyValue, AP | CM, 0),
        MEMBER("TranspType", TranspType, AP | CM),
        MEMBER("TranspAngle", TranspAngle, AP | CM, 0),
        MEMBER("TTLayerTransp", TTLayerTransp, AP | CM, 1),
        MEMBER("Text", Text, CM),
        MEMBER("TextBold", TextBold, CM, 0),
        MEMBER("TextItalic", TextItalic, CM, 0),
        MEMBER("TextSetting3", TextSetting3, CM, 0),
        MEMBER("TextSize", TextSize, CM, 20.0),
        MEMBER("TextAlign", TextAlign, CM, 0),
        MEMBER("Font", Font, CM),
        MEMBER("BitmapCrop", BitmapCrop, CM, 0, 0, 1, 1),
        MEMBER("SliceRect", SliceRect, CM, 0, 0, 1, 1),
        MEMBER("SliceScale", SliceScale, CM, 0.33),
        MEMBER("DropType", DropType, AP | CM, NO_EFFECT),
        MEMBER("DropOffset", DropOffset, AP | CM, 3),
        MEMBER("DropAngle", DropAngle, AP | CM, 45),
        MEMBER("DropWidth", DropWidth, AP | CM, 2),
        MEMBER("DropWidthD", DropWidthD, AP | CM, 2.0),
        MEMBER("DropIntensity", DropIntensity, AP | CM, 200),
        MEMBER("DropColor", DropColor, AP | CM, 0),
        MEMBER("SubpictureState1", SubpictureState1, NC | CM | DP),
        MEMBER("SubpictureState2", SubpictureState2, NC | CM | DP),
        MEMBER("SubpictureNormal", SubpictureNormal, NC | DP),
        MEMBER("SpareB", SpareB, NC, 0),
        MEMBER("SpareC", SpareC, NC, 0),
        MEMBER("BitmapShared", BitmapShared, NC, 0),
        MEMBER("Unselectable", Unselectable, 0, 0),
        MEMBER("State1On", State1On, NC | CM, 0),
        MEMBER("State2On", State2On, NC | CM, 0),
        MEMBER("SubpicturesOff", SubpicturesOff, NC | AP | CM, 0),
        MEMBER("CurrentSubpicture", CurrentSubpicture, NC, 0),
        MEMBER("SubpictureExtra", SubpictureExtra, NC | AP, 0),
        MEMBER("DropImage", DropImage, NC | DP),
        MEMBER("RenderedImage", RenderedImage, NC | DP),
        MEMBER("DropImageMargin", DropImageMargin, AP | CM, 10),
        MEMBER("ObjectName", ObjectName, 0),
        MEMBER("OriginalFile", OriginalFile, 0),
        MEMBER("LightDirection", LightDirection, CM, -0.6476, -0.52906, 0.54827),
        MEMBER("GeneratedTexture", GeneratedTexture, AP | CM, 0),
        MEMBER("GeneratedTextureParams", GeneratedTextureParams, AP | CM, 2334, 243, 243),
        MEMBER("Bump3D", Bump3D, AP | CM, 0),
        MEMBER("BumpInt", BumpInt, AP | CM, 40),
        MEMBER("OpenLineSize", OpenLineSize, AP | CM, 6),
        MEMBER("TextureScaleX", TextureScaleX, AP | CM, 1.0),
        MEMBER("TextureScaleY", TextureScaleY, AP | CM, 1.0),
        MEMBER("TextureAngleX", TextureAngleX, AP | CM, 0),
        MEMBER("TextureAngleY", TextureAngleY, AP | CM, 0),
        MEMBER("TextureShiftX", TextureShiftX, AP | CM, 0),
        MEMBER("TextureShiftY", TextureShiftY, AP | CM, 0),
        MEMBER("TextureMapInt3", TextureMapInt3, AP, 0),
        MEMBER("TextureMapInt4", TextureMapInt4, AP, 0),
        MEMBER("TextureDepth", TextureDepth, AP | CM, 1.0),
        MEMBER("TextureDepthAngle", TextureDepthAngle, AP | CM, 0),
        MEMBER("SpareD", SpareD, 0, 0),
        MEMBER("Hidden", Hidden, 0, 0),
        MEMBER("Lock", Lock, 0, 0),
        MEMBER("NPR_Fill_on", NPR_Fill_on, CM, 0),
        MEMBER("NPR_Pen_on", NPR_Pen_on, CM, 0),
        MEMBER("NPRPen", NPRPen, CM),
        MEMBER("NPRPaper", NPRPaper, CM),
        MEMBER("NPRPenStrength", NPRPenStrength, CM, 0.7),
        MEMBER("NPRFillStrength", NPRFillStrength, CM, 1.0),
        MEMBER("NPRPenSize", NPRPenSize, CM, 1.0),
        MEMBER("NPRPaperMode", NPRPaperMode, CM, COLORWASH),
        MEMBER("NPRShakeTexture", NPRShakeTexture, CM, 1),
        MEMBER("NPRShakeShadow", NPRShakeShadow, CM, 1),
        MEMBER("NPRShadowPaint", NPRShadowPaint, CM, 0),
        MEMBER("NPRUsePaperShadow", NPRUsePaperShadow, CM, 1),
        MEMBER("NPRPenColor", NPRPenColor, CM, 0),
        MEMBER("UseFColor", UseFColor, CM, 0),
        MEMBER("NPRFrameSkip", NPRFrameSkip, CM, 0),
        MEMBER("NPRTextOn", NPRTextOn, CM, 1),
        MEMBER("NPROverlapEnds", NPROverlapEnds, CM, 0),
        MEMBER("NPRShakeCoef", NPRShakeCoef, CM, 100),
        MEMBER("NPRBlurTexture", NPRBlurTexture, CM, 0),
        MEMBER("NPRSpare", NPRSpare, CM, 0),
        MEMBER("m_NPRUseLayertransp", m_NPRUseLayertransp, CM, 1),
        MEMBER("NPRChangeWithSize", NPRChangeWithSize, CM, 0),
        MEMBER("NPRMultistage", NPRMultistage, CM, 0),
        MEMBER("NPRMultiStageCoef", NPRMultiStageCoef, CM, 0),
        MEMBER("OriginalCrop", OriginalCrop, 0, 0, 0, 10000, 10000),
        MEMBER("OriginalSpare", OriginalSpare, 0, 0),
        MEMBER("LastRenderTime", LastRenderTime, NC, 200.0),
        MEMBER("AnchorX", AnchorX, TL, -1),
        MEMBER("AnchorY", AnchorY, TL, -1),
        MEMBER("ReshapeOriginX", ReshapeOriginX, TL, 0),
        MEMBER("ReshapeOriginY", ReshapeOriginY, TL, 0),
        MEMBER("RenderStat", RenderStat, NC, 1),
        MEMBER("Box", Box, CM),
    };
}

#undef MEMBER
#undef CUSTOM

const std::vector<CDrawObjectMember>& Table()
{
    // A local static is built by the first caller, and the language makes other threads wait for
    // it. The vector is constant and never grows afterwards, so pointers to its rows stay valid
    // until the program shuts down.
    static const std::vector<CDrawObjectMember> table = BuildTable();
    return table;
}

} // namespace

// Gives the rows as one contiguous array owned by the table; the caller neither changes nor frees
// it. count may be null when the number of rows is not wanted.
const CDrawObjectMember* GetDrawObjectMembers(size_t* count)
{
    const auto& table = Table();
    if (count) *count = table.size();
    return table.data();
}

// Goes by the label and not the field name, with exact case: "FBF ID" is found and "FBFID" is not.
// An unknown label gives null, so the result has to be tested. The label itself must not be null,
// as strcmp reads it.
const CDrawObjectMember* FindDrawObjectMember(const char* label)
{
    for (const CDrawObjectMember& m : Table()) {
        if (std::strcmp(m.label, label) == 0) return &m;
    }
    return nullptr;
}

// Copies the members whose lists contain every bit of with and no bit of without. With both 0 the
// whole table is copied, including the object's id; passing kNotCopied in without spares the id
// and the other rows marked so.
void CopyDrawObjectMembers(CDrawObject& target, const CDrawObject& source, unsigned with, unsigned without)
{
    for (const CDrawObjectMember& m : Table()) {
        // The first test asks for all bits and not just one: kAppearance | kDeep picks only
        // Gradient and Lights. With kAppearance wanted and kStateLookSkips excluded, SurfaceMode
        // is copied and Gradient stays as it is in the target.
        if ((m.lists & with) == with && (m.lists & without) == 0) m.copy(target, source);
    }
}
