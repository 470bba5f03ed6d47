// The sound and telephone functions and the server functions that actions
// call. Neither needs a view, a document or a dialog of the running
// application, so neither goes through the language host: each is a
// family that registers its functions when the library starts, as a
// library registers its functions. Until its family is built the
// functions in place fail saying so (stopping a sound does nothing).
#pragma once

#include "core/cstring.h"

// What a server action hands over: the statement or table, the target table
// file and the copy mode (2 append, 3 replace, 4 create anew).
struct cServerCopy {
  const char* source = nullptr;
  const char* targetPath = nullptr;
  int copyMode = 2;
};

// Plays a sound file, stops the sound playing, dials a number, plays and
// stops a track of the audio CD, reads the picture size of a video file.
// Each answers 1, or 0 with the message in the error state or shown.
struct cSoundFunctions {
  int (*play)(const char* path);
  void (*stop)();
  int (*dial)(const char* number, const char* calledParty);
  int (*playCD)(int track);
  void (*stopCD)();
  // Width and height in pixels; 0 when the file cannot be opened.
  int (*videoSize)(const char* path, int* width, int* height);
};

// Server connections: the current connection's first five texts (data
// source, user id, password, server, database), counts, copies into table
// files, information texts, options and conditions checked on the server
// (message empty when the condition holds). Each answers 1, or 0 with the
// message in the error state.
struct cServerFunctions {
  int (*setConnect)(const cString (&texts)[5]);
  int (*count)(const char* statement, long* count);
  int (*execute)(const cServerCopy& copy);
  int (*table)(const cServerCopy& copy);
  int (*infoStr)(const char* name, cString& text);
  int (*setOption)(const char* name, long value);
  int (*checkCondition)(const char* statement, const char* condition, cString& message);
};

// The functions in place.
const cSoundFunctions& soundFunctions();
const cServerFunctions& serverFunctions();
// Registers a family's functions (null: those of the family not built);
// answers the ones registered before, for a caller that puts them back.
const cSoundFunctions* registerSoundFunctions(const cSoundFunctions* functions);
const cServerFunctions* registerServerFunctions(const cServerFunctions* functions);
// The functions of the families not built.
const cSoundFunctions& soundFunctionsNotBuilt();
const cServerFunctions& serverFunctionsNotBuilt();
