// Writes the fuzz targets' starting corpora with the program's own writers:
// small pictures in every format the kit writes, the image records, paths,
// object and animation records, a profile, clipboard data, a frame file and
// font files; SVG drawings and camera-RAW files come from SvgAndRawSeeds.cpp.
// Usage: fuzz_seeds <folder>; each target's seeds go to <folder>/<Target>/.
// tools/fuzz.sh runs it before the targets, so the seeds always follow what
// the writers make today.

#include "fuzz/FuzzSupport.h"
#include "fuzz/seeds/Seeds.h"

#include "animation/AnimTimeline.h"
#include "animation/BlockStorage.h"
#include "animation/FrameRecord.h"
#include "animation/SceneList.h"
#include "animation/UserDiffData.h"
#include "animation/UserSizes.h"
#include "app/CapturePreset.h"
#include "app/FilterPreset.h"
#include "app/VistrelApp.h"
#include "controls/BlackProfile.h"
#include "document/ObjectLinks.h"
#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"
#include "exchange/MMetaFile.h"
#include "library/StyleRecord.h"
#include "objects/Bezier.h"
#include "objects/DrawObject.h"
#include "objects/Group.h"
#include "objects/KeyFR.h"
#include "objects/MultiGradient.h"
#include "objects/Polynome.h"
#include "objects/SurfaceLight.h"
#include "platform/desktop/ClipboardFormats.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/Profile.h"
#include "platform/imaging/ImagingKit.h"
#include "raster/DIBSection.h"
#include "raster/GifCodec.h"
#include "raster/ISImageEx.h"
#include "raster/RasterServices.h"
#include "tests/common/NameTableFont.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fuzz::Bytes;

// The folder named on the command line, set by main before a writer runs. Put files the seeds
// under it, and writers that need a real file on disk keep their scratch files in it too.
fs::path g_top;

// Writes one seed to g_top/target/name, making the folder at need and replacing a file of the same
// name. A prefix from 0 up becomes one byte ahead of the bytes, which several targets read to
// choose a reader; the default -1 adds none. A stream found bad after the writes ends the whole
// run with status 1.
void Put(const std::string& target, const std::string& name, const Bytes& bytes, int prefix = -1)
{
    const fs::path folder = g_top / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    // 0 is a real prefix, so only negative values mean none: prefix 0 and no prefix give files one
    // byte apart in length.
    if (prefix >= 0) out.put(char(prefix));
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s/%s\n", target.c_str(), name.c_str());
        std::exit(1);
    }
}

// Reads a whole file into memory. A file that cannot be opened gives an empty result, not an
// error, so callers check the writing step instead.
Bytes FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs one of the kit's writers against a destination in memory and returns what it wrote. The
// callback gets the open destination and must not close it; that happens here, once the bytes are
// copied.
Bytes KitWritten(const std::function<void(HISDEST)>& write)
{
    HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
    write(dest);
    UINT length = 0;
    const BYTE* data = _is6_GetMemoryDestData(dest, &length);
    // The copy is taken while the destination is still open, since data points at memory obtained
    // from it. A null pointer gives an empty seed, whatever length says.
    Bytes bytes(data, data + (data ? length : 0));
    _is6_CloseDest(dest);
    return bytes;
}

// The size shared by the pictures built from Pattern. With 12 pixels a row, the packed rows are
// 12, 36 or 48 bytes at 1, 3 or 4 bytes a pixel, so they are multiples of four without padding.
constexpr UINT kW = 12, kH = 8;

// A small picture with edges and a gradient, at 1, 3 or 4 bytes a pixel.
Bytes Pattern(UINT bytesPerPixel)
{
    // Rows are packed with no padding, so callers pass kW times the bytes per pixel as the row
    // size. At 3 bytes a pixel the buffer is 12 x 8 x 3 = 288 bytes.
    Bytes p(size_t(kW) * kH * bytesPerPixel);
    // The sum wraps at 256, and flipping bit 0x40 from x = 6 on makes a vertical edge. In row 0,
    // channel 0, x = 5 gives 105, while x = 6 gives 126 with the bit flipped, which is 62.
    for (UINT y = 0; y < kH; ++y)
        for (UINT x = 0; x < kW; ++x)
            for (UINT c = 0; c < bytesPerPixel; ++c)
                p[(size_t(y) * kW + x) * bytesPerPixel + c] = BYTE((x * 21 + y * 30 + c * 80) ^ (x > 5 ? 0x40 : 0));
    return p;
}

