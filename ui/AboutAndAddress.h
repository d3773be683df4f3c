// The About window's state.
#pragma once

#include "ui/forms/AboutFrame.h"

#include <wx/weakref.h>

// The About window made by an earlier click. It is a weak reference: closing
// the window destroys it and this becomes null, so a later click never
// touches a window that is gone.
extern wxWeakRef<AboutFrame> aframe;
// That window's id; 0 until one is made.
extern int g_aboutwinid;

