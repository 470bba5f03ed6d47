# A private print server for a run without a desktop: a cupsd of its own in
# a temporary folder, listening on a free loopback port, whose one queue
# (the default printer) writes each job to a PDF file. Sourced by run.sh.
#
#   start_print_server <pdf file>   starts it and exports CUPS_SERVER
#   stop_print_server               waits for the jobs, then stops it and
#                                   removes its folder; a job is waited
#                                   for as long as it moves
# start_print_server answers 1 when cupsd is not installed or does not start.

qo_print_folder=""
qo_print_pid=""
qo_print_output=""

start_print_server() {
  local pdf="$1" cupsd=/usr/sbin/cupsd exec=/usr/lib/cups/daemon/cups-exec
  [[ -x "$cupsd" && -x "$exec" ]] || return 1
  qo_print_output="$pdf"
  qo_print_folder="$(mktemp -d /tmp/qo-print-XXXXXX)"
  chmod 755 "$qo_print_folder"
  local sub
  for sub in spool cache state log bin/backend bin/daemon; do mkdir -p "$qo_print_folder/$sub"; done
  # The scheduler runs its backends through cups-exec from its own folder.
  ln -s "$exec" "$qo_print_folder/bin/daemon/cups-exec"
  cat > "$qo_print_folder/bin/backend/qofile" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && exit 0
out="${DEVICE_URI#qofile:}"
if [ -n "$6" ]; then cat "$6" > "$out"; else cat > "$out"; fi
BACKEND
  chmod 700 "$qo_print_folder/bin/backend/qofile"
  local port holder
  # The system's interpreter by its path (Debian's python3 package): one
  # found first on the PATH may be a version manager's shim that takes most
  # of a second to start. It holds the port it found, bound and not
  # listening, until the scheduler listens there (binding with SO_REUSEADDR,
  # as the holder does) or half a minute passes: a port let go at once
  # could be taken by a connection of another program while the scheduler
  # starts, which then ran without listening.
  exec {holder}< <(/usr/bin/python3 -c '
import socket, time
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 0))
port = s.getsockname()[1]
print(port, flush=True)
end = time.monotonic() + 30
while time.monotonic() < end:
    c = socket.socket()
    try:
        c.connect(("127.0.0.1", port))
        break
    except OSError:
        time.sleep(0.05)
    finally:
        c.close()
')
  read -r port <&"$holder"
  exec {holder}<&-
  cat > "$qo_print_folder/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
  cat > "$qo_print_folder/cups-files.conf" <<CONF
ServerRoot $qo_print_folder
ServerBin $qo_print_folder/bin
RequestRoot $qo_print_folder/spool
TempDir $qo_print_folder/spool
CacheDir $qo_print_folder/cache
StateDir $qo_print_folder/state
ErrorLog $qo_print_folder/log/error_log
AccessLog $qo_print_folder/log/access_log
PageLog $qo_print_folder/log/page_log
CONF
  cat > "$qo_print_folder/printers.conf" <<CONF
<DefaultPrinter pdf>
Info PDF file
DeviceURI qofile:$pdf
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
CONF
  "$cupsd" -f -c "$qo_print_folder/cupsd.conf" -s "$qo_print_folder/cups-files.conf" &
  qo_print_pid=$!
  local waited
  for ((waited = 0; waited < 100; ++waited)); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2> /dev/null; then
      export CUPS_SERVER="127.0.0.1:$port"
      # A destination chosen by the environment would hide the server's.
      unset LPDEST PRINTER
      return 0
    fi
    kill -0 "$qo_print_pid" 2> /dev/null || break
    sleep 0.1
  done
  stop_print_server
  return 1
}

stop_print_server() {
  local moved=$SECONDS seen="" now
  if [[ -n "$qo_print_pid" ]]; then
    # A job's file stays in the spool until its backend is done. A long
    # document on a busy machine takes as long as it takes: the wait goes
    # on while the jobs move (files come and go in the spool, change
    # there, or the output grows), and only half a minute in which nothing
    # moves is a print server that hangs.
    while compgen -G "$qo_print_folder/spool/d*" > /dev/null && ((SECONDS - moved < 30)); do
      now="$(ls -l --time-style=+%s.%N "$qo_print_folder/spool" "$qo_print_output" 2> /dev/null || true)"
      if [[ "$now" != "$seen" ]]; then
        moved=$SECONDS
        seen="$now"
      fi
      sleep 0.1
    done
    kill "$qo_print_pid" 2> /dev/null || true
    wait "$qo_print_pid" 2> /dev/null || true
  fi
  [[ -n "$qo_print_folder" ]] && rm -rf "$qo_print_folder"
  qo_print_folder=""
  qo_print_pid=""
  qo_print_output=""
  unset CUPS_SERVER
}
