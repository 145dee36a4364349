#pragma once
// The effect-graph dialog in shape mode as "Shape Torvane" runs it. The
// dialog lives with the effect graphs; the program installs a runner over it
// at start (view/ViewServices.h), tests install their own. Without a runner
// the command ends as Cancel does.

#include "platform/framework/String.h"

class CDIBSection;
class CVistrelView;

class IShapeTorvaneServices {
public:
    virtual ~IShapeTorvaneServices() = default;
    // Runs the dialog modally on the effect folder ("TorvaneShape") over the
    // 32-bit image; on IDOK output holds the dialog's result. Answers IDOK
    // or another end.
    virtual int Run(const CString& effectFolder, const CDIBSection& image, CDIBSection& output, CVistrelView* view) = 0;
};
