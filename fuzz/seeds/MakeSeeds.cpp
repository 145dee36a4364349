// Writes the fuzz targets' starting corpora with the program's own writers:
// small pictures in every format the kit writes, the image records, paths,
// object and animation records, a profile, clipboard data and a frame file.
// Usage: fuzz_seeds <folder>; each target's seeds go to <folder>/<Target>/.
// tools/fuzz.sh runs it before the targets, so the seeds always follow what
// the writers make today.

#include "fuzz/FuzzSupport.h"

#include "animation/AnimTimeline.h"
#include "animation/BlockStorage.h"
#include "animation/FrameRecord.h"
#include "animation/KeyFR.h"
#include "animation/SceneList.h"
#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "objects/Bezier.h"
#include "objects/DrawObject.h"
#include "objects/Group.h"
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
#include "raster/ImageStoreHost.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fuzz::Bytes;

fs::path g_top;

void Put(const std::string& target, const std::string& name, const Bytes& bytes, int prefix = -1)
{
    const fs::path folder = g_top / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    if (prefix >= 0) out.put(char(prefix));
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s/%s\n", target.c_str(), name.c_str());
        std::exit(1);
    }
}

Bytes FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes KitWritten(const std::function<void(HISDEST)>& write)
{
    HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
    write(dest);
    UINT length = 0;
    const BYTE* data = _is6_GetMemoryDestData(dest, &length);
    Bytes bytes(data, data + (data ? length : 0));
    _is6_CloseDest(dest);
    return bytes;
}

constexpr UINT kW = 12, kH = 8;

// A small picture with edges and a gradient, at 1, 3 or 4 bytes a pixel.
Bytes Pattern(UINT bytesPerPixel)
{
    Bytes p(size_t(kW) * kH * bytesPerPixel);
    for (UINT y = 0; y < kH; ++y)
        for (UINT x = 0; x < kW; ++x)
            for (UINT c = 0; c < bytesPerPixel; ++c)
                p[(size_t(y) * kW + x) * bytesPerPixel + c] = BYTE((x * 21 + y * 30 + c * 80) ^ (x > 5 ? 0x40 : 0));
    return p;
}

void KitPictures()
{
    const Bytes rgb = Pattern(3), rgba = Pattern(4), grey = Pattern(1);
    Bytes indices(grey);
    for (BYTE& b : indices) b &= 15;
    RGBQUAD palette[16] = {};
    for (int i = 0; i < 16; ++i) palette[i] = RGBQUAD{BYTE(i * 16), BYTE(255 - i * 16), BYTE(i * 8), 0};
    const std::string kit = "KitReadersFuzz";
    Put(kit, "jpeg", KitWritten([&](HISDEST d) { _is6_WriteJPG(d, rgb.data(), kW, kH, 24, kW * 3, 80, nullptr, FALSE); }));
    Put(kit, "jpeg-progressive-grey",
        KitWritten([&](HISDEST d) { _is6_WriteJPG(d, grey.data(), kW, kH, 8, kW, 80, nullptr, TRUE); }));
    Put(kit, "bmp", KitWritten([&](HISDEST d) { _is6_WriteBMP(d, rgb.data(), kW, kH, 24, kW * 3, 0, nullptr, nullptr, 0); }));
    Put(kit, "bmp-rle", KitWritten([&](HISDEST d) {
            _is6_WriteBMP(d, indices.data(), kW, kH, 8, kW, 16, palette, nullptr, IS6_BMP_RLE);
        }));
    Put(kit, "pcx", KitWritten([&](HISDEST d) { _is6_WritePCX(d, rgb.data(), kW, kH, 24, kW * 3, nullptr, nullptr, 0); }));
    Put(kit, "png-rgba", KitWritten([&](HISDEST d) {
            _is6_WritePNG(d, rgba.data(), kW, kH, kW * 4, 8, 0, nullptr, IS6_PNG_RGBA, 0.0, nullptr, 0);
        }));
    Put(kit, "png-palette", KitWritten([&](HISDEST d) {
            _is6_WritePNG(d, indices.data(), kW, kH, kW, 8, 16, palette, IS6_PNG_PALETTE, 0.0, nullptr, 0);
        }));
    Put(kit, "tiff", KitWritten([&](HISDEST d) { _is6_WriteTIFF(d, rgb.data(), kW, kH, 24, kW * 3, nullptr, 0, nullptr, 0); }));
    Put(kit, "tga", KitWritten([&](HISDEST d) { _is6_WriteTGA(d, rgba.data(), kW, kH, 32, kW * 4, nullptr, nullptr, 0); }));
    Put(kit, "psd", KitWritten([&](HISDEST d) { _is6_WritePSD(d, rgb.data(), kW, kH, 24, kW * 3, nullptr, 0); }));
    Put(kit, "wbmp", KitWritten([&](HISDEST d) { _is6_WriteWBMP(d, grey.data(), kW, kH, kW, 0); }));
    Put(kit, "gif", KitWritten([&](HISDEST d) { _is6_WriteGIF(d, indices.data(), kW, kH, kW, 16, 3, 4, palette, 0); }));
    Put(kit, "wmf", KitWritten([&](HISDEST d) { _is6_WriteRGBToMetafile(d, rgb.data(), kW, kH, kW * 3, 0, 0); }));
    Put(kit, "emf", KitWritten([&](HISDEST d) { _is6_WriteRGBToMetafile(d, rgb.data(), kW, kH, kW * 3, 1, 0); }));
}

