#include "objects/TextureServices.h"

#include "platform/framework/ServiceSlot.h"

namespace {

class CNoTextureSource : public ITextureServices {
public:
    const BYTE* FindTexture(const CString&, int*, int*, LPCTSTR) override { return nullptr; }
    const BYTE* AddTexture(const CString&, int*, int*, LPCTSTR, int) override { return nullptr; }
    CString FindLibraryFile(int, const CString&) override { return CString(); }
    CStringList& MissingTextures() override { return m_missing; }
    CStringList& MissingTransparencyTextures() override { return m_missingTransparency; }
    int AddFrameFile(const CString&) override { return 0; }
    bool GetFrameFileInfo(int, int&, int&, int&, int&) override { return false; }
    const BYTE* GetFrameFilePicture(int, int, int&, int&, int&, bool, bool) override { return nullptr; }

private:
    CStringList m_missing;
    CStringList m_missingTransparency;
};

CServiceSlot<ITextureServices, CNoTextureSource> g_source;

} // namespace

ITextureServices& GetTextureServices() { return g_source.Get(); }
void SetTextureServices(ITextureServices* source) { g_source.Set(source); }

CString TextureFileNamePart(const CString& path)
{
    for (int i = path.GetLength() - 1; i > 0; --i) {
        if (path[i] == u'\\' || path[i] == u'/') return path.Mid(i + 1);
    }
    return path;
}
