# shellcheck shell=bash
# project_display.sh: sourced by ./velmora and tests/support/run_under_wine.sh.
#
# The X display every Wine program of the project runs on: one Xvfb server,
# started the first time one is needed and left running. A prefix's Wine
# session (its server and desktop process) outlives the program that started
# it and serves every later program of the prefix. On a display that went
# away with the command that brought it (an xvfb-run's), or with no display at
# all, those later programs get no window driver and cannot show a dialog.
# One display that stays keeps every session's driver, whoever started it:
# test runs side by side, conversions between them.
VELMORA_DISPLAY=${VELMORA_DISPLAY:-:73}

project_display_answers() {
  /usr/bin/python3 -c 'import socket, sys
s = socket.socket(socket.AF_UNIX)
s.connect("/tmp/.X11-unix/X" + sys.argv[1])' "${VELMORA_DISPLAY#:}" 2>/dev/null
}

# Exports DISPLAY as the project's display, starting it when it is not up.
# False, with a line on standard error, when it cannot be started.
use_project_display() {
  export DISPLAY=$VELMORA_DISPLAY
  project_display_answers && return 0
  local lock waited=0
  exec {lock}>>/tmp/.velmora-display.lock
  flock "$lock"
  if ! project_display_answers; then
    echo "[velmora] starting the X display $VELMORA_DISPLAY (Xvfb) for Wine's windows; it stays for later runs" >&2
    # Detached from this command's output and process group, so that it
    # outlives the command and holds none of its pipes.
    setsid Xvfb "$VELMORA_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 {lock}>&- &
    until project_display_answers; do
      if [ "$waited" -ge 100 ]; then
        exec {lock}>&-
        echo "[velmora] the X display $VELMORA_DISPLAY did not start (Xvfb)" >&2
        return 1
      fi
      sleep 0.1
      waited=$((waited + 1))
    done
  fi
  exec {lock}>&-
}