void OwnGif()
{
    int red[256] = {}, green[256] = {}, blue[256] = {};
    for (int i = 0; i < 256; ++i) red[i] = i, green[i] = 255 - i, blue[i] = i / 2;
    const fs::path path = g_top / "written.gif";
    const Bytes indices = Pattern(1);
    for (int transparent : {-1, 7}) {
        GifDecodeState state;
        if (!WriteGif(&state, indices.data(), path.c_str(), kW, kH, 0, transparent, red, green, blue)) std::exit(1);
        Put("GifReaderFuzz", transparent < 0 ? "gif87a" : "gif89a-transparent", FileBytes(path));
    }
    fs::remove(path);
}

class Compressing : public IImageStoreHost {
public:
    bool CompressImages() const override { return true; }
};

void ImageRecords()
{
    CDIBSection dib;
    dib.CreateFromRGBA(Pattern(4).data(), kW, kH);
    Put("DIBSectionRecordFuzz", "raw", fuzz::StoreWith([&](CArchive& ar) { dib.Serialize(ar); }));
    static const Compressing compressing;
    SetImageStoreHost(&compressing);
    Put("DIBSectionRecordFuzz", "compressed", fuzz::StoreWith([&](CArchive& ar) { dib.Serialize(ar); }));
    SetImageStoreHost(nullptr);

    CISImageEx rgb, rgba;
    rgb.FromRGBBuffer(Pattern(3).data(), kW, kH);
    rgba.Create(kW, kH, 32);
    const Bytes pixels = Pattern(4);
    std::copy(pixels.begin(), pixels.end(), rgba.GetBits());
    const Bytes jpeg = fuzz::StoreWith([&](CArchive& ar) { rgb.SerializeAsJpeg(ar); });
    Put("ImageFormsFuzz", "jpeg", jpeg, 0);
    Put("ImageFormsFuzz", "grey-jpeg", fuzz::StoreWith([&](CArchive& ar) { rgb.SerializeAsGreyJpeg(ar); }), 1);
    rgb.FromRGBBuffer(Pattern(3).data(), kW, kH);
    Put("ImageFormsFuzz", "png", fuzz::StoreWith([&](CArchive& ar) { rgb.SerializeAsPng(ar); }), 2);
    Put("ImageFormsFuzz", "png-rgba", fuzz::StoreWith([&](CArchive& ar) { rgba.SerializeAsPng(ar); }), 2);
    // The engine's image record has the layout of the program's JPEG form.
    Put("EngineImageRecordFuzz", "jpeg", jpeg);
}

void Paths()
{
    CBezier bezier;
    bezier.MakeEllipse();
    Put("BezierRecordFuzz", "ellipse", fuzz::StoreWith([&](CArchive& ar) { bezier.Serialize(ar); }));
    bezier.MakeStar(5, 40);
    bezier.OpenPath();
    Put("BezierRecordFuzz", "open-star", fuzz::StoreWith([&](CArchive& ar) { bezier.Serialize(ar); }));

    CPolynome path;
    path.AddNode(100, 100, NODE_START);
    path.AddNode(900, 100, NODE_LINE);
    path.AddNode(900, 400, NODE_CURVE);
    path.AddNode(600, 900, NODE_CURVE);
    path.AddNode(100, 900, NODE_CURVE_CLOSE);
    path.AddNode(0, 0, NODE_PART + 2);
    path.AddNode(300, 300, NODE_START);
    path.AddNode(700, 700, NODE_LINE_CLOSE);
    Put("PolynomeRecordFuzz", "two-parts", fuzz::StoreWith([&](CArchive& ar) { path.Serialize(ar); }));
    path.MoveEnvelopePoint(1, 20, -30, 100, 100);
    path.SetOpen();
    Put("PolynomeRecordFuzz", "open-enveloped", fuzz::StoreWith([&](CArchive& ar) { path.Serialize(ar); }));
}

