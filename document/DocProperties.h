#pragma once
// What "Document Properties" shows and edits for the document's Canvas
// Color command. The dialog itself is plugged in by whoever provides it; the
// document hands it the values and takes them back after OK. Without one,
// the command answers Cancel and changes nothing.

#include "platform/framework/Types.h"

#include <functional>

class CVistrelDoc;

struct CDocPropertiesValues {
    CVistrelDoc* document = nullptr;
    COLORREF canvasColor = 0;
    int canvasWidth = 0;
    int canvasHeight = 0;
    // Shown only.
    int objectCount = 0;
    int textureCount = 0;
    int groupCount = 0;
    int vectorCount = 0;
    int packageEditing = 0;
    // "Dynamic Update of Package Canvas Size (Default)": PackageFixedSize is 0.
    int dynamicPackageSize = 0;
    // "Package has Transparent Background": PackageOpaque is 0.
    int transparentPackage = 0;
};

// Runs the dialog over the values; true for OK with the edited values.
typedef std::function<bool(CDocPropertiesValues& values)> DocPropertiesRunner;
// An empty runner restores the one that answers Cancel.
void SetDocPropertiesRunner(DocPropertiesRunner runner);
