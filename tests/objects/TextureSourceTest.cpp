// The drawing objects take their texture pictures and frame files from the
// installed texture source: what they ask of it and what they do with its answers.

#include "objects/DrawObject.h"
#include "objects/ObjectServices.h"
#include "objects/TextureServices.h"
#include "tests/objects/DrawObjectFixtures.h"
#include "tests/objects/ObjectServicesDouble.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace texture_source_test {

// A texture source whose library holds one 2 × 1 picture (red, blue) and one
// frame file of 30 × 20.
class FakeTextureSource : public ITextureServices {
public:
    // Puts this object into the shared texture service slot and remembers the previous occupant,
    // which the destructor puts back. Create it before the drawing calls that need it, and let
    // several of them end in reverse order.
    FakeTextureSource() : m_previous(SwapObjectService(&ObjectServices::textures, this)) {}
    ~FakeTextureSource() override { SwapObjectService(&ObjectServices::textures, m_previous); }
    // A copy's destructor would write the slot a second time, so copying is ruled out.
    FakeTextureSource(const FakeTextureSource&) = delete;
    FakeTextureSource& operator=(const FakeTextureSource&) = delete;

    const BYTE* FindTexture(const CString& name, int* width, int* height, LPCTSTR kind) override
    {
        // Logged before the lookup, so questions that find nothing are recorded too.
        asked.push_back("find " + name.ToUtf8() + " " + CString(kind).ToUtf8());
        const auto found = registered.find(name.ToUtf8());
        if (found == registered.end()) return nullptr;
        *width = 2, *height = 1;
        return kStripe;
    }
    const BYTE* AddTexture(const CString& path, int* width, int* height, LPCTSTR kind, int) override
    {
        asked.push_back("add " + path.ToUtf8() + " " + CString(kind).ToUtf8());
        if (path != u"library/Stripe.png") return nullptr;
        // Registered under the bare file name, not the path: a later FindTexture with the object's
        // texture name then succeeds.
        registered["Stripe.png"] = true;
        *width = 2, *height = 1;
        return kStripe;
    }
    CString FindLibraryFile(int libraryKind, const CString& fileName) override
    {
        asked.push_back("library " + std::to_string(libraryKind) + " " + fileName.ToUtf8());
        // An empty path is the answer for a file the library lacks.
        return fileName == u"Stripe.png" ? CString(u"library/Stripe.png") : CString();
    }
    CStringList& MissingTextures() override { return missing; }
    CStringList& MissingTransparencyTextures() override { return missingTransparency; }
    // Only walk.fbf gets an id, 7; 0 stands for failure, and GetFrameFileInfo accepts no id but 7.
    int AddFrameFile(const CString& path) override { return path == u"walk.fbf" ? 7 : 0; }
    bool GetFrameFileInfo(int id, int& width, int& height, int& frameCount, int& frameRate) override
    {
        if (id != 7) return false;
        width = 30, height = 20, frameCount = 4, frameRate = 10;
        return true;
    }
    const BYTE* GetFrameFilePicture(int, int, int&, int&, int&, bool, bool) override { return nullptr; }

    // The calls in the order they came, which lets a test check both what was asked and how often.
    std::vector<std::string> asked;
    std::map<std::string, bool> registered;
    CStringList missing;
    CStringList missingTransparency;

private:
    static constexpr BYTE kStripe[6] = {255, 0, 0, 0, 0, 255};
    // Not owned: it is only kept to be put back.
    ITextureServices* m_previous;
};

COLORREF Colour(const CDrawObject& o, int x, int y)
{
    const BYTE* p = RenderedPixel(o, x, y);
    return RGB(p[2], p[1], p[0]);
}

TEST(TextureSource, FillPicturesAreLookedUpLoadedOnceAndTiled)
{
    FakeTextureSource source;
    auto o = PlacedObject(OBJ_SQUARE, 0, 0, 4, 2, 0);
    o->sTextureName = u"Stripe.png";
    o->Render();
    o->Render();
    // The first render asks three times: a failed find, the library search, then the load. The
    // second render finds the registered picture at once and adds just one entry.
    EXPECT_EQ(source.asked, (std::vector<std::string>{"find Stripe.png TXT", "library 0 Stripe.png",
                                                      "add library/Stripe.png TXT", "find Stripe.png TXT"}));
    // Even columns are red and odd ones blue. Reading row 1 also shows that the picture, one row
    // high, repeats downwards.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Colour(*o, x, 1), x % 2 ? RGB(0, 0, 255) : RGB(255, 0, 0)) << x;
    EXPECT_TRUE(source.missing.IsEmpty());
}

TEST(TextureSource, MissingPicturesGoToTheSourcesListUnderTheirFileName)
{
    FakeTextureSource source;
    // The second name is a full Windows path; the list must hold only what follows its last
    // backslash.
    for (const char16_t* name : {u"Gone.png", u"C:\\Old\\Lost.jpg"}) {
        auto o = PlacedObject(OBJ_SQUARE, 0, 0, 4, 2, 0);
        o->sTextureName = name;
        o->Render();
        // The object drops the name it could not resolve and is drawn in its plain fill colour.
        EXPECT_TRUE(o->sTextureName.IsEmpty());
        EXPECT_EQ(Colour(*o, 0, 0), o->FillColor);
    }
    ASSERT_EQ(source.missing.GetCount(), 2);
    EXPECT_EQ(source.missing.GetHead(), CString(u"Gone.png"));
    EXPECT_EQ(source.missing.GetTail(), CString(u"Lost.jpg"));
}

TEST(TextureSource, FrameFileObjectsTakeTheFramesSize)
{
    FakeTextureSource source;
    CDrawObject o;
    // The rectangle is 100 × 100, but the object takes the frame's 30 × 20; the checks allow one
    // unit of rounding.
    o.MakeFBFObject(CRect(10, 10, 110, 110), u"walk.fbf", u"Walk", 0);
    EXPECT_EQ(o.FBFID, 7);
    EXPECT_EQ(o.sTextureName, CString(u"walk.fbf"));
    EXPECT_NEAR(o.Box.Width, 30, 1);
    EXPECT_NEAR(o.Box.Height, 20, 1);

    CDrawObject unknown;
    // The source answers 0 for this path, so the object keeps neither an id nor a texture name.
    unknown.MakeFBFObject(CRect(10, 10, 110, 110), u"other.fbf", u"Other", 0);
    EXPECT_EQ(unknown.FBFID, 0);
    EXPECT_TRUE(unknown.sTextureName.IsEmpty());
}

}  // namespace texture_source_test