// Sends the same pattern through each of the kit's writers, as colour, colour with a fourth
// channel, grey or palette indices, whichever the format is given here. Each call's row size and
// bit depth must agree with the buffer passed to it.
void KitPictures()
{
    const Bytes rgb = Pattern(3), rgba = Pattern(4), grey = Pattern(1);
    Bytes indices(grey);
    // Keeps the low four bits, so each index is 0 to 15 and falls inside the palette of 16 entries
    // below.
    for (BYTE& b : indices) b &= 15;
    RGBQUAD palette[16] = {};
    // RGBQUAD holds blue, green, red and a reserved byte in that order. The steps stay within a
    // byte: the last entry, i = 15, is blue 240, green 15, red 120.
    for (int i = 0; i < 16; ++i) palette[i] = RGBQUAD{BYTE(i * 16), BYTE(255 - i * 16), BYTE(i * 8), 0};
    const std::string kit = "KitReadersFuzz";
    Put(kit, "jpeg", KitWritten([&](HISDEST d) { _is6_WriteJPG(d, rgb.data(), kW, kH, 24, kW * 3, 80, nullptr, FALSE); }));
    Put(kit, "jpeg-progressive-grey",
        KitWritten([&](HISDEST d) { _is6_WriteJPG(d, grey.data(), kW, kH, 8, kW, 80, nullptr, TRUE); }));
    // Corpora are separate folders, so this target gets its own copies of the two JPEG pictures
    // instead of sharing those of the kit's readers.
    Put("JpegPageHeaderFuzz", "jpeg", KitWritten([&](HISDEST d) { _is6_WriteJPG(d, rgb.data(), kW, kH, 24, kW * 3, 80, nullptr, FALSE); }));
    Put("JpegPageHeaderFuzz", "jpeg-progressive-grey",
        KitWritten([&](HISDEST d) { _is6_WriteJPG(d, grey.data(), kW, kH, 8, kW, 80, nullptr, TRUE); }));
    Put(kit, "bmp", KitWritten([&](HISDEST d) { _is6_WriteBMP(d, rgb.data(), kW, kH, 24, kW * 3, 0, nullptr, nullptr, 0); }));
    Put(kit, "bmp-rle", KitWritten([&](HISDEST d) {
            _is6_WriteBMP(d, indices.data(), kW, kH, 8, kW, 16, palette, nullptr, IS6_BMP_RLE);
        }));
    Put(kit, "pcx", KitWritten([&](HISDEST d) { _is6_WritePCX(d, rgb.data(), kW, kH, 24, kW * 3, nullptr, nullptr, 0); }));
    // Kept in a variable because two targets start from the same PNG bytes.
    const Bytes pngRgba = KitWritten([&](HISDEST d) {
        _is6_WritePNG(d, rgba.data(), kW, kH, kW * 4, 8, 0, nullptr, IS6_PNG_RGBA, 0.0, nullptr, 0);
    });
    Put(kit, "png-rgba", pngRgba);
    // The desktop portal's screenshots are PNG files.
    Put("PortalPictureFuzz", "png-rgba", pngRgba);
    Put(kit, "png-palette", KitWritten([&](HISDEST d) {
            _is6_WritePNG(d, indices.data(), kW, kH, kW, 8, 16, palette, IS6_PNG_PALETTE, 0.0, nullptr, 0);
        }));
    Put(kit, "tiff", KitWritten([&](HISDEST d) { _is6_WriteTIFF(d, rgb.data(), kW, kH, 24, kW * 3, nullptr, 0, nullptr, 0); }));
    Put(kit, "tga", KitWritten([&](HISDEST d) { _is6_WriteTGA(d, rgba.data(), kW, kH, 32, kW * 4, nullptr, nullptr, 0); }));
    Put(kit, "psd", KitWritten([&](HISDEST d) { _is6_WritePSD(d, rgb.data(), kW, kH, 24, kW * 3, nullptr, 0); }));
    Put(kit, "wbmp", KitWritten([&](HISDEST d) { _is6_WriteWBMP(d, grey.data(), kW, kH, kW, 0); }));
    Put(kit, "gif", KitWritten([&](HISDEST d) { _is6_WriteGIF(d, indices.data(), kW, kH, kW, 16, 3, 4, palette, 0); }));
    // The WMF and EMF seeds come from one writer with the same picture; only the argument after
    // the row size differs, 0 for WMF and 1 for EMF.
    Put(kit, "wmf", KitWritten([&](HISDEST d) { _is6_WriteRGBToMetafile(d, rgb.data(), kW, kH, kW * 3, 0, 0); }));
    Put(kit, "emf", KitWritten([&](HISDEST d) { _is6_WriteRGBToMetafile(d, rgb.data(), kW, kH, kW * 3, 1, 0); }));
}

// This GIF writer takes a path, not a memory destination, so each picture goes through one scratch
// file that the second turn overwrites and the end removes. The colour tables have 256 entries, so
// the grey pattern serves as indices without masking.
void OwnGif()
{
    int red[256] = {}, green[256] = {}, blue[256] = {};
    for (int i = 0; i < 256; ++i) red[i] = i, green[i] = 255 - i, blue[i] = i / 2;
    const fs::path path = g_top / "written.gif";
    const Bytes indices = Pattern(1);
    // The value is the transparent index: -1 means none and gives the "gif87a" seed, 7 gives the
    // "gif89a-transparent" one. The decode state is made anew on each turn.
    for (int transparent : {-1, 7}) {
        GifDecodeState state;
        if (!WriteGif(&state, indices.data(), path.c_str(), kW, kH, 0, transparent, red, green, blue)) std::exit(1);
        Put("GifReaderFuzz", transparent < 0 ? "gif87a" : "gif89a-transparent", FileBytes(path));
    }
    fs::remove(path);
}

// Image store services that answer yes to compression. ImageRecords installs them for one store,
// so that the same picture is also written in its compressed form.
class Compressing : public IImageStoreServices {
public:
    bool CompressImages() const override { return true; }
};

// Stores one picture in the forms the image classes write. For ImageFormsFuzz the first byte names
// the form: 0 JPEG, 1 grey JPEG, 2 PNG, with or without a fourth channel.
void ImageRecords()
{
    CDIBSection dib;
    dib.CreateFromRGBA(Pattern(4).data(), kW, kH);
    Put("DIBSectionRecordFuzz", "raw", fuzz::StoreWith([&](CArchive& ar) { dib.Serialize(ar); }));
    static const Compressing compressing;
    // The services hold the address of the object, which is why it is static. The previous
    // services are kept so that they can be put back after the one compressed store.
    const RasterServices before = SetRasterServices({&compressing, nullptr, nullptr});
    Put("DIBSectionRecordFuzz", "compressed", fuzz::StoreWith([&](CArchive& ar) { dib.Serialize(ar); }));
    // Without this, records stored by the later writers would also go through the compressing
    // services.
    SetRasterServices(before);

    CISImageEx rgb, rgba;
    rgb.FromRGBBuffer(Pattern(3).data(), kW, kH);
    rgba.Create(kW, kH, 32);
    const Bytes pixels = Pattern(4);
    // Copies 12 x 8 x 4 = 384 bytes straight into the image, so the image must already have been
    // created at this size and at 32 bits.
    std::copy(pixels.begin(), pixels.end(), rgba.GetBits());
    // Kept in a variable because the engine's image record target gets the same bytes, there
    // without the leading form byte.
    const Bytes jpeg = fuzz::StoreWith([&](CArchive& ar) { rgb.SerializeAsJpeg(ar); });
    Put("ImageFormsFuzz", "jpeg", jpeg, 0);
    Put("ImageFormsFuzz", "grey-jpeg", fuzz::StoreWith([&](CArchive& ar) { rgb.SerializeAsGreyJpeg(ar); }), 1);
    // The colour picture is loaded again so that the PNG seed does not depend on what storing the
    // grey JPEG left in the object.
    rgb.FromRGBBuffer(Pattern(3).data(), kW, kH);
    Put("ImageFormsFuzz", "png", fuzz::StoreWith([&](CArchive& ar) { rgb.SerializeAsPng(ar); }), 2);
    Put("ImageFormsFuzz", "png-rgba", fuzz::StoreWith([&](CArchive& ar) { rgba.SerializeAsPng(ar); }), 2);
    // The engine's image record has the layout of the program's JPEG form.
    Put("EngineImageRecordFuzz", "jpeg", jpeg);
}

