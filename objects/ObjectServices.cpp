/*
 * Keeps the services the drawing objects call, and exchanges a null texture service for an object
 * that finds nothing, so that callers can use the pointer without a null test.
 */
#include "objects/ObjectServices.h"

#include "platform/framework/ServiceFallback.h"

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
    // Real members, since the interface hands the lists out by reference: a caller can add names
    // to them even with no texture service installed.
    CStringList m_missing;
    CStringList m_missingTransparency;
};

ObjectServices WithFallbacks(ObjectServices services)
{
    // services is a by-value copy, so the exchange leaves the caller's struct as it was.
    services.textures = ServiceOrFallback<CNoTextureSource>(services.textures);
    return services;
}

using CInstalled = CFloorServices<ObjectServices, WithFallbacks>;

}  // namespace

ObjectServices SetObjectServices(const ObjectServices& services) { return CInstalled::Set(services); }

const ObjectServices& GetObjectServices() { return CInstalled::Get(); }
