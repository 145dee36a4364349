#pragma once
// The paint-style presets the program ships ("NPR/Presets/*.prs", "None.prs"
// first) and the brushes and papers they paint with ("NPR/Brushes",
// "NPR/Paper"), all computed here. The program only reads presets; this is
// their one writer, in the record layout the program reads.

#include <filesystem>

class CVistrelDoc;

namespace factory {

// Writes the media, the presets and each preset's thumbnail (a sample
// shape painted with it); false when anything could not be written.
bool WritePaintStyles(CVistrelDoc& doc, const std::filesystem::path& program);

} // namespace factory
