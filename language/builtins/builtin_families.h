// The built-in families: each installs its handlers into the CALL table
// when the language starts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "language/executor/builtin_dispatch.h"

// A handler with the numbers it serves: a method and its global twin, -1
// for none.
struct BuiltinEntry {
  int32_t numbers[2];
  BuiltinHandler handler;
};

void installBuiltins(const BuiltinEntry* entries, size_t count);
template <size_t N>
void installBuiltins(const BuiltinEntry (&entries)[N]) {
  installBuiltins(entries, N);
}

// Text measuring, searching, cutting and converting, and number texts.
void installStringBuiltins();
// Dates and times: building, parts, weekdays, lunar dates, pattern texts.
void installDateBuiltins();
// Numbers: rounding by place, powers and roots, trigonometry, random
// numbers, colours, comparisons.
void installNumberBuiltins();
// Methods of the text, integer, real and picture arrays.
void installArrayBuiltins();
// Methods of the picture value.
void installImageBuiltins();
// Sums, means, bounds and spreads of a field over the run's records.
void installAggregateBuiltins();
// Fields, records and counts of the run's table and view.
void installRecordBuiltins();
// Documents as files and the file-name value.
void installFileBuiltins();
// Text files and the open-file value.
void installTextFileBuiltins();
// The methods of cODBC, the server connection.
void installServerBuiltins();
// The settings file, the registry and the folder chooser values.
void installSettingsBuiltins();
// Procedures, macros, conditions, form commands and the event value.
void installProcedureBuiltins();
// The conversation object with other programs (DDE).
void installDdeBuiltins();

// The methods of the list box and combo box objects of forms.
void installListBuiltins();
// The methods of the calendar objects of forms.
void installCalendarBuiltins();
// The check methods of the toggle button, check box and radio button
// objects of forms.
void installCheckBuiltins();
// The methods every form object has, and their global twins that take the
// object's name: shown, enabled, texts, pictures, colours and places.
void installFormObjectBuiltins();
// Timers, focus, moves and sizes, descriptions and free values of form
// objects, and the methods of edit boxes, split bars and sub-form frames.
void installFormObjectKindBuiltins();

// The methods of the chart objects of forms and reports.
void installChartBuiltins();
// The methods of the media player objects of forms.
void installMediaBuiltins();

// Sound files, audio-CD tracks and the picture size of video files.
void installSoundBuiltins();

// Message boxes, the error display, the logged-in user, the work folder,
// help, the calculator, the status bar, free disk space and key states.
void installAppServiceBuiltins();

// Every family that is built, at the language's start.
void installBuiltinFamilies();
