#pragma once
// Installs the effect-graph dialog, in shape mode, as the view's Shape
// Torvane runner.

void InstallShapeTorvaneDialog();
