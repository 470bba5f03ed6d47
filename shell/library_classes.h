// The window classes the library registers when it is loaded, and what it
// keeps of the system classes that five of them are built on (their window
// procedures and extra bytes), so that a superclass can hand the system
// class what it does not handle itself and find its own words after the
// system class's.
#pragma once

#include <functional>

#include "platform/window/window.h"

struct cLibraryObjects;

enum class BaseClass { Edit, ListBox, ComboBox, Static, Media, Count };

struct BaseClassInfo {
  WNDPROC proc = nullptr;  // null when the system has no such class
  int windowExtra = 0;
};

// What the library kept of a system class at start.
const BaseClassInfo& qolBaseClass(BaseClass which);

// Hands a library class the window procedure of the control that owns it:
// every window of the class, those made before included, runs `proc` from
// then on. The controls stand above the shell's class table, so each hands
// its procedure over on its own creation path; until then the class answers
// as its system class (or with the default procedure).
void qolSetClassProc(const char* className, WNDPROC proc);

// The class names in the order they are registered.
extern const int kLibraryClassCount;
const char* libraryClassName(int index);

// Registers every class; `afterBaseClasses` runs after the superclasses of
// system classes and before the library's own classes (the bitmaps are
// loaded there).
void registerLibraryClasses(cLibraryObjects& objects, const std::function<void()>& afterBaseClasses);
