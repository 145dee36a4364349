#pragma once
// The Timeline pane's tool bar and menus live in the main window's command
// table with every other command's caption, icon and key. The table offers
// its registration here as the program loads; the pane asks for it before it
// loads its bar or a menu. Without a registrar the pane finds no resources.

using TimelineResourceRegistrar = void (*)();

void SetTimelineResourceRegistrar(TimelineResourceRegistrar registrar);
void RegisterTimelineResources();
