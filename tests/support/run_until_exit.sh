# shellcheck shell=bash
# run_until_exit.sh: sourced by ./velmora and run_under_wine.sh.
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
# RUN_UNTIL_EXIT_PID_FILE names a file, the command's process id is written
# there, so that a caller can end the command (a subshell's variables do not
# reach it).
run_until_exit() {
  local out=$1 err=$2 input pid status out_tail err_tail
  shift 2
  : >"$out"
  : >"$err"
  exec {input}<&0
  "$@" <&"$input" >"$out" 2>"$err" {input}<&- &
  pid=$!
  if [ -n "${RUN_UNTIL_EXIT_PID_FILE:-}" ]; then echo "$pid" >"$RUN_UNTIL_EXIT_PID_FILE"; fi
  exec {input}<&-
  # tail --pid passes on what is left once the program has ended, then ends.
  tail -q -s 0.2 --pid="$pid" -f -n +1 "$out" &
  out_tail=$!
  tail -q -s 0.2 --pid="$pid" -f -n +1 "$err" >&2 &
  err_tail=$!
  wait "$pid"
  status=$?
  wait "$out_tail" "$err_tail"
  return "$status"
}
