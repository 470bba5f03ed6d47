#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the run time (release), makes the
# sample application under build/ when it is missing, and starts it the way
# a user does: through a copy of the launcher named after the application,
# in the application's folder. Arguments are handed to the launcher.
#
# With no display the run is headless: the application starts, its main
# window is written as a PNG, its start form prints every person to a PDF
# through a private print server, the window is closed; a second run opens
# the address book report over the form and prints it to a PDF of its own
# (the paths are printed); the script says how to work in it on a display
# and ends with the application's exit code.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build"
jobs="${QO_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQO_TESTS=OFF > /dev/null
cmake --build "$build" -j "$jobs"

app="$build/sample"
name="addrbook"
# A sample made before the report joined it is made anew.
if [[ -f "$app/$name.qopi" && ! -f "$app/ADDRESS.RD" ]]; then
  echo "Making the sample application anew: it has no report yet"
  rm -rf "$app"
fi
if [[ ! -f "$app/$name.qopi" ]]; then
  echo "Making the sample application in $app"
  "$build/bin/qosample" "$app"
fi
# The launcher finds the run time beside the platform library it loads.
"$root/scripts/place_launcher.sh" "$build/bin/qolaunch" "$app/$name"
ln -sf "$build/bin/libqoplatform.so" "$app/libqoplatform.so"

picture="$build/$name-main-window.png"
pdf="$build/$name-form.pdf"
report_pdf="$build/$name-report.pdf"
rm -f "$picture"
status=0
if [[ -z "${DISPLAY:-}" || "${QO_HEADLESS:-}" == 1 ]]; then
  # Printing needs a printer: a print server of the run's own, whose
  # default queue writes the PDF, stopped when the run ends.
  source "$root/scripts/print_server.sh"
  trap stop_print_server EXIT
  rm -f "$pdf"
  if start_print_server "$pdf"; then
    export QO_HEADLESS_PRINT=1
  else
    echo "No print server could be started (cupsd), so the form is not printed."
  fi
fi
QO_HEADLESS_PICTURE="$picture" "$app/$name" "$@" || status=$?
if [[ -n "${QO_HEADLESS_PRINT:-}" ]]; then
  stop_print_server
  [[ -f "$pdf" ]] && echo "The start form printed for every person: $pdf"
  # The report, opened over the form as its menu opens it, printed through
  # a print server whose queue writes the report's PDF.
  rm -f "$report_pdf"
  if [[ "$status" == 0 ]] && start_print_server "$report_pdf"; then
    QO_HEADLESS_OPEN=ADDRESS.RD "$app/$name" "$@" || status=$?
    stop_print_server
    [[ -f "$report_pdf" ]] && echo "The address book report, grouped by the first letter of the name: $report_pdf"
  fi
fi
if [[ -f "$picture" ]]; then
  echo "The main window as it was shown: $picture"
  echo "This run had no display, so it only showed the window and closed it. To work in the"
  echo "application, start this script again from a desktop session (an X display, DISPLAY set);"
  echo "the application then stays open until you close its window (or press Alt+F4)."
fi
echo "$name ended with exit code $status"
exit "$status"
