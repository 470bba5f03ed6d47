#!/usr/bin/env bash
# Puts a copy of the launcher in place under the application's name:
#   place_launcher.sh <built launcher> <path in the application's folder>
# The copy is written beside the target and renamed over it, so a copy of
# the application that is running (whose program file cannot be written)
# goes on with the old file while the next start takes the new one.
set -euo pipefail
from="$1"
to="$2"
next="$(mktemp "$to.new.XXXXXX")"
trap 'rm -f "$next"' EXIT
cp "$from" "$next"
chmod 0755 "$next"
mv -f "$next" "$to"
trap - EXIT
