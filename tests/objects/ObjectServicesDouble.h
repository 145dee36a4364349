#pragma once
// The drawing objects' services of a test's own, standing in for the program
// while it lives: neutral answers (no texture found, frame files unknown,
// missing lists of its own) that a test's double overrides. It puts back what
// was installed before. SwapObjectService puts one service of a test's in
// place instead.

#include "objects/ObjectServices.h"
#include "tests/common/SwapService.h"

class ObjectServicesDouble : public ITextureServices {
public:
    ObjectServicesDouble() : m_previous(SetObjectServices({this})) {}
    ~ObjectServicesDouble() override { SetObjectServices(m_previous); }
    ObjectServicesDouble(const ObjectServicesDouble&) = delete;
    ObjectServicesDouble& operator=(const ObjectServicesDouble&) = delete;

    const BYTE* FindTexture(const CString&, int*, int*, LPCTSTR) override { return nullptr; }
    const BYTE* AddTexture(const CString&, int*, int*, LPCTSTR, int) override { return nullptr; }
    CString FindLibraryFile(int, const CString&) override { return CString(); }
    CStringList& MissingTextures() override { return missing; }
    CStringList& MissingTransparencyTextures() override { return missingTransparency; }
    int AddFrameFile(const CString&) override { return 0; }
    bool GetFrameFileInfo(int, int&, int&, int&, int&) override { return false; }
    const BYTE* GetFrameFilePicture(int, int, int&, int&, int&, bool, bool) override { return nullptr; }

    CStringList missing;
    CStringList missingTransparency;

private:
    ObjectServices m_previous;
};

template <class Interface>
Interface* SwapObjectService(Interface* ObjectServices::*member, typename SwapServiceSame<Interface>::Type* service)
{
    return SwapService(SetObjectServices, GetObjectServices, member, service);
}
