#pragma once
// Per-user settings by section and entry, kept in a UTF-8 INI file in place of
// a registry key. Sections and entries match
// without regard to case and keep the spelling they were first written with.
// Every write replaces the whole file atomically (a new file, flushed, then
// renamed over the old one), so a crash leaves either the old or the new
// profile, never a mixture. A missing or damaged file reads as defaults.
// All members may be called from any thread.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <mutex>
#include <string>
#include <vector>

class CProfile {
public:
    explicit CProfile(const CString& path);
    virtual ~CProfile() = default;
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    const CString& GetPath() const { return m_path; }

    // A stored negative number comes back as its 32-bit pattern, as from the registry.
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const;
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr) const;
    // FALSE when the entry is missing, empty or not hex.
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, std::vector<BYTE>& data) const;
    // The caller frees *data with delete[]; on FALSE *data is nullptr and *bytes 0.
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes) const;

    // FALSE when the file cannot be written; the profile then keeps its old
    // value. Writing the value an entry holds already leaves the file alone.
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    // A null value removes the entry, a null entry the whole section.
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes);

protected:
    // Puts the finished temporary file in place of the profile file.
    virtual bool ReplaceFile(const std::string& temporaryPath, const std::string& profilePath);

private:
    struct Entry {
        CString name;
        CString value;
    };
    struct Section {
        CString name;
        std::vector<Entry> entries;
    };
    typedef std::vector<Section> Sections;

    const CString* Find(LPCTSTR section, LPCTSTR entry) const;
    void LoadOnce() const;
    BOOL Store(LPCTSTR section, LPCTSTR entry, const CString* value);
    bool WriteFile(const Sections& sections);

    const CString m_path;
    mutable std::mutex m_mutex;
    mutable bool m_loaded = false;
    mutable Sections m_sections;
};

// The program's settings: $XDG_CONFIG_HOME/Orvanta/VstrelZEN5.conf.
CProfile& AfxGetAppProfile();
// The engine library's own settings: $XDG_CONFIG_HOME/Torvane/TorvaneDll_U.ini.
CProfile& AfxGetEngineProfile();
