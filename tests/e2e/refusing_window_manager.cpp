// A window manager that does not give a window the size it asks for once the window is mapped,
// as tiling window managers and maximised windows do. It frames nothing and places nothing:
// before its map a window gets every place and size it asks for; after it,
//   refusing_window_manager refuse   answers each ConfigureRequest with a synthetic ConfigureNotify
//                                    of the window's unchanged geometry (ICCCM 4.1.5);
//   refusing_window_manager shrink   gives three quarters of each side asked for (rounded down),
//                                    and the place asked for.
// It announces itself (_NET_SUPPORTING_WM_CHECK), publishes the whole screen as the work area and
// frame extents of 0 on each window it maps, prints "ready" once it holds the root's redirection,
// and then one line for each request after the map that asks for a size:
//   asked <width>x<height> gave <width>x<height>
#include <cstdio>
#include <cstring>
#include <set>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "OpenDisplay.h"

namespace {

bool anotherManager = false;

int NoteRedirectRefused(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) anotherManager = true;
  return 0;
}

// Windows go away under our feet (destroyed between their request and our answer): ignore that.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void SetCardinals(Display* display, Window window, const char* name, const long* values, int count) {
  XChangeProperty(display, window, XInternAtom(display, name, False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values), count);
}

void Announce(Display* display, Window root) {
  const Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom checkAtom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  for (Window window : {root, check}) {
    XChangeProperty(display, window, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  }
  const Atom supported[] = {XInternAtom(display, "_NET_WORKAREA", False),
                            XInternAtom(display, "_NET_FRAME_EXTENTS", False)};
  XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(supported), 2);
  const Screen* screen = DefaultScreenOfDisplay(display);
  const long workArea[] = {0, 0, WidthOfScreen(screen), HeightOfScreen(screen)};
  SetCardinals(display, root, "_NET_WORKAREA", workArea, 4);
}

// ICCCM 4.1.5: a request the window manager does not act on is answered with a synthetic
// ConfigureNotify of the geometry the window keeps, in root coordinates.
void AnswerUnchanged(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return;
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.display = display;
  event.xconfigure.event = window;
  event.xconfigure.window = window;
  event.xconfigure.x = attributes.x;
  event.xconfigure.y = attributes.y;
  event.xconfigure.width = attributes.width;
  event.xconfigure.height = attributes.height;
  event.xconfigure.border_width = attributes.border_width;
  event.xconfigure.above = None;
  event.xconfigure.override_redirect = False;
  XSendEvent(display, window, False, StructureNotifyMask, &event);
}

void Grant(Display* display, const XConfigureRequestEvent& request, unsigned long mask, XWindowChanges changes) {
  XConfigureWindow(display, request.window, static_cast<unsigned>(mask), &changes);
}

XWindowChanges AsAsked(const XConfigureRequestEvent& request) {
  XWindowChanges changes{};
  changes.x = request.x;
  changes.y = request.y;
  changes.width = request.width;
  changes.height = request.height;
  changes.border_width = request.border_width;
  changes.sibling = request.above;
  changes.stack_mode = request.detail;
  return changes;
}

}  // namespace

int main(int argc, char** argv) {
  const bool shrink = argc == 2 && std::strcmp(argv[1], "shrink") == 0;
  if (argc != 2 || (!shrink && std::strcmp(argv[1], "refuse") != 0)) {
    std::fprintf(stderr, "usage: refusing_window_manager refuse|shrink\n");
    return 2;
  }
  Display* display = OpenDisplayOrExit("refusing_window_manager");
  const Window root = DefaultRootWindow(display);
  XSetErrorHandler(NoteRedirectRefused);
  XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  if (anotherManager) {
    std::fprintf(stderr, "refusing_window_manager: another window manager runs\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  Announce(display, root);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);

  std::set<Window> mapped;
  const long noFrame[] = {0, 0, 0, 0};
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case MapRequest:
        SetCardinals(display, event.xmaprequest.window, "_NET_FRAME_EXTENTS", noFrame, 4);
        XMapWindow(display, event.xmaprequest.window);
        mapped.insert(event.xmaprequest.window);
        break;
      case DestroyNotify:
        mapped.erase(event.xdestroywindow.window);
        break;
      case ConfigureRequest: {
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        const unsigned long sizeBits = request.value_mask & (CWWidth | CWHeight);
        if (!mapped.count(request.window)) {
          Grant(display, request, request.value_mask, AsAsked(request));
          break;
        }
        XWindowAttributes before;
        if (!XGetWindowAttributes(display, request.window, &before)) break;
        const int askedWidth = request.value_mask & CWWidth ? request.width : before.width;
        const int askedHeight = request.value_mask & CWHeight ? request.height : before.height;
        int gaveWidth = before.width;
        int gaveHeight = before.height;
        if (shrink) {
          XWindowChanges changes = AsAsked(request);
          if (sizeBits != 0) {
            changes.width = gaveWidth = askedWidth * 3 / 4;
            changes.height = gaveHeight = askedHeight * 3 / 4;
          }
          const unsigned long mask = sizeBits != 0 ? request.value_mask | CWWidth | CWHeight : request.value_mask;
          Grant(display, request, mask, changes);
        } else {
          AnswerUnchanged(display, request.window);
        }
        XSync(display, False);
        if (sizeBits != 0) {
          std::printf("asked %dx%d gave %dx%d\n", askedWidth, askedHeight, gaveWidth, gaveHeight);
          std::fflush(stdout);
        }
        break;
      }
      default:
        break;
    }
  }
}
