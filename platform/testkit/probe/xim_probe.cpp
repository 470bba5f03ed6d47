// Connects to the input method that XMODIFIERS names on DISPLAY as a program
// would and makes an input context: it ends 0 once the input method has
// answered both. The test kit runs it with a time limit, since Xlib waits
// for an input method's answer without one.
// Exercised by tests/platform/x11_korean_input_test.cpp.
#include <X11/Xlib.h>

#include <clocale>

int main() {
  if (!std::setlocale(LC_CTYPE, "C.UTF-8") || !XSupportsLocale()) return 2;
  XSetLocaleModifiers("");
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  XIM im = XOpenIM(display, nullptr, nullptr, nullptr);
  if (!im) return 1;
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XIC ic = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window, nullptr);
  if (ic) XDestroyIC(ic);
  XCloseIM(im);
  XCloseDisplay(display);
  return 0;
}
