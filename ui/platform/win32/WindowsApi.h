#pragma once
// <windows.h> for the backend's files. The layer's message names (WM_SIZE, MK_SHIFT, ...) are
// Windows' own with the same values, and <windows.h> makes them macros: the layer's headers come
// first so that its declarations are read before the macros exist.
#include "ui/classes/Messages.h"
#include "ui/platform/Platform.h"

#include <windows.h>

#undef CreateWindow  // WindowSystem::CreateWindow, not CreateWindowW
