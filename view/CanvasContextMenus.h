#pragma once
// The canvas's right-button menus (object, node, texture, perspective and
// frame-file object) as menu resources; registered once, when first needed.

void RegisterCanvasContextMenus();
