#pragma once
// The program's application object for tests that make it without starting
// it: the first call installs the services the application object answers
// itself (its settings, texture registry, font table, collected PDF pages and
// library section), as the start does; the windows' services stay the tests'
// doubles or the floors' own answers.

#include "app/VistrelApp.h"
#include "tests/controls/MiddleServicesDouble.h"
#include "tests/document/DocumentServicesDouble.h"
#include "tests/objects/ObjectServicesDouble.h"
#include "tests/raster/RasterServicesDouble.h"
#include "tests/view/ViewServicesDouble.h"

inline CVistrelApp* TestVistrelApp()
{
    static CVistrelApp* const app = [] {
        CVistrelApp* made = GetVistrelApp();
        SwapRasterService(&RasterServices::imageStore, made);
        SwapRasterService(&RasterServices::imageCompression, made);
        SwapObjectService(&ObjectServices::textures, made);
        SwapMiddleService(&MiddleServices::controlResources, made);
        SwapMiddleService(&MiddleServices::pdfPages, made);
        SwapMiddleService(&MiddleServices::librarySection, made);
        SwapDocumentService(&DocumentServices::application, made);
        SwapDocumentService(&DocumentServices::programState, made);
        SwapViewService(&ViewServices::application, made);
        return made;
    }();
    return app;
}
