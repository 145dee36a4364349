/*
 * Binds native functions to a script engine so that scripts can create, read and change images,
 * pixel values and random generators. RegisterScriptAPI runs the registering helpers, which pair
 * declaration strings with function templates instantiated for the byte or the float image. At run
 * time a bound function finds the running script through the active context, and the image
 * factories and outputs reach their host through CAngelScriptEngine::GetCurrent. A failure is
 * noted as an exception on that context while the native function still returns normally, so it
 * has to hand back something harmless. Pixel types are registered before the images, whose method
 * declarations name them.
 */
#include "engine/script/ScriptAPI.h"

#include "engine/imaging/GaussianRecBlur.h"
#include "engine/script/AngelScriptEngine.h"
#include "engine/script/AngelScriptLibrary.h"
#include "engine/script/ScriptImage.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Time.h"

#include <angelscript/scriptarray.h>
#include <angelscript/scriptmath.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace torvane {

namespace {

// Pixel values as scripts see them, laid over an image's pixel.
struct ScriptPixel {
    // The field order is the channel order of an image pixel, blue at 0 to alpha at 3. PixelAt
    // casts to this struct and RegisterPixelType derives offsets from it, so neither order nor
    // size may change alone.
    BYTE b, g, r, a;
};
// Same order as ScriptPixel, with four floats to match the elements of a CFloatImage pixel.
struct ScriptFPixel {
    float b, g, r, a;
};

// The count starts at one, which stands for the reference the factory gives to the script.
struct ScriptRandom {
    uint32_t seed = 0;
    int refCount = 1;
};

// What a failed accessor hands back: the script never sees it, as the
// exception ends the statement, but the library gets a reference it may touch.
template <class T>
T& Scratch()
{
    // One value per thread and type. It is cleared on each call, so a write through an earlier
    // reference does not show up in a later failure.
    thread_local T scratch;
    scratch = T{};
    return scratch;
}

void Raise(const char* text)
{
    // SetException only marks the context and does not unwind native code, so the caller must
    // return by itself afterwards. Without an active context the text is dropped.
    if (asIScriptContext* context = asGetActiveContext())
        context->SetException(text);
}

// Allocation failures end the script, never the program.
template <class Work>
bool Guarded(Work work)
{
    try {
        work();
        return true;
    } catch (CException* e) {
        // The exception is caught by pointer and has to be deleted here. Whatever kind of
        // CException it is, the script is told that memory ran out.
        e->Delete();
        Raise("Out of memory");
        return false;
    }
}

template <class Image>
bool CreateOrRaise(Image& image, uint32_t width, uint32_t height)
{
    if (image.Create(width, height))
        return true;
    // Create reports both failures as false, so its side clamp and limit are repeated here to
    // choose the text. The product is taken in 64 bits, since 65536 × 65536 would wrap to 0 in 32.
    Raise(uint64_t(std::max(width, 1u)) * std::max(height, 1u) > Image::kMaxPixels ? "Image too large"
                                                                                      : "Out of memory");
    return false;
}

template <class Image>
bool InRange(const Image* image, uint32_t x, uint32_t y)
{
    // Coordinates are unsigned, so -1 from a script arrives as 4294967295 and fails the same test.
    // An emptied image has width 0 and is refused here for any x, which is why the accessors do
    // not ask for pixels separately.
    if (x >= image->m_width) {
        Raise("X Out of range");
        return false;
    }
    if (y >= image->m_height) {
        Raise("Y Out of range");
        return false;
    }
    return true;
}

// rndgen -----------------------------------------------------------------------

uint32_t TickSeed()
{
    // The unsigned arithmetic wraps by design of the type. Seeds taken within the same tick are
    // equal, and generators started from them give the same sequence.
    return static_cast<uint32_t>(GetTickCount()) * 475559465u + 69070u;
}

ScriptRandom* RandomFactory()
{
    auto* random = new ScriptRandom;
    random->seed = TickSeed();
    return random;
}
void RandomAddRef(ScriptRandom* random)
{
    ++random->refCount;
}
void RandomRelease(ScriptRandom* random)
{
    // The object was made with new in RandomFactory, so the release that brings the count to zero
    // deletes it.
    if (--random->refCount == 0)
        delete random;
}
ScriptRandom& RandomAssign(ScriptRandom* random, const ScriptRandom& other)
{
    // Only the seed is copied. The count belongs to the references held on this object, and taking
    // over the other one's would free it too early or too late.
    random->seed = other.seed;
    return *random;
}
void RandomRandomize(ScriptRandom* random)
{
    random->seed = TickSeed();
}
void RandomSetSeed(ScriptRandom* random, uint32_t seed)
{
    random->seed = seed;
}
uint32_t RandomGetSeed(ScriptRandom* random)
{
    return random->seed;
}
float RandomGetFloat(ScriptRandom* random)
{
    // The seed advances before it is used, so GetSeed afterwards returns the state that gave the
    // value. Unsigned overflow serves as the modulus of 2^32.
    random->seed = random->seed * 69069u + 1u;
    // The low 15 bits give a value from 0 up to 32767/32768, never 1. Seed 1 becomes 69070, whose
    // low bits are 3534, and the result is about 0.108.
    return static_cast<float>(random->seed & 0x7FFF) / 32768.0f;
}

// Pixel values ------------------------------------------------------------------

template <class Pixel, class V>
void PixelInit3(V r, V g, V b, Pixel* pixel)
{
    // The object pointer is the last parameter because the constructors are registered with
    // asCALL_CDECL_OBJLAST. Scripts give red first although blue lies first in memory.
    pixel->r = r;
    pixel->g = g;
    pixel->b = b;
    // Without an alpha argument the pixel is opaque, which is 1 on the float scale and 255 on the
    // byte scale.
    pixel->a = std::is_same<V, float>::value ? V(1) : V(255);
}
template <class Pixel, class V>
void PixelInit4(V r, V g, V b, V a, Pixel* pixel)
{
    pixel->r = r;
    pixel->g = g;
    pixel->b = b;
    pixel->a = a;
}

// Both image types -------------------------------------------------------------------

template <class Image>
Image* EmptyFactory()
{
    auto* image = new Image;
    image->Create(1, 1);
    return image;
}

template <class Image>
Image* SizeFactory(uint32_t width, uint32_t height)
{
    auto* image = new Image;
    // CreateOrRaise has already set the exception when it fails, so the null returned below goes
    // with an error the script stops on.
    if (CreateOrRaise(*image, width, height))
        return image;
    image->Release();
    return nullptr;
}

template <class Image>
Image* InputFactory(uint32_t index)
{
    auto* image = new Image;
    CAngelScriptEngine* host = CAngelScriptEngine::GetCurrent();
    // Both ways of filling the image can throw, and an exception must not pass through the script
    // library. The throw for a failed Create turns that failure into the same "Out of memory" as
    // one from the host.
    const bool made = Guarded([&] {
        if (host)
            host->GetInputImage(image, static_cast<int>(index));
        else if (!image->Create(1, 1))
            AfxThrowMemoryException();
    });
    if (!made) {
        image->Release();
        return nullptr;
    }
    asIScriptContext* context = asGetActiveContext();
    // A size of 1 × 1 is taken as the sign that no input exists, so an input that really has one
    // pixel brings the warning too. It is a message only, and the script goes on with the image.
    if (context && image->m_width == 1 && image->m_height == 1)
        context->GetEngine()->WriteMessage("", context->GetLineNumber(), 0, asMSGTYPE_WARNING,
                                           "No input image exist");
    return image;
}

template <class Image>
Image* CopyFactory(const Image& other)
{
    auto* image = new Image;
    // CopyFrom fails only when its buffer cannot be allocated, so the text needs no choice as in
    // CreateOrRaise.
    if (image->CopyFrom(other))
        return image;
    Raise("Out of memory");
    image->Release();
    return nullptr;
}

template <class Image>
void ImageAddRef(Image* image)
{
    image->AddRef();
}
template <class Image>
void ImageRelease(Image* image)
{
    image->Release();
}

template <class Image>
void ImageCopy(Image* image, const Image& other)
{
    // On failure the image keeps its former pixels, because CopyFrom allocates before it replaces
    // anything.
    if (!image->CopyFrom(other))
        Raise("Out of memory");
}

template <class Image>
void ImageResize(Image* image, uint32_t width, uint32_t height)
{
    if (!image->HasPixels())
        return;
    // Resize answers false without a reason, so the limit is tested beforehand to give the right
    // text. Zero sides count as one, as they do in Create.
    if (uint64_t(std::max(width, 1u)) * std::max(height, 1u) > Image::kMaxPixels) {
        Raise("Image too large");
        return;
    }
    bool resized = false;
    // Two kinds of failure meet here. A thrown one was already raised by Guarded, which then
    // returns false and skips this Raise; a plain false from Resize is raised here.
    if (Guarded([&] { resized = image->Resize(width, height); }) && !resized)
        Raise("Out of memory");
}

template <class Image>
void ImageSetOutput(Image* image)
{
    // Without a current host the call has no effect and the script continues.
    if (CAngelScriptEngine* host = CAngelScriptEngine::GetCurrent())
        Guarded([&] { host->SetOutputImage(image); });
}

template <class Image, int Channel>
typename Image::ElementType& ChannelAt(Image* image, uint32_t x, uint32_t y)
{
    if (!InRange(image, x, y))
        return Scratch<typename Image::ElementType>();
    // The reference points into the pixel buffer, so a script assignment writes straight to the
    // image. Channel is 0 for blue, 1 for green, 2 for red and 3 for alpha.
    return image->PixelAt(x, y)[Channel];
}

template <class Image>
typename Image::ElementType& AnyChannelAt(Image* image, uint32_t channel, uint32_t x, uint32_t y)
{
    if (!InRange(image, x, y))
        return Scratch<typename Image::ElementType>();
    // Coordinates are tested first, so a call with a bad x and a bad channel reports the x.
    if (channel > 3) {
        Raise("Channel Out of range");
        return Scratch<typename Image::ElementType>();
    }
    return image->PixelAt(x, y)[channel];
}

template <class Image, class Pixel>
Pixel& PixelAt(Image* image, uint32_t x, uint32_t y)
{
    if (!InRange(image, x, y))
        return Scratch<Pixel>();
    // The cast needs a Pixel of exactly four elements of the image's own type, without padding.
    return *reinterpret_cast<Pixel*>(image->PixelAt(x, y));
}

// "image" only ---------------------------------------------------------------------------

BYTE ClampedByte(int v)
{
    // Clamping comes before the cast, which would otherwise wrap: 300 becomes 255 and not 44, and
    // -5 becomes 0.
    return static_cast<BYTE>(std::clamp(v, 0, 255));
}

BYTE& ByteAtIndex(CByteImage* image, uint32_t i)
{
    // The index counts bytes, not pixels. In an image 10 wide, the red of pixel (3, 2) is at (2 ·
    // 10 + 3) · 4 + 2 = 94.
    if (i >= image->ElementCount() || !image->HasPixels()) {
        Raise("Index out of bounds");
        return Scratch<BYTE>();
    }
    return image->Bits()[i];
}

void ByteSetRGB(CByteImage* image, uint32_t x, uint32_t y, int r, int g, int b)
{
    if (!InRange(image, x, y))
        return;
    // Alpha, at p[3], keeps its value.
    BYTE* p = image->PixelAt(x, y);
    p[2] = ClampedByte(r);
    p[1] = ClampedByte(g);
    p[0] = ClampedByte(b);
}

template <int Channel>
void ByteSetChannel(CByteImage* image, uint32_t x, uint32_t y, int v)
{
    // The value comes as an int so that a script can pass the plain result of a sum and have it
    // clamped instead of wrapped.
    if (InRange(image, x, y))
        image->PixelAt(x, y)[Channel] = ClampedByte(v);
}

void ByteBlur(CByteImage* image, float radius)
{
    // This method takes no coordinates, so InRange does not stop an emptied image and the pixels
    // are tested directly. A radius of NaN or infinity leaves the image unchanged.
    if (image->HasPixels() && std::isfinite(radius))
        CGaussianRecBlur::BlurInterleaved(image->Bits(), static_cast<int>(image->m_width),
                                          static_cast<int>(image->m_height), radius, radius, 4);
}

void ByteSharpen(CByteImage* image, uint32_t amount)
{
    // The amount is capped before the cast to int, since a larger unsigned value would turn
    // negative: 4294967295 is passed as 2147483647.
    if (image->HasPixels())
        CGaussianRecBlur::Sharpen(image->Bits(), static_cast<int>(image->m_width), static_cast<int>(image->m_height),
                                  4, static_cast<int>(std::min<uint32_t>(amount, INT_MAX)));
}

template <class Pixel>
double LumaOf(const Pixel* p)
{
    // The weights add up to 1, so the result stays on the scale of the channels. Red is at index 2
    // and blue at 0.
    return 0.2126 * p[2] + 0.7152 * p[1] + 0.0722 * p[0];
}

BYTE ByteLuma(CByteImage* image, uint32_t x, uint32_t y)
{
    if (!InRange(image, x, y))
        return 0;
    // The cast drops the fraction: pure green of 255 gives 182.376 and returns 182.
    return static_cast<BYTE>(std::clamp(LumaOf(image->PixelAt(x, y)), 0.0, 255.0));
}

void ByteFill(CByteImage* image, int r, int g, int b, int a)
{
    // The arguments come as red, green, blue, alpha and are stored in the memory order of a pixel,
    // ready to be copied whole.
    const BYTE pixel[4] = {ClampedByte(b), ClampedByte(g), ClampedByte(r), ClampedByte(a)};
    BYTE* bits = image->Bits();
    // The pixel test sits in the loop condition, so the pointer of an emptied image is never used.
    for (size_t i = 0; image->HasPixels() && i < image->ElementCount(); i += 4)
        std::memcpy(bits + i, pixel, 4);
}

void ByteRGB2YUV(CByteImage* image)
{
    if (image->HasPixels())
        image->RGB2YUV();
}

void ByteYUV2RGB(CByteImage* image)
{
    if (image->HasPixels())
        image->YUV2RGB();
}

// "fimage" only --------------------------------------------------------------------------

void FloatSetRGB(CFloatImage* image, uint32_t x, uint32_t y, float r, float g, float b)
{
    if (!InRange(image, x, y))
        return;
    float* p = image->PixelAt(x, y);
    // Floats are stored unclamped, so a script can keep values below 0 or above 1 between steps;
    // they are held to the byte range when the image becomes a bitmap.
    p[2] = r;
    p[1] = g;
    p[0] = b;
}

float FloatLuma(CFloatImage* image, uint32_t x, uint32_t y)
{
    if (!InRange(image, x, y))
        return 0;
    return static_cast<float>(LumaOf(image->PixelAt(x, y)));
}

// Math -------------------------------------------------------------------------------------

float Min(float a, float b)
{
    // A comparison with NaN is false, so b is returned whenever either argument is NaN. Max
    // behaves alike.
    return a < b ? a : b;
}
float Max(float a, float b)
{
    return a > b ? a : b;
}
float Clamp(float x, float lo, float hi)
{
    // A NaN fails both comparisons and ends as lo. The upper bound is tested first, so with lo
    // above hi a large x gives hi.
    if (x > hi)
        return hi;
    return x >= lo ? x : lo;
}
uint32_t Clamp255(uint32_t v)
{
    // The parameter is unsigned, so a negative number converted by the script counts as huge and
    // gives 255, unlike ClampedByte, which gives 0.
    return v > 255 ? 255 : v;
}

// Registration ---------------------------------------------------------------------------

constexpr asDWORD kValueType = asOBJ_VALUE | asOBJ_POD | asOBJ_APP_CLASS;
// The byte size the types are registered with; reference types are made by
// their factories, so it is only a number to the library.
constexpr int kImageTypeSize = 32;
constexpr int kRandomTypeSize = 8;

void RegisterRandom(asIScriptEngine* e)
{
    e->RegisterObjectType("rndgen", kRandomTypeSize, asOBJ_REF);
    e->RegisterObjectBehaviour("rndgen", asBEHAVE_FACTORY, "rndgen@ f()", asFUNCTION(RandomFactory), asCALL_CDECL);
    e->RegisterObjectBehaviour("rndgen", asBEHAVE_ADDREF, "void f()", asFUNCTION(RandomAddRef),
                               asCALL_CDECL_OBJFIRST);
    e->RegisterObjectBehaviour("rndgen", asBEHAVE_RELEASE, "void f()", asFUNCTION(RandomRelease),
                               asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("rndgen", "rndgen &opAssign(const rndgen&in)", asFUNCTION(RandomAssign),
                            asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("rndgen", "void Randomize()", asFUNCTION(RandomRandomize), asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("rndgen", "void SetSeed(uint)", asFUNCTION(RandomSetSeed), asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("rndgen", "uint GetSeed()", asFUNCTION(RandomGetSeed), asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("rndgen", "float GetFloat()", asFUNCTION(RandomGetFloat), asCALL_CDECL_OBJFIRST);
}

// The library cannot check a function pointer against its declaration string, so init3, init4 and
// the property types must agree with Pixel and V at the call.
template <class Pixel, class V>
void RegisterPixelType(asIScriptEngine* e, const char* name, const char* const properties[4], const char* init3,
                       const char* init4)
{
    e->RegisterObjectType(name, sizeof(Pixel), kValueType);
    // Offsets follow from the position in the list: 0, 4, 8 and 12 for floats, 0 to 3 for bytes.
    // The names must therefore be given in memory order.
    for (int i = 0; i < 4; ++i)
        e->RegisterObjectProperty(name, properties[i], static_cast<int>(i * sizeof(V)));
    e->RegisterObjectBehaviour(name, asBEHAVE_CONSTRUCT, init3, asFUNCTION((PixelInit3<Pixel, V>)),
                               asCALL_CDECL_OBJLAST);
    e->RegisterObjectBehaviour(name, asBEHAVE_CONSTRUCT, init4, asFUNCTION((PixelInit4<Pixel, V>)),
                               asCALL_CDECL_OBJLAST);
}

void RegisterPixelTypes(asIScriptEngine* e)
{
    static const char* const fpixel[4] = {"float b", "float g", "float r", "float a"};
    static const char* const pixel[4] = {"uint8 b", "uint8 g", "uint8 r", "uint8 a"};
    static const char* const quad[4] = {"uint8 rgbBlue", "uint8 rgbGreen", "uint8 rgbRed", "uint8 rgbAlpha"};
    RegisterPixelType<ScriptFPixel, float>(e, "fpixel", fpixel, "void f(float, float, float)",
                                           "void f(float, float, float, float)");
    RegisterPixelType<ScriptPixel, BYTE>(e, "pixel", pixel, "void f(uint8, uint8, uint8)",
                                         "void f(uint8, uint8, uint8, uint8)");
    // The same native struct under a second name. To scripts it is a type of its own, with its own
    // field names.
    RegisterPixelType<ScriptPixel, BYTE>(e, "RGBQUAD", quad, "void f(uint8, uint8, uint8)",
                                         "void f(uint8, uint8, uint8, uint8)");
}

// What both image types register alike, in the order of the image table.
template <class Image>
void RegisterImageStart(asIScriptEngine* e, const char* name, const char* const factories[4])
{
    // The factories are taken by position: empty, sized, input, copy. A table in another order
    // would bind a declaration to a function with different parameters.
    e->RegisterObjectType(name, kImageTypeSize, asOBJ_REF);
    e->RegisterObjectBehaviour(name, asBEHAVE_FACTORY, factories[0], asFUNCTION(EmptyFactory<Image>), asCALL_CDECL);
    e->RegisterObjectBehaviour(name, asBEHAVE_FACTORY, factories[1], asFUNCTION(SizeFactory<Image>), asCALL_CDECL);
    e->RegisterObjectBehaviour(name, asBEHAVE_FACTORY, factories[2], asFUNCTION(InputFactory<Image>), asCALL_CDECL);
    e->RegisterObjectBehaviour(name, asBEHAVE_FACTORY, factories[3], asFUNCTION(CopyFactory<Image>), asCALL_CDECL);
    e->RegisterObjectBehaviour(name, asBEHAVE_ADDREF, "void f()", asFUNCTION(ImageAddRef<Image>),
                               asCALL_CDECL_OBJFIRST);
    e->RegisterObjectBehaviour(name, asBEHAVE_RELEASE, "void f()", asFUNCTION(ImageRelease<Image>),
                               asCALL_CDECL_OBJFIRST);
}

template <class Image>
void RegisterImageSize(asIScriptEngine* e, const char* name, const char* copy)
{
    e->RegisterObjectMethod(name, copy, asFUNCTION(ImageCopy<Image>), asCALL_CDECL_OBJFIRST);
    // Scripts read the member in place through its offset. It is const to them because InRange
    // relies on the size matching the buffer.
    e->RegisterObjectProperty(name, "const uint width", static_cast<int>(offsetof(Image, m_width)));
    e->RegisterObjectProperty(name, "const uint height", static_cast<int>(offsetof(Image, m_height)));
    e->RegisterObjectMethod(name, "void Resize(uint, uint)", asFUNCTION(ImageResize<Image>), asCALL_CDECL_OBJFIRST);
    // With the object as sole argument, passing it last is the same as passing it first.
    e->RegisterObjectMethod(name, "void SetOutput()", asFUNCTION(ImageSetOutput<Image>), asCALL_CDECL_OBJLAST);
}

// The accessors, then their constant forms bound to the same functions.
template <class Image, class Pixel>
void RegisterAccessors(asIScriptEngine* e, const char* name, const char* element, const char* pixelDecl)
{
    const std::string el(element);
    // The declarations are kept as strings so that the second loop can build the constant form
    // from them: "uint8 &Red(uint x, uint y)" becomes "const uint8 &Red(uint x, uint y) const".
    const struct {
        std::string decl;
        asSFuncPtr function;
    } accessors[] = {
        {el + " &Alpha(uint x, uint y)", asFUNCTION((ChannelAt<Image, 3>))},
        {el + " &Red(uint x, uint y)", asFUNCTION((ChannelAt<Image, 2>))},
        {el + " &Green(uint x, uint y)", asFUNCTION((ChannelAt<Image, 1>))},
        {el + " &Blue(uint x, uint y)", asFUNCTION((ChannelAt<Image, 0>))},
        {el + " &Channel(uint ch, uint x, uint y)", asFUNCTION(AnyChannelAt<Image>)},
        {pixelDecl, asFUNCTION((PixelAt<Image, Pixel>))},
    };
    for (const auto& a : accessors)
        e->RegisterObjectMethod(name, a.decl.c_str(), a.function, asCALL_CDECL_OBJFIRST);
    // ScriptPixel covers four bytes, which is a whole pixel in the byte image but just one channel
    // in the float image, so the latter gets no such method.
    if (std::is_same<Image, CByteImage>::value)
        e->RegisterObjectMethod(name, "RGBQUAD &RGBQUAD(uint x, uint y)", asFUNCTION((PixelAt<Image, ScriptPixel>)),
                                asCALL_CDECL_OBJFIRST);
    for (const auto& a : accessors)
        e->RegisterObjectMethod(name, ("const " + a.decl + " const").c_str(), a.function, asCALL_CDECL_OBJFIRST);
    if (std::is_same<Image, CByteImage>::value)
        e->RegisterObjectMethod(name, "const RGBQUAD &RGBQUAD(uint x, uint y) const",
                                asFUNCTION((PixelAt<Image, ScriptPixel>)), asCALL_CDECL_OBJFIRST);
}

void RegisterByteImage(asIScriptEngine* e)
{
    static const char* const factories[4] = {"image@ f()", "image@ f(uint, uint)", "image@ f(uint)",
                                             "image @f(const image &in)"};
    RegisterImageStart<CByteImage>(e, "image", factories);
    e->RegisterObjectMethod("image", "uint8 &opIndex(uint)", asFUNCTION(ByteAtIndex), asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("image", "const uint8 &opIndex(uint) const", asFUNCTION(ByteAtIndex),
                            asCALL_CDECL_OBJFIRST);
    RegisterImageSize<CByteImage>(e, "image", "void Copy(const image &in)");
    e->RegisterObjectMethod("image", "void SetRGB(uint, uint, int, int, int)", asFUNCTION(ByteSetRGB),
                            asCALL_CDECL_OBJFIRST);
    // The template argument is the channel's place in the pixel, hence 2 for red and 0 for blue.
    e->RegisterObjectMethod("image", "void SetR(uint, uint, int)", asFUNCTION(ByteSetChannel<2>),
                            asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("image", "void SetG(uint, uint, int)", asFUNCTION(ByteSetChannel<1>),
                            asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("image", "void SetB(uint, uint, int)", asFUNCTION(ByteSetChannel<0>),
                            asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("image", "void SetA(uint, uint, int)", asFUNCTION(ByteSetChannel<3>),
                            asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("image", "void Blur(float)", asFUNCTION(ByteBlur), asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("image", "void Sharpen(uint)", asFUNCTION(ByteSharpen), asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("image", "uint8 Luma(uint, uint)", asFUNCTION(ByteLuma), asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("image", "void Fill(int, int, int, int)", asFUNCTION(ByteFill), asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("image", "void RGB2YUV()", asFUNCTION(ByteRGB2YUV), asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("image", "void YUV2RGB()", asFUNCTION(ByteYUV2RGB), asCALL_CDECL_OBJFIRST);
    RegisterAccessors<CByteImage, ScriptPixel>(e, "image", "uint8", "pixel &Pixel(uint x, uint y)");
}

void RegisterFloatImage(asIScriptEngine* e)
{
    static const char* const factories[4] = {"fimage@ f()", "fimage@ f(uint, uint)", "fimage@ f(uint)",
                                             "fimage @f(const fimage &in)"};
    RegisterImageStart<CFloatImage>(e, "fimage", factories);
    RegisterImageSize<CFloatImage>(e, "fimage", "void Copy(const fimage &in)");
    e->RegisterObjectMethod("fimage", "void SetRGB(uint, uint, float, float, float)", asFUNCTION(FloatSetRGB),
                            asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("fimage", "float Luma(uint, uint)", asFUNCTION(FloatLuma), asCALL_CDECL_OBJFIRST);
    RegisterAccessors<CFloatImage, ScriptFPixel>(e, "fimage", "float", "fpixel &Pixel(uint x, uint y)");
}

void RegisterMath(asIScriptEngine* e)
{
    // The add-on registers its bit conversions and its functions together;
    // ours go first. Order has no effect: bytecode is never loaded.
    if (!std::strstr(asGetLibraryOptions(), "AS_MAX_PORTABILITY")) {
        // These four use a native calling convention, which the library does not offer when built
        // for maximum portability.
        e->RegisterGlobalFunction("float min(float, float)", asFUNCTION(Min), asCALL_CDECL);
        e->RegisterGlobalFunction("float max(float, float)", asFUNCTION(Max), asCALL_CDECL);
        e->RegisterGlobalFunction("float clamp(float, float, float)", asFUNCTION(Clamp), asCALL_CDECL);
        e->RegisterGlobalFunction("uint clamp255(uint)", asFUNCTION(Clamp255), asCALL_CDECL);
    }
    RegisterScriptMath(e);
}

} // namespace

void RegisterScriptAPI(asIScriptEngine* engine)
{
    RegisterRandom(engine);
    RegisterPixelTypes(engine);
    RegisterByteImage(engine);
    RegisterFloatImage(engine);
    RegisterMath(engine);
    // The flag makes this the default array type, so scripts can write int[] as well as
    // array<int>.
    RegisterScriptArray(engine, true);
}

} // namespace torvane
