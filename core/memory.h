// The allocation family through which every plain block of the system is
// obtained and freed, and the base class whose allocation zero-fills objects.
#pragma once

#include <cstddef>

extern "C" {

void* qo_malloc(unsigned size);
void* qo_calloc(unsigned count, unsigned size);
void* qo_realloc(void* block, unsigned size);
void qo_free(void* block);
// A block for a large picture or file: on whole 2 MB pages where the
// system gives them, so that filling it costs few page faults; not
// cleared; freed with qo_free.
void* qo_malloc_pages(size_t size);
void* memClear(void* block, unsigned size);
}

// Every class of the library derives from cBase: its objects start with all
// fields zero before their constructor runs, so constructors may rely on
// that for fields they do not set.
class cBase {
 public:
  cBase() {}
  ~cBase() {}

  static void* operator new(size_t size);
  static void* operator new[](size_t size);
  static void operator delete(void* block);
  static void operator delete[](void* block);
};
