#pragma once
// The canvas view as the document's capture and clipboard code reaches its
// active canvas (document/CaptureSwitchServices.h); the start installs it.

class ICaptureSwitchServices;

ICaptureSwitchServices& ViewCaptureSwitch();
