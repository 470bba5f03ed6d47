// A running form on a private X server, used as a person would.
#pragma once

#include "tests/forms/form_on_display_fixture.h"
#include "tests/forms/running_form_fixture.h"

namespace formtest {

using RunningFormOnDisplay = OnDisplay<RunningForm>;

}  // namespace formtest
