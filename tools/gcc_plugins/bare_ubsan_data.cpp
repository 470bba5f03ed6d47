// A compiler plug-in for the sanitised builds: the records the
// undefined-behaviour checks keep for their reports (where a check stands,
// the types it names) are placed in a section of their own, which the
// address sanitizer then leaves as they are.
//
// Without it the address sanitizer treats each such record as one of the
// program's globals: it pads it with a red zone and describes it in a table
// the sanitizer reads at start. Nothing of ours ever reads those records,
// so the padding guards nothing, yet they were nine in ten of the globals
// a test program registered (152,000 of 163,000), two thirds of the run
// time's relocations and three quarters of its writable data, and a third
// of the CPU time a test program took to start and exit (the loader fixes
// up every record, the sanitizer poisons every red zone, the leak check
// walks all of it at exit). The checks and their reports stay as they are;
// our own globals keep their red zones.
#include <gcc-plugin.h>
#include <plugin-version.h>
#include <tree.h>
#include <cgraph.h>

#include <cstring>

int plugin_is_GPL_compatible;

namespace {

// The records are made while functions are compiled, so each function's are
// placed once it is done; the sanitizer decides on padding only when the
// globals are written out after the last function. New symbols go to the
// front of the compiler's list in the order they are made: the walk stops
// at the first one the previous walk saw.
int lastSeenOrder = -1;

// Only the writable records (all of them with this compiler) move: a
// section holds either writable or read-only data, and a read-only record
// would stay padded, as before.
bool isCheckRecord(tree decl) {
  if (!VAR_P(decl) || !DECL_ARTIFICIAL(decl) || !DECL_NAME(decl) || TREE_READONLY(decl)) return false;
  static const char kPrefix[] = "*.Lubsan_";
  return std::strncmp(IDENTIFIER_POINTER(DECL_NAME(decl)), kPrefix, sizeof kPrefix - 1) == 0;
}

void placeNewCheckRecords(void*, void*) {
  symtab_node* first = symtab->first_symbol();
  for (symtab_node* node = first; node && node->order > lastSeenOrder; node = node->next) {
    varpool_node* var = dyn_cast<varpool_node*>(node);
    if (!var || !isCheckRecord(var->decl) || DECL_SECTION_NAME(var->decl)) continue;
    set_decl_section_name(var->decl, ".data.rel.local.qo_check_records");
  }
  if (first) lastSeenOrder = first->order;
}

}  // namespace

int plugin_init(plugin_name_args* info, plugin_gcc_version* version) {
  if (!plugin_default_version_check(version, &gcc_version)) return 1;
  register_callback(info->base_name, PLUGIN_ALL_PASSES_END, placeNewCheckRecords, nullptr);
  return 0;
}
