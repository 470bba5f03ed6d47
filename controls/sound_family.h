// The sound family the library start registers for the actions and the
// built-ins: the sound functions of controls/sound.h and the telephone.
#pragma once

#include "language/actions/service_families.h"

const cSoundFunctions& builtSoundFunctions();
