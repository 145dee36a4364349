#pragma once
// The effect-graph dialog, in shape mode, as the view's Shape Torvane runner;
// the start installs it.

class IShapeTorvaneServices;

IShapeTorvaneServices& ShapeTorvaneDialog();
