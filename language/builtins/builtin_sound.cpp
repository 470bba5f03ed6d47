// Sound and video built-ins: a sound file played (or the sound stopped), a
// track of the audio CD, and the picture size of an AVI file. They go
// through the sound family registered at start; none stops the procedure.
#include <string>

#include "core/file_name.h"
#include "language/actions/service_families.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_table_access.h"

namespace {

// An empty name stops the sound playing instead.
void soundPlayBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = a.text();
  if (name.empty()) {
    soundFunctions().stop();
  } else {
    cString file = resolveRunFileName(*call.executor, name.c_str());
    soundFunctions().play(file.data());
  }
  truth(r, true);
}

// Track 0 stops the CD.
void soundPlayCdBuiltin(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  int32_t track = a.integer();
  if (track == 0) {
    soundFunctions().stopCD();
    return truth(r, true);
  }
  truth(r, soundFunctions().playCD(track) != 0);
}

void soundQuitBuiltin(const BuiltinCall&, BuiltinResult& r) {
  soundFunctions().stop();
  truth(r, true);
}

// Only AVI files are asked; 0 for anything else or a file that cannot be
// opened.
void videoSizeBuiltin(const BuiltinCall& call, BuiltinResult& r, bool width) {
  BuiltinArgs a(call);
  std::string name = a.text();
  cFileName file(resolveRunFileName(*call.executor, name.c_str()).data());
  int cx = 0;
  int cy = 0;
  if (file.isExtension("AVI") && !soundFunctions().videoSize(file, &cx, &cy)) cx = cy = 0;
  r.word = static_cast<uint32_t>(width ? cx : cy);
}

void videoWidthBuiltin(const BuiltinCall& call, BuiltinResult& r) { videoSizeBuiltin(call, r, true); }
void videoHeightBuiltin(const BuiltinCall& call, BuiltinResult& r) { videoSizeBuiltin(call, r, false); }

const BuiltinEntry kSoundEntries[] = {
    {{75, -1}, soundPlayBuiltin},   {{76, -1}, soundPlayCdBuiltin}, {{77, -1}, soundQuitBuiltin},
    {{78, -1}, videoWidthBuiltin},  {{79, -1}, videoHeightBuiltin},
};

}  // namespace

void installSoundBuiltins() { installBuiltins(kSoundEntries); }
