#pragma once
// The frame size presets of "Animation Frame Size/Rate": the user's list in
// "usersizes.lib" (three string arrays of equal length: names, descriptions,
// size strings) and the texts that describe one frame size. A size string
// is "w,h" for 1x and "2:w,h" or "4:w,h" for the Mega Render factors, whose
// numbers are the frame size multiplied by the factor.

#include "platform/framework/Archive.h"
#include "platform/framework/Collections.h"
#include "platform/framework/String.h"

struct UserSizePresets {
    CStringArray names;
    CStringArray descriptions;
    CStringArray sizes;

    int GetCount() const { return static_cast<int>(names.GetSize()); }
    void RemoveAll();
    void Add(const CString& name, const CString& description, const CString& size);
    void RemoveAt(int index);
    void Copy(const UserSizePresets& other);
    // The three arrays in the file's order. Loading replaces the presets only
    // when the whole archive was read; it raises the archive exception on
    // damage (counts that the bytes left cannot hold, or three counts that
    // differ).
    void Serialize(CArchive& ar);
};

// "<Documents>/Vistrel5/Animation/usersizes.lib"; the folder is made when make is set.
CString UserSizesPath(bool make);
// The presets of the file into presets; empty when it is missing or damaged.
void LoadUserSizes(const CString& path, UserSizePresets& presets);
// Writes a new file in place of the old one; false when anything failed.
bool SaveUserSizes(const CString& path, UserSizePresets& presets);

// "(%d x %d)", with " 2x Mega Render" or " 4x Mega Render" for modes 1 and 2.
CString SizePresetDescription(int width, int height, int megaRender);
// "%d,%d", "2:%d,%d" or "4:%d,%d" of the frame size times the factor.
CString SizePresetString(int width, int height, int megaRender);

// What choosing a preset does to the frame: the mode always, each size only
// when its number is above 0 (already divided by the mode's factor).
struct ParsedSizePreset {
    int megaRender = 0;
    int width = 0;
    int height = 0;
};
ParsedSizePreset ParseSizePreset(const CString& text);
// The factor of a Mega Render mode: 1, 2 or 4.
int MegaRenderFactor(int megaRender);
