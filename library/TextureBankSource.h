#pragma once
// The texture source the program installs, put together from the lower
// floors' own parts: one texture registry, the library folders (user copy,
// then factory copy beside the program) and the frame-file cache. Installed
// while it lives (what was installed before comes back after it): the factory tool renders its styles and paint presets with
// it, and each test starts with an empty registry and no missing textures.

#include "animation/FBFCache.h"
#include "animation/LibraryFolders.h"
#include "library/TextureBank.h"
#include "objects/ObjectServices.h"

class TextureBankSource : public ITextureServices {
public:
    TextureBankSource() : m_previous(SetObjectServices({this})) {}
    ~TextureBankSource() override { SetObjectServices(m_previous); }
    TextureBankSource(const TextureBankSource&) = delete;
    TextureBankSource& operator=(const TextureBankSource&) = delete;

    const BYTE* FindTexture(const CString& name, int* width, int* height, LPCTSTR kind) override
    {
        return bank.FindTexture(name, width, height, kind);
    }
    const BYTE* AddTexture(const CString& path, int* width, int* height, LPCTSTR kind, int keepFullPath) override
    {
        return bank.AddTexture(path, width, height, kind, keepFullPath);
    }
    CString FindLibraryFile(int libraryKind, const CString& fileName) override
    {
        return LibraryFilePath(libraryKind, fileName, true);
    }
    CStringList& MissingTextures() override { return missing; }
    CStringList& MissingTransparencyTextures() override { return missingTransparency; }
    int AddFrameFile(const CString& path) override { return frames.AddFile(path); }
    bool GetFrameFileInfo(int id, int& width, int& height, int& frameCount, int& frameRate) override
    {
        return frames.GetInfo(id, width, height, frameCount, frameRate);
    }
    const BYTE* GetFrameFilePicture(int id, int frame, int& width, int& height, int& bytesPerPixel, bool loop,
                                    bool reverse) override
    {
        return frames.GetFrame(id, frame, width, height, bytesPerPixel, loop, reverse);
    }

    CTextureBank bank;
    CStringList missing;
    CStringList missingTransparency;
    CFBFCache frames;

private:
    ObjectServices m_previous;
};
