// An atom by its name, asked of the server over an xcb connection (one a
// thread beside Xlib's keeps for itself).
// Exercised by tests/platform/x11_input_method_opening_test.cpp.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace qoplat::x11 {

// XCB_NONE when the server could not be asked.
inline uint32_t internedAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const uint32_t atom = reply ? reply->atom : XCB_NONE;
  std::free(reply);
  return atom;
}

}  // namespace qoplat::x11