// Stores closed and opened outlines of both path classes. Each object is reused for its second
// seed, and a seed holds the state at the moment of its Put, so the order of edits and stores
// decides what each file contains.
void Paths()
{
    CBezier bezier;
    bezier.MakeEllipse();
    Put("BezierRecordFuzz", "ellipse", fuzz::StoreWith([&](CArchive& ar) { bezier.Serialize(ar); }));
    bezier.MakeStar(5, 40);
    bezier.OpenPath();
    Put("BezierRecordFuzz", "open-star", fuzz::StoreWith([&](CArchive& ar) { bezier.Serialize(ar); }));

    CPolynome path;
    // The first part runs from a start node over a line and curve nodes to a closing curve node.
    // After the NODE_PART entry, the second part is a single line that closes at once.
    path.AddNode(100, 100, NODE_START);
    path.AddNode(900, 100, NODE_LINE);
    path.AddNode(900, 400, NODE_CURVE);
    path.AddNode(600, 900, NODE_CURVE);
    path.AddNode(100, 900, NODE_CURVE_CLOSE);
    path.AddNode(0, 0, NODE_PART + 2);
    path.AddNode(300, 300, NODE_START);
    path.AddNode(700, 700, NODE_LINE_CLOSE);
    Put("PolynomeRecordFuzz", "two-parts", fuzz::StoreWith([&](CArchive& ar) { path.Serialize(ar); }));
    // Changes the same two-part path after its first store: this seed adds a moved envelope point
    // and the open state to the nodes already there.
    path.MoveEnvelopePoint(1, 20, -30, 100, 100);
    path.SetOpen();
    Put("PolynomeRecordFuzz", "open-enveloped", fuzz::StoreWith([&](CArchive& ar) { path.Serialize(ar); }));
}

