// The objects that variables of the language's object types own (arrays,
// texts, files, form-object names...). A variable's 4-byte block holds a
// 32-bit handle of its object, never a pointer: the handle resolves only
// while the object lives and only as the type it was made for.
#pragma once

#include <cstdint>

// True for the type codes whose variables hold an object handle.
bool isObjectType(unsigned short type);

// True for the form-object types, whose object is the object's name.
bool isFormObjectType(unsigned short type);

// Makes a new empty object of the type and returns its handle; 0 when no
// object class serves the type in this build.
uint32_t varObjectCreate(unsigned short type);

// Deletes the object of a live handle (nothing for 0 or a stale handle).
void varObjectDestroy(uint32_t handle);

// The object of a live handle made for this type; null otherwise.
void* varObjectGet(uint32_t handle, unsigned short type);

// One object class serving a type: how its objects are made and deleted.
struct VarObjectKind {
  unsigned short type;
  void* (*create)();
  void (*destroy)(void* object);
};

// The object class of a type, or null when none serves it in this build.
const VarObjectKind* varObjectKind(unsigned short type);
