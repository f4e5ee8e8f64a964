/*
 * Keeps the member names and the X atom names in one macro list, which is expanded here into the
 * struct's fields and again by Intern into its request. A new row is therefore enough to declare
 * an atom and have it interned.
 */
#pragma once
// The atoms the backend uses, interned in one round trip when the display is opened.
#include <X11/Xlib.h>

namespace ui::platform::x11 {

// X(member, "atom name"); members drop the leading underscore of the EWMH names.
#define UI_X11_ATOMS(X)                                           \
  X(UTF8_STRING, "UTF8_STRING")                                   \
  X(WM_PROTOCOLS, "WM_PROTOCOLS")                                 \
  X(WM_DELETE_WINDOW, "WM_DELETE_WINDOW")                         \
  X(NET_WM_NAME, "_NET_WM_NAME")                                  \
  X(NET_WM_PID, "_NET_WM_PID")                                    \
  X(NET_WM_PING, "_NET_WM_PING")                                  \
  X(NET_WM_ICON, "_NET_WM_ICON")                                  \
  X(NET_WM_USER_TIME, "_NET_WM_USER_TIME")                        \
  X(NET_WM_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE")                    \
  X(NET_WM_WINDOW_TYPE_NORMAL, "_NET_WM_WINDOW_TYPE_NORMAL")      \
  X(NET_WM_WINDOW_TYPE_DIALOG, "_NET_WM_WINDOW_TYPE_DIALOG")      \
  X(NET_WM_STATE, "_NET_WM_STATE")                                \
  X(NET_WM_STATE_MAXIMIZED_VERT, "_NET_WM_STATE_MAXIMIZED_VERT")  \
  X(NET_WM_STATE_MAXIMIZED_HORZ, "_NET_WM_STATE_MAXIMIZED_HORZ")  \
  X(NET_WM_STATE_MODAL, "_NET_WM_STATE_MODAL")                    \
  X(NET_FRAME_EXTENTS, "_NET_FRAME_EXTENTS")                      \
  X(NET_SUPPORTING_WM_CHECK, "_NET_SUPPORTING_WM_CHECK")          \
  X(NET_WORKAREA, "_NET_WORKAREA")                                \
  X(NET_CURRENT_DESKTOP, "_NET_CURRENT_DESKTOP")

// Atom numbers belong to one X server, so they hold only for the display given to Intern; until it
// has run, each field is None.
struct Atoms {
// The row X(NET_WM_PID, "_NET_WM_PID") becomes the field NET_WM_PID, initially None; the string is
// ignored in this expansion.
#define UI_X11_ATOM_MEMBER(member, name) Atom member = None;
  UI_X11_ATOMS(UI_X11_ATOM_MEMBER)
#undef UI_X11_ATOM_MEMBER

  void Intern(Display* display);
};

}  // namespace ui::platform::x11