// Style and library object items as the view's commands write them: a
// Bevel style from a red rectangle, the "AB" sample of a text style, and an
// object item of two objects (read by the library-file reader, first byte 4).
void LibraryItems()
{
    // The style and object writers take a path, so the items are written to this scratch folder,
    // read back as seeds, and the folder is removed at the end.
    const fs::path scratch = g_top / ".library-items";
    fs::create_directories(scratch);
    CDrawObject red;
    red.MakeRectangle(RECT{10, 10, 90, 60});
    red.FillColor = RGB(255, 0, 0);
    red.BevelType = SMOOTH;
    CDrawObject text;
    text.Type = OBJ_POLYNOME;
    text.SubType = OBJ_POLYNOME_TEXT;
    text.Text = u"Note";
    const struct {
        const char* name;
        const CDrawObject* current;
        int tab;
    } styles[] = {{"style-bevel", &red, kStyleTabBevel}, {"style-text", &text, kStyleTabStyle},
                  {"style-transp", &red, kStyleTabTransp}};
    // MakeStyleObject builds each style from the current object for the given tab. The red
    // rectangle serves two tabs, so those seeds differ by the tab alone. A style that cannot be
    // written ends the run.
    for (const auto& item : styles) {
        CDrawObject style;
        MakeStyleObject(style, *item.current, item.tab);
        const fs::path path = scratch / (std::string(item.name) + ".sty");
        if (!WriteStyleFile(CString::FromUtf8(path.string()), style)) std::exit(1);
        Put("ObjectRecordFuzz", item.name, FileBytes(path));
    }
    CDrawObject second;
    second.MakeCircle(RECT{0, 0, 65, 65});
    const fs::path objects = scratch / "two.obj";
    // The writer gets the addresses of two local objects, which must stay alive until it returns.
    if (!WriteLibraryObjectFile(CString::FromUtf8(objects.string()), {&red, &second})) std::exit(1);
    Put("ClipboardRecordFuzz", "library-item", FileBytes(objects), 4);
    // With an error code, a folder that cannot be removed does not throw, so a leftover scratch
    // folder does not stop the seeds that follow.
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

// Builds small documents and objects in memory and stores them through the serializers the targets
// read with. The inner blocks keep their documents short-lived, so nothing passes from one seed to
// the next through them.
void ObjectRecords()
{
    CDrawObject object;
    Put("ObjectRecordFuzz", "default", fuzz::StoreWith([&](CArchive& ar) { object.SerializeObject(ar, 0); }));
    LibraryItems();

    CGroup group;
    group.Members.Add(u"Star 1");
    group.Members.Add(u"Text 2");
    Put("GroupRecordFuzz", "two-members", fuzz::StoreWith([&](CArchive& ar) { group.Serialize(ar); }));

    // A scene: two objects in a group, one of them on a track, and a painterly style.
    {
        CVistrelDoc doc;
        for (const char16_t* id : {u"Scene0000001", u"Scene0000002"}) {
            doc.Objects.push_back(std::make_unique<CDrawObject>());
            doc.Objects.back()->ObjectId = id;
            doc.Objects.back()->Box.Set(10, 10, 30, 20, 0);
        }
        // back() is the second object here, so only that one is tied to track 3. The next line
        // adds a track with the same number, so the reference has something to point to.
        doc.Objects.back()->TimelineTrackId = 3;
        doc.Timeline.AddTrack(3, u"Track");
        // The group is made from pointers to objects the document owns, so both must already be in
        // its list.
        doc.GroupSelection({doc.Objects[0].get(), doc.Objects[1].get()});
        doc.DefaultPaintStyle.DefaultPaintMode = 1;
        Put("SceneStateFuzz", "grouped", fuzz::StoreWith([&](CArchive& ar) { doc.SerializeSceneState(ar); }));
    }

    // A package's embedded drawing: two objects, a guide, the colour and both flags.
    {
        // Two documents play the two sides of a package: parent holds the package object, editor
        // the drawing inside it. The block to store is not written directly; it appears in the
        // package object when the editor updates its parent.
        CVistrelDoc parent, editor;
        parent.Objects.push_back(std::make_unique<CDrawObject>());
        parent.Objects.back()->ObjectId = u"Package00001";
        for (int i = 0; i < 2; ++i) {
            editor.Objects.push_back(std::make_unique<CDrawObject>());
            editor.Objects.back()->Box.Set(10 + 30 * i, 10, 20, 20, 0);
        }
        editor.VerticalGuides.Add(15);
        editor.PackageFixedSize = 1;
        editor.PackageOpaque = 1;
        // The editor finds its package by two keys, the parent document's registry id and the
        // object's id. The second must be the same text as the ObjectId set above, or the update
        // has no such object to fill.
        editor.ParentDocumentId = parent.GetRegistryId();
        editor.ParentObjectId = u"Package00001";
        editor.UpdateParentPackage();
        const CDrawObject& package = *parent.Objects.back();
        Put("PackageBlockFuzz", "two-objects",
            Bytes(package.PackageData.get(), package.PackageData.get() + package.PackageDataSize));
    }

    // The object transfer record of two objects, a linked clone among them,
    // for each reader (first byte 0-4) and as capture mode's paste (5).
    {
        // One record is built and then written several times, since the target reads the same
        // bytes in different ways by the first byte. Elsewhere in this file, 6 to 8 and 10 mark
        // pictures for the same target, and the library item uses 4.
        CVistrelDoc doc;
        for (int i = 0; i < 2; ++i) {
            doc.Objects.push_back(std::make_unique<CDrawObject>());
            doc.Objects.back()->Box.Set(10 + 30 * i, 10, 20, 20, 0);
        }
        // CloneOfNumber gives access to the number itself, so this assignment marks the second
        // object as a linked clone.
        CloneOfNumber(*doc.Objects.back()) = 42;
        const Bytes record = fuzz::StoreWith([&](CArchive& ar) {
            WriteTransferRecord(ar, {doc.Objects[0].get(), doc.Objects[1].get()});
        });
        // Six files of equal content follow, differing only in the first byte, 0 to 5, and the
        // name.
        for (int reader = 0; reader <= 5; ++reader)
            Put("ClipboardRecordFuzz", "two-objects-" + std::to_string(reader), record, reader);
        // The pastes into temporary objects read the same record.
        Put("ClipboardRecordFuzz", "two-objects-temporary", record, 9);
    }

    CMultiGradient gradient;
    gradient.stops.push_back({0.1, 0.2, 255, 0, 0});
    gradient.stops.push_back({0.9, 0.7, 0, 0, 255});
    Put("AppearanceRecordsFuzz", "gradient", fuzz::StoreWith([&](CArchive& ar) { gradient.Serialize(ar); }));
    CSurfaceLight lights;
    // Resizing makes two lights with their default values, enough for the record to hold a list
    // longer than one.
    lights.lights.resize(2);
    Put("AppearanceRecordsFuzz", "lights", fuzz::StoreWith([&](CArchive& ar) { lights.Serialize(ar); }));

    // The first byte picks the record: 0 scene list, 1 keyframe, 3 timeline.
    CSceneList scenes;
    scenes.AddScene();
    Put("AnimationRecordsFuzz", "scenes", fuzz::StoreWith([&](CArchive& ar) { scenes.Serialize(ar); }), 0);
    CKeyFR key;
    key.x = 10, key.y = 20, key.width = 300;
    Put("AnimationRecordsFuzz", "keyframe", fuzz::StoreWith([&](CArchive& ar) { key.Serialize(ar); }), 1);
    CAnimTimeline timeline;
    // Both keyframes are made from the same key and belong to the same track, 7. Only the
    // position, 0 then 24, and x, 10 then 200, change between the calls, which gives the track a
    // movement to store.
    timeline.AddKeyframe(0, 7, u"Star 1", key, 1, 0);
    key.x = 200;
    timeline.AddKeyframe(24, 7, u"Star 1", key, 1, 0);
    Put("AnimationRecordsFuzz", "timeline", fuzz::StoreWith([&](CArchive& ar) { timeline.Serialize(ar); }), 3);
}

// Photo-filter presets as the dialog writes them: none, and two with a name
// outside the basic plane.
void FilterPresets()
{
    Put("FilterPresetsFuzz", "empty", fuzz::StoreWith([&](CArchive& ar) { WriteFilterPresets(ar, {}); }));
    FilterPreset warm;
    warm.name = u"Warm";
    warm.filters.contrastOn = 1;
    warm.filters.contrastAmount = -40;
    warm.filters.gammaOn = 1;
    warm.filters.gamma = 2.0;
    warm.levelsOn = 1;
    warm.inputDark = 12;
    // Starts as a full copy of the first preset, so the two differ in name and gamma only, 2.0
    // against 0.5.
    FilterPreset other = warm;
    // In UTF-16 this name has four units for three characters: the euro sign and the space take
    // one each, the last character a surrogate pair. A reader that counts characters instead of
    // units would lose its place here.
    other.name = u"\u20AC \U0001F600";
    other.filters.gamma = 0.5;
    Put("FilterPresetsFuzz", "two", fuzz::StoreWith([&](CArchive& ar) { WriteFilterPresets(ar, {warm, other}); }));
}

// Frame size presets as the size dialog writes them: none, and one of each
// Mega Render mode, one named outside the basic plane.
void UserSizes()
{
    // The empty list has to be stored before the first Add, because the same object is filled for
    // the second seed.
    UserSizePresets presets;
    Put("UserSizesFuzz", "empty", fuzz::StoreWith([&](CArchive& ar) { presets.Serialize(ar); }));
    // Each row is width, height and Mega Render mode. The description and the size string are both
    // derived from the same row, so they agree. The names below are matched by index, so both
    // arrays need as many entries as the loop takes.
    const int sizes[][3] = {{640, 480, 0}, {1280, 720, 1}, {320, 200, 2}};
    const char16_t* names[] = {u"My preset", u"HD \u20AC", u"\U0001F600 small"};
    for (int i = 0; i < 3; ++i)
        presets.Add(names[i], SizePresetDescription(sizes[i][0], sizes[i][1], sizes[i][2]),
                    SizePresetString(sizes[i][0], sizes[i][1], sizes[i][2]));
    Put("UserSizesFuzz", "three", fuzz::StoreWith([&](CArchive& ar) { presets.Serialize(ar); }));
}

// After-capture presets as the pane writes them (version 14): none, and two.
void CapturePresets()
{
    Put("CapturePresetsFuzz", "empty", fuzz::StoreWith([&](CArchive& ar) { WriteCapturePresets(ar, {}); }));
    CapturePreset mine;
    mine.name = u"Mine";
    mine.border = 1;
    mine.shadow = 1;
    mine.b = {1, 0, 50, 320, 200, 0};
    // The copy takes over the border and shadow settings, so the second preset has those as well
    // as the gamma and feather set below.
    CapturePreset other = mine;
    other.name = u"\u20AC \U0001F600";
    other.filters.gamma = 2.0;
    other.feather = 1;
    Put("CapturePresetsFuzz", "two", fuzz::StoreWith([&](CArchive& ar) { WriteCapturePresets(ar, {mine, other}); }));
}

// The saved-captures list as the application writes it: a few paths, one
// with characters outside the basic plane, and an empty list.
void SavedCapturesList()
{
    // Works on the one application object, so the documents folder, the profile and the list are
    // borrowed: they are pointed at a scratch folder under g_top and reset before the function
    // returns.
    CVistrelApp* app = GetVistrelApp();
    const fs::path documents = g_top / "saved-list-documents";
    CUserDiffData::SetDocumentsFolderOverride(CString::FromUtf8(documents.string()));
    CProfile settings(CString::FromUtf8((documents / "settings.conf").string()));
    app->SetProfile(&settings);
    app->m_RecentCaptures.RemoveAll();
    // LoadSaveCapturesList writes the list when given FALSE and reads it when given TRUE. If the
    // write is refused, the seed is left empty and the run goes on.
    Put("SavedCapturesListFuzz", "empty", app->LoadSaveCapturesList(FALSE) ? FileBytes(CVistrelApp::SavedCapturesListPath().ToUtf8()) : Bytes());
    for (const char16_t* item : {u"/home/someone/Documents/Vistrel5/droptemp/ddimage3.png", u"/tmp/snap 1.bmp",
                                 u"/home/someone/\u20AC \U0001F600.jpg"})
        app->m_RecentCaptures.AddTail(CString(item));
    Put("SavedCapturesListFuzz", "three", app->LoadSaveCapturesList(FALSE) ? FileBytes(CVistrelApp::SavedCapturesListPath().ToUtf8()) : Bytes());
    app->m_RecentCaptures.RemoveAll();
    // The application holds a pointer to the local settings object, so it must let go of it before
    // this function ends.
    app->SetProfile(nullptr);
    CUserDiffData::SetDocumentsFolderOverride(CString());
    fs::remove_all(documents);
}

// Stores values that are hard to keep in a text of keys and values: a negative number, a string
// with an equals sign, a semicolon, a backslash and a line break, raw bytes with a zero, and a
// section name with brackets and outer spaces.
void Profile()
{
    const fs::path path = g_top / "settings.conf";
    {
        CProfile profile(CString::FromUtf8(path.string()));
        profile.WriteProfileInt(u"Settings", u"Width", -640);
        profile.WriteProfileString(u"Settings", u"File1", u"/home/someone/Pictures/a b=c;\\d\n.png");
        const BYTE blob[] = {0, 1, 0x7F, 0xFF};
        profile.WriteProfileBinary(u"Recent File List", u"b", blob, sizeof blob);
        profile.WriteProfileString(u" [x y] ", u"=", u"\u20AC \U0001F600");
    }
    // The file is read after the block above has closed the profile, so whatever its destructor
    // still writes is in the seed.
    Put("ProfileReaderFuzz", "written", FileBytes(path));
    fs::remove(path);
}

// Makes one picture into the clipboard's forms, then a file list and a frame file. For
// ClipboardReadersFuzz the first byte picks the reader: 0 for both bitmap forms, 1 for dropped
// files, 2 for a URI list.
void ClipboardAndFrames()
{
    vsclip::Pixels pixels;
    pixels.width = int(kW), pixels.height = int(kH);
    const Bytes rgba = Pattern(4);
    pixels.words.resize(size_t(kW) * kH);
    // Copies 384 bytes into the 96 words sized above, so a word must hold one four-byte pixel.
    std::memcpy(pixels.words.data(), rgba.data(), rgba.size());
    Put("ClipboardReadersFuzz", "dib", vsclip::WriteDib(pixels, false), 0);
    Put("ClipboardReadersFuzz", "dibv5", vsclip::WriteDib(pixels, true), 0);
    // Pictures pasted into capture mode: CF_DIB (6), CF_DIBV5 (7), "PNG" bytes (8).
    const Bytes rgb = Pattern(3);
    HGLOBAL dib = _is6_RGBToDIB(rgb.data(), kW, kH, kW * 3, 0);
    const BYTE* dibBytes = static_cast<const BYTE*>(GlobalLock(dib));
    // The bytes are copied out of the locked block before it is freed; the length is the size of
    // the memory block itself.
    Put("ClipboardRecordFuzz", "dib", Bytes(dibBytes, dibBytes + GlobalSize(dib)), 6);
    GlobalFree(dib);
    Put("ClipboardRecordFuzz", "dibv5", vsclip::WriteDib(pixels, true), 7);
    Put("ClipboardRecordFuzz", "dib-inside", vsclip::WriteDib(pixels, false), 10);
    Put("ClipboardRecordFuzz", "png", KitWritten([&](HISDEST dest) {
            _is6_WritePNG(dest, rgba.data(), kW, kH, kW * 4, 8, 0, nullptr, IS6_PNG_RGBA, 0.0, nullptr, 0);
        }), 8);
    Put("ClipboardDibFuzz", "dib", vsclip::WriteDib(pixels, false));
    Put("ClipboardDibFuzz", "dibv5", vsclip::WriteDib(pixels, true));
    // The space and the accented letters must be escaped in a URI, so the URI list exercises
    // decoding, while the dropped-files form holds the same names as plain text.
    const std::vector<CString> paths = {u"/tmp/a picture.png", u"/home/someone/\u00E9t\u00E9.jpg"};
    Put("ClipboardReadersFuzz", "dropfiles", vsclip::WriteDropFiles(paths), 1);
    const std::string uris = vsclip::WriteUriList(paths);
    Put("ClipboardReadersFuzz", "uri-list", Bytes(uris.begin(), uris.end()), 2);

    const fs::path file = g_top / "frames.fbf";
    {
        CBlockStorage storage;
        if (!storage.Create(CString::FromUtf8(file.string()))) std::exit(1);
        CISImageEx picture;
        picture.FromRGBBuffer(Pattern(3).data(), kW, kH);
        // The same picture is stored once as JPEG and once as PNG. Frame 2 then refers back to
        // frame 0, which is why that frame is added first.
        AddPictureFrame(storage, 0, FBF_KIND_JPEG, picture);
        AddPictureFrame(storage, 1, FBF_KIND_PNG, picture);
        AddReferenceFrame(storage, 2, 0);
        // The storage is closed before the file is read back and removed, so the seed is the
        // finished file.
        storage.Close();
    }
    Put("FrameFileFuzz", "three-frames", FileBytes(file));
    fs::remove(file);
}

// Project files: a new document with its preview, and a drawing with
// objects, a group, guidelines, notes, a texture, a timeline and scenes,
// its images compressed.
void ProjectFiles()
{
    // The application's preview and compression flags and its texture bank take part in storing a
    // document. They are changed between the stores here, so a Put moved up or down would write a
    // different file.
    CVistrelApp* app = GetVistrelApp();
    CVistrelDoc empty;
    empty.CanvasSize = CSize(64, 48);
    Put("ProjectFileFuzz", "new-document", fuzz::StoreWith([&](CArchive& ar) { empty.Serialize(ar); }));

    CVistrelDoc doc;
    doc.CanvasSize = CSize(120, 90);
    auto shape = std::make_unique<CDrawObject>();
    shape->Type = OBJ_BEZIER;
    shape->Bezier.MakeEllipse();
    shape->Box.Set(4, 4, 30, 20, 0);
    // The same number is used for the keyframe added to the timeline below, which ties the ellipse
    // to its track.
    shape->TimelineTrackId = 2;
    auto bitmap = std::make_unique<CDrawObject>();
    bitmap->Type = OBJ_BITMAPC;
    bitmap->Bitmap.CreateFromRGBA(Pattern(4).data(), kW, kH);
    bitmap->BitmapWidth = kW, bitmap->BitmapHeight = kH;
    bitmap->Box.Set(40, 10, kW, kH, 0);
    auto group = std::make_unique<CGroup>();
    // The ids must be read before the objects move into the document, because a moved unique_ptr
    // is null. For the same reason the groups are refreshed only after both lists are filled.
    group->Members.Add(shape->ObjectId);
    group->Members.Add(bitmap->ObjectId);
    doc.Objects.push_back(std::move(shape));
    doc.Objects.push_back(std::move(bitmap));
    doc.Groups.push_back(std::move(group));
    doc.RefreshGroups();
    doc.VerticalGuides.Add(30);
    doc.HorizontalGuides.Add(40);
    doc.Notes[0] = u"author";
    doc.RenderList1.Add(u"frame");
    CKeyFR key;
    doc.Timeline.AddKeyframe(0, 2, u"Ellipse", key, 0, 0);
    doc.Scenes.AddScene();
    // The texture goes into the application's bank, not into the document; the flag on the next
    // line asks for it to be stored with the project.
    app->m_TextureBank.AddPastedTexture(Pattern(4).data(), kW, kH);
    doc.SaveTexturesInProject = 1;
    app->m_bProjectPreview = 0;
    app->m_bCompressImages = 1;
    Put("ProjectFileFuzz", "drawing", fuzz::StoreWith([&](CArchive& ar) { doc.Serialize(ar); }));
    // The open target reads whole project files too, so it gets the same drawing, stored once more
    // for its own folder.
    Put("ProjectOpenFuzz", "drawing", fuzz::StoreWith([&](CArchive& ar) { doc.Serialize(ar); }));
    // A canvas out of range: the open brings it back.
    empty.CanvasSize = CSize(0, 5000);
    Put("ProjectOpenFuzz", "canvas-out-of-range", fuzz::StoreWith([&](CArchive& ar) { empty.Serialize(ar); }));
    // Sets the flags to fixed values, not to those found on entry, and empties the bank, so the
    // documents stored afterwards do not carry this texture.
    app->m_bCompressImages = 0;
    app->m_bProjectPreview = 1;
    app->m_TextureBank.RemoveAll();
}

// The curve editor's curve file, and the heads of project files with and
// without the thumbnail that the file preview shows.
void ControlFiles()
{
    CBlackProfile curve;
    curve.ResetCurve(TRUE);
    curve.AddPoint(0.4, 0.8);
    // The new point is added after those made by ResetCurve, so the list is put in order before it
    // is stored.
    curve.SortPoints();
    Put("CurveFileFuzz", "offset-curve", fuzz::StoreWith([&](CArchive& ar) { curve.Serialize(ar); }));
    CVistrelApp* app = GetVistrelApp();
    CVistrelDoc doc;
    doc.CanvasSize = CSize(64, 48);
    // One unchanged document is stored twice. Only the application's flag differs, so the two
    // seeds show the file with and without its thumbnail.
    for (int preview : {1, 0}) {
        app->m_bProjectPreview = preview;
        Put("PnvPreviewFuzz", preview ? "with-preview" : "without-preview",
            fuzz::StoreWith([&](CArchive& ar) { doc.Serialize(ar); }));
    }
    app->m_bProjectPreview = 1;
}

// A metafile of every record kind the vector import reads, and the
// metafile holder's record around a small enhanced metafile.
void ImportSeeds()
{
    // The metafile is built word by word, because the kit's own writer only makes one that carries
    // a picture. The drawing records follow the objects they use.
    Bytes wmf;
    // Appends each word low byte first, so the text word 0x6261 becomes the bytes "ab".
    auto words = [&](std::initializer_list<uint16_t> list) {
        for (uint16_t w : list) wmf.push_back(BYTE(w)), wmf.push_back(BYTE(w >> 8));
    };
    // A record's length counts words and includes its own three leading words, two for the length
    // and one for the function. The rectangle below has four parameters, so its length is 7.
    auto record = [&](uint16_t function, std::initializer_list<uint16_t> params) {
        words({uint16_t(3 + params.size()), 0, function});
        words(params);
    };
    // The nine-word file header. It announces three objects, the pen, brush and font made below,
    // which are later selected by their numbers 0, 1 and 2 in the order they were made. The fields
    // for the file's total size and largest record stay zero.
    words({1, 9, 0x0300, 0, 0, 3, 0, 0, 0});
    record(0x020C, {400, 400});                     // window extent
    record(0x020B, {0, 0});                         // window origin
    record(0x02FA, {0, 2, 0, 0x00FF, 0});           // pen
    record(0x02FC, {2, 0x8000, 0x0040, 4});         // hatched brush
    record(0x02FB, {20, 0, 0, 0, 700, 0, 0, 0, 0, 0x7261, 0x6c69, 0});  // font "Aril"
    record(0x012D, {0});
    record(0x012D, {1});
    record(0x012D, {2});
    // The parameters of these shapes run backwards: bottom, right, top, left. This rectangle
    // therefore spans from 20, 10 to 90, 60.
    record(0x041B, {60, 90, 10, 20});               // rectangle
    record(0x0418, {120, 180, 70, 100});            // ellipse
    record(0x061C, {5, 5, 200, 200, 150, 150});     // rounded rectangle
    record(0x0214, {10, 10});
    record(0x0213, {50, 90});
    // Point lists, unlike the shapes above, are stored as x then y after a count, here 10,10 then
    // 40,60 then 80,20.
    record(0x0325, {3, 10, 10, 40, 60, 80, 20});    // polyline
    record(0x0324, {3, 100, 100, 140, 160, 180, 120});
    // Two polygons of three points each: the counts come first, then the six points in one run, so
    // a reader must add up the counts to know how many follow.
    record(0x0538, {2, 3, 3, 0, 0, 9, 0, 0, 9, 20, 20, 29, 20, 20, 29});
    record(0x0209, {0x00FF, 0});
    record(0x012E, {24});
    // The count is in bytes, and the text is padded to a whole word: three letters take two words,
    // then the position follows as y, x.
    record(0x0521, {3, 0x6261, 0x0063, 30, 40});    // "abc"
    // Here the position comes first, y then x, followed by the length 2, the options, a rectangle
    // of four words because the options ask for clipping, and last the text "hi".
    record(0x0A32, {60, 40, 2, 4, 0, 0, 100, 100, 0x6968});
    record(0x01F0, {1});
    record(0x0102, {1});
    record(0, {});
    Put("WmfImportFuzz", "all-records", wmf);

    Bytes emf;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) emf.push_back(BYTE(v >> (8 * i)));
    };
    // A header of 22 values, 88 bytes, followed by an end record of 5 values, 20 bytes. Together
    // they make the 108 bytes and the 2 records that the header declares, so a value added here
    // must also change those fields.
    for (uint32_t v : {1u, 88u, 0u, 0u, 19u, 9u, 0u, 0u, 508u, 254u, 0x464D4520u, 0x10000u, 108u, 2u, 1u, 0u, 0u,
                       0u, 1000u, 1000u, 254u, 254u, 14u, 20u, 0u, 16u, 20u})
        put32(v);
    CMMetaFile holder;
    holder.m_block[3] = 7;
    holder.SetMetafileBytes(emf.data(), emf.size());
    Put("MetaFileHolderFuzz", "small-emf", fuzz::StoreWith([&](CArchive& ar) { holder.Serialize(ar); }));
}

