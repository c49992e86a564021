# shellcheck shell=bash
# run_until_exit.sh: sourced by ./velmora and tests/support/run_under_wine.sh.
#
# A Windows program starts Wine's background processes of its prefix when
# they are not running (the desktop's explorer when it makes its first
# window, the services), and they inherit its output. Through a pipe, whoever
# reads the program's output would wait for them too: they stay while any
# program of the prefix runs, minutes in a test run. So the program writes
# into files, which hold no one up, and they are passed on as they grow until
# the program itself ends.

# run_until_exit <stdout file> <stderr file> <command...>: runs the command,
# passing its standard output and error on as they come and keeping them in
# the two files; returns its exit status once it has ended and all it wrote
# has been passed on. Standard input goes to the command. Where
# RUN_UNTIL_EXIT_START_BOUND gives seconds, a command that
# has printed nothing on either stream by then is taken for one that never
# started: it is ended, and the status is 124.
run_until_exit() {
  local out=$1 err=$2 input pid status out_tail err_tail watch="" noted
  shift 2
  : >"$out"
  : >"$err"
  # Where the project's programs note their status (platform/exit_status_note.h):
  # Wine's server kills a program whose Unix process is slow to go after it
  # ended, and its status would be lost.
  noted=$(realpath -m -- "$out").status
  rm -f "$noted"
  exec {input}<&0
  # The command replaces the background shell itself: a shell left waiting
  # for it would say "Terminated" or "Killed" into its output when a signal
  # ends it.
  (
    close_inherited_files
    export VELMORA_EXIT_STATUS_FILE="Z:${noted//\//\\}"
    exec "$@"
  ) <&"$input" >"$out" 2>"$err" &
  pid=$!
  exec {input}<&-
  if [ -n "${RUN_UNTIL_EXIT_START_BOUND:-}" ]; then
    rm -f "$out.unstarted"
    watch_start "$pid" "$RUN_UNTIL_EXIT_START_BOUND" "$out" "$err" &
    watch=$!
  fi
  # tail --pid passes on what is left once the program has ended, then ends.
  tail -q -s 0.2 --pid="$pid" -f -n +1 "$out" &
  out_tail=$!
  tail -q -s 0.2 --pid="$pid" -f -n +1 "$err" >&2 &
  err_tail=$!
  # A program ended by a signal is the caller's to tell: bash's own line
  # ("Killed", with the whole command line) is not for the user.
  { wait "$pid"; } 2>/dev/null
  status=$?
  if [ "$status" -eq $((128 + 9)) ] && [[ "$(cat "$noted" 2>/dev/null)" =~ ^[0-9]+$ ]]; then
    status=$(cat "$noted")
  fi
  rm -f "$noted"
  wait "$out_tail" "$err_tail"
  if [ -n "$watch" ]; then
    kill "$watch" 2>/dev/null
    wait "$watch" 2>/dev/null
    if [ -e "$out.unstarted" ]; then
      rm -f "$out.unstarted"
      status=124
    fi
  fi
  return "$status"
}

# run_detached <command...>: runs the command with no file of its caller
# open but its standard streams: the session's processes outlive everyone
# who starts them, and a pipe or lock they kept would hold its reader or
# its other users until the session ends.
run_detached() {
  (
    close_inherited_files
    if declare -F "$1" >/dev/null; then
      "$@"
      exit
    fi
    exec "$@"
  )
}

# close_inherited_files: closes every file of this (sub)shell but its
# standard streams.
close_inherited_files() {
  local fd
  for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    [ "$fd" -gt 2 ] 2>/dev/null && eval "exec $fd>&-"
  done
}

# watch_start <pid> <seconds> <stdout file> <stderr file>: ends the process
# (and what it started) when it has printed nothing within the bound, and
# leaves <stdout file>.unstarted to say so.
watch_start() {
  local pid=$1 ticks=$2 out=$3 err=$4 child
  while kill -0 "$pid" 2>/dev/null; do
    if [ -s "$out" ] || [ -s "$err" ]; then return 0; fi
    if [ "$ticks" -le 0 ]; then
      : >"$out.unstarted"
      for child in $(descendants_of "$pid") "$pid"; do kill -KILL "$child" 2>/dev/null; done
      return 0
    fi
    sleep 1
    ticks=$((ticks - 1))
  done
}

# The processes a process started, and theirs, deepest first.
descendants_of() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    descendants_of "$child"
    echo "$child"
  done
}
