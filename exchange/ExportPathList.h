#pragma once
// The paths a vector writer is handed: node paths in drawing order, each
// carrying its export colour, export box (canvas pixels) and open flag. The
// command that builds the list owns the paths and deletes them afterwards;
// the writers only read them and expect no null entries.

#include "objects/Polynome.h"
#include "platform/framework/Collections.h"

using ExportPathList = CArray<CPolynome*, CPolynome*>;