// The export's BMP reader: run-length files at 4 and 8 bits, a palette file
// and true colour; and an e-JPG carrying a small drawing.
void ExportReaders()
{
    const Bytes rgb = Pattern(3), grey = Pattern(1);
    Bytes indices(grey);
    for (BYTE& b : indices) b &= 15;
    RGBQUAD palette[16] = {};
    for (int i = 0; i < 16; ++i) palette[i] = RGBQUAD{BYTE(i * 16), BYTE(255 - i * 16), BYTE(i * 8), 0};
    const std::string bmp = "BmpReaderFuzz";
    Put(bmp, "rle8", KitWritten([&](HISDEST d) {
            _is6_WriteBMP(d, indices.data(), kW, kH, 8, kW, 16, palette, nullptr, IS6_BMP_RLE);
        }));
    Put(bmp, "palette8", KitWritten([&](HISDEST d) { _is6_WriteBMP(d, indices.data(), kW, kH, 8, kW, 16, palette, nullptr, 0); }));
    Put(bmp, "rgb24", KitWritten([&](HISDEST d) { _is6_WriteBMP(d, rgb.data(), kW, kH, 24, kW * 3, 0, nullptr, nullptr, 0); }));
    // RLE4 by hand: a run, an odd literal with its padding, a delta, end of line and of bitmap.
    Bytes rle4 = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 118, 0, 0, 0, 40, 0, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0, 1, 0, 4, 0,
                  2, 0, 0, 0};
    // Fills the two headers to their 14 + 40 = 54 bytes. The palette of 16 entries on the next
    // line adds 64, which gives the pixel offset 118 declared above.
    rle4.resize(54, 0);
    rle4.resize(54 + 64, 0x33);
    // The picture is 8 pixels wide and 2 rows high. The run gives 4 pixels, the literal 3 and the
    // delta skips 1, which completes the first row. After the end of line, one run of 8 fills the
    // second.
    for (BYTE b : {4, 0x12, 0, 3, 0x45, 0x60, 0, 2, 1, 0, 0, 0, 8, 0x77, 0, 1}) rle4.push_back(b);
    Put(bmp, "rle4", rle4);

    CVistrelDoc doc;
    doc.CanvasColor = RGB(10, 20, 30);
    const Bytes project = fuzz::StoreWith([&](CArchive& ar) { doc.Serialize(ar); });
    // compressBound gives the largest size the packed data can take. compress then lowers
    // packedLength to the size used, and the buffer is cut to it; otherwise unused bytes would be
    // stored as drawing data.
    uLongf packedLength = compressBound(project.size());
    Bytes packed(packedLength);
    compress(packed.data(), &packedLength, project.data(), project.size());
    packed.resize(packedLength);
    // The smallest JPEG frame, a start marker and an end marker with no picture between them; the
    // drawing's block is appended behind it.
    Bytes file = {0xFF, 0xD8, 0xFF, 0xD9};
    // The tag is stored with its length ahead of it, 5 for five letters. Then come the unpacked
    // size, the packed size and the packed bytes, so the block is 14 bytes longer than the packed
    // data.
    Bytes block = {5, 'C', 'M', 'P', 'K', 'V'};
    auto put32 = [](Bytes& out, size_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
    };
    put32(block, project.size());
    put32(block, packed.size());
    block.insert(block.end(), packed.begin(), packed.end());
    file.insert(file.end(), block.begin(), block.end());
    for (char c : std::string("STANDALONE")) file.push_back(BYTE(c));
    // The file ends with the marker word and the block's length, so a reader can find the block
    // from the end: it begins the block's length plus 14 bytes before it. With 100 packed bytes
    // the block is 114, the file 132, and the block starts at 4.
    put32(file, block.size());
    Put("EJpgFuzz", "compressed-drawing", file);
}

