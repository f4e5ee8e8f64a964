/*
 * Expands the atom list twice, into names and member addresses in the same order, so that reply i
 * lands in member i.
 */
#include "ui/platform/x11/Atoms.h"

#include <iterator>

namespace ui::platform::x11 {

void Atoms::Intern(Display* display) {
#define UI_X11_ATOM_NAME(member, name) const_cast<char*>(name),
#define UI_X11_ATOM_ADDRESS(member, name) &member,
  char* names[] = {UI_X11_ATOMS(UI_X11_ATOM_NAME)};
  Atom* targets[] = {UI_X11_ATOMS(UI_X11_ATOM_ADDRESS)};
#undef UI_X11_ATOM_NAME
#undef UI_X11_ATOM_ADDRESS
  Atom values[std::size(names)];
  // False makes the server create names it does not know yet.
  XInternAtoms(display, names, static_cast<int>(std::size(names)), False, values);
  for (std::size_t i = 0; i < std::size(names); ++i) *targets[i] = values[i];
}

}  // namespace ui::platform::x11