void ObjectRecords()
{
    CDrawObject object;
    Put("ObjectRecordFuzz", "default", fuzz::StoreWith([&](CArchive& ar) { object.SerializeObject(ar, 0); }));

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
        doc.Objects.back()->TimelineTrackId = 3;
        doc.Timeline.AddTrack(3, u"Track");
        doc.GroupSelection({doc.Objects[0].get(), doc.Objects[1].get()});
        doc.DefaultPaintStyle.DefaultPaintMode = 1;
        Put("SceneStateFuzz", "grouped", fuzz::StoreWith([&](CArchive& ar) { doc.SerializeSceneState(ar); }));
    }

    // A package's embedded drawing: two objects, a guide, the colour and both flags.
    {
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
        editor.ParentDocumentId = parent.GetRegistryId();
        editor.ParentObjectId = u"Package00001";
        editor.UpdateParentPackage();
        const CDrawObject& package = *parent.Objects.back();
        Put("PackageBlockFuzz", "two-objects",
            Bytes(package.PackageData.get(), package.PackageData.get() + package.PackageDataSize));
    }

    CMultiGradient gradient;
    gradient.stops.push_back({0.1, 0.2, 255, 0, 0});
    gradient.stops.push_back({0.9, 0.7, 0, 0, 255});
    Put("AppearanceRecordsFuzz", "gradient", fuzz::StoreWith([&](CArchive& ar) { gradient.Serialize(ar); }));
    CSurfaceLight lights;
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
    timeline.AddKeyframe(0, 7, u"Star 1", key, 1, 0);
    key.x = 200;
    timeline.AddKeyframe(24, 7, u"Star 1", key, 1, 0);
    Put("AnimationRecordsFuzz", "timeline", fuzz::StoreWith([&](CArchive& ar) { timeline.Serialize(ar); }), 3);
}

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
    Put("ProfileReaderFuzz", "written", FileBytes(path));
    fs::remove(path);
}

void ClipboardAndFrames()
{
    vsclip::Pixels pixels;
    pixels.width = int(kW), pixels.height = int(kH);
    const Bytes rgba = Pattern(4);
    pixels.words.resize(size_t(kW) * kH);
    std::memcpy(pixels.words.data(), rgba.data(), rgba.size());
    Put("ClipboardReadersFuzz", "dib", vsclip::WriteDib(pixels, false), 0);
    Put("ClipboardReadersFuzz", "dibv5", vsclip::WriteDib(pixels, true), 0);
    Put("ClipboardDibFuzz", "dib", vsclip::WriteDib(pixels, false));
    Put("ClipboardDibFuzz", "dibv5", vsclip::WriteDib(pixels, true));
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
        AddPictureFrame(storage, 0, FBF_KIND_JPEG, picture);
        AddPictureFrame(storage, 1, FBF_KIND_PNG, picture);
        AddReferenceFrame(storage, 2, 0);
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
    shape->TimelineTrackId = 2;
    auto bitmap = std::make_unique<CDrawObject>();
    bitmap->Type = OBJ_BITMAPC;
    bitmap->Bitmap.CreateFromRGBA(Pattern(4).data(), kW, kH);
    bitmap->BitmapWidth = kW, bitmap->BitmapHeight = kH;
    bitmap->Box.Set(40, 10, kW, kH, 0);
    auto group = std::make_unique<CGroup>();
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
    app->m_TextureBank.AddPastedTexture(Pattern(4).data(), kW, kH);
    doc.SaveTexturesInProject = 1;
    app->m_bProjectPreview = 0;
    app->m_bCompressImages = 1;
    Put("ProjectFileFuzz", "drawing", fuzz::StoreWith([&](CArchive& ar) { doc.Serialize(ar); }));
    app->m_bCompressImages = 0;
    app->m_bProjectPreview = 1;
    app->m_TextureBank.RemoveAll();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    g_top = argv[1];
    fs::create_directories(g_top);
    KitPictures();
    OwnGif();
    ImageRecords();
    Paths();
    ObjectRecords();
    Profile();
    ClipboardAndFrames();
    ProjectFiles();
    return 0;
}