// Font files as far as the character map reads them: names of every
// platform, the last record a Windows or a Macintosh one, no 'name' table,
// and one cut inside its strings.
void FontFiles()
{
    using fonttest::NameRecord;
    const std::string target = "FontNameTableFuzz";
    const auto put = [&](const char* name, const fonttest::FontBytes& font) {
        Put(target, name, Bytes(font.bytes.begin(), font.bytes.end()));
    };
    put("windows-last", fonttest::BuildFont(fonttest::DescribedFace("Seedface")));
    // The order of the records matters here, as the last one is the Macintosh name, in single
    // bytes. The Windows and Unicode records before it hold two-byte text, made by Wide.
    put("macintosh-last", fonttest::BuildFont({{3, 1, 0x0409, 1, fonttest::Wide("Seed")},
                                               {2, 1, 0, 4, "Seed Full"},
                                               {0, 3, 0, 5, fonttest::Wide("1.0")},
                                               {1, 0, 0, 1, "Seed"}}));
    // The second argument leaves the table out altogether, which is a different case from a table
    // without records.
    put("no-name-table", fonttest::BuildFont({}, false));
    fonttest::FontBytes cut = fonttest::BuildFont(fonttest::DescribedFace("Cut"));
    // Drops the last nine bytes only, so the table's records are still there while the strings
    // they point to run past the end of the file.
    cut.bytes.resize(cut.bytes.size() - 9);
    put("cut-short", cut);
}

} // namespace

// Gives the SVG and camera-RAW seed writers access to the local Put, without a prefix byte. The
// leading :: is needed, since a plain Put would find this function itself first.
void seeds::Put(const std::string& target, const std::string& name, const fuzz::Bytes& bytes)
{
    ::Put(target, name, bytes);
}

// The text style's sample outlines its letters through fontconfig, which
// keeps its caches until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

// Returns 2 on a wrong argument count and 0 when the writers have run; a writer that fails ends
// the process itself with status 1. Older seeds under other names are left in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    // Writing seeds needs no screen; the fuzz run has none.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Must come before the first writer, since Put and the scratch files build their paths from
    // it; an empty path would place them in the working directory.
    g_top = argv[1];
    fs::create_directories(g_top);
    KitPictures();
    OwnGif();
    ImageRecords();
    Paths();
    ObjectRecords();
    Profile();
    SavedCapturesList();
    FilterPresets();
    UserSizes();
    CapturePresets();
    ClipboardAndFrames();
    ProjectFiles();
    ControlFiles();
    ImportSeeds();
    ExportReaders();
    FontFiles();
    seeds::SvgDrawings();
    seeds::CameraRawFiles();
    return 0;
}
