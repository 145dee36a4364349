#pragma once
// Turns an animated GIF into a frame file beside it, after asking the user.

#include "platform/framework/String.h"

// The frame file's path; empty when the file is no animation (a still GIF
// included), the user declines or the conversion fails, so that the caller
// imports the file as a plain picture.
CString ImportGifAsFBF(const CString& gifPath);
