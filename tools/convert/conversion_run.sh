# shellcheck shell=bash
# conversion_run.sh: sourced by ./velmora. How `./velmora convert` runs a
# conversion so that a stop is a stop.
#
# Scripts, schedulers and supervisors stop a command by signalling its
# process alone, not its terminal's process group; a shell waiting for a
# foreground job only runs its traps once the job is over, and a process
# killed outright runs none. So the command's own process does no work: it
# starts a worker (the prefix set-up, the build, the code-page question and
# the conversion) in a session of its own, whose processes form one process
# group, and waits. A stop (SIGINT, SIGTERM, SIGHUP) ends that whole group
# at once, before the conversion's program can move a workbook into place,
# removes what the run left beside the output, and says so. Where the
# command's process is killed (SIGKILL: no trap runs), a watcher that it
# started ends the group the moment the command's process is gone: it reads a
# pipe whose only writer is that process, and reads its end as the kernel
# closes it. The prefix's lasting Wine session is not the run's (its server
# and keeper start in sessions of their own): conversions beside the stopped
# one go on.
#
# A run's files (its process group's number, the save files seen before it,
# the output's state, the worker's own temporary files) live in one folder,
# VELMORA_RUN_DIR, removed when the run ends, however it ends.

# live_group_processes <pgid>: the processes of the group that have not
# ended (a zombie waits only for its parent).
live_group_processes() {
  local stat fields
  for stat in /proc/[0-9]*/stat; do
    read -r stat 2>/dev/null <"$stat" || continue
    # After the command name, in parentheses (it may hold blanks): state,
    # parent, process group.
    read -ra fields <<<"${stat##*) }"
    [ "${fields[2]}" = "$1" ] && [ "${fields[0]}" != Z ] && echo "${stat%% *}"
  done
  return 0
}

# end_process_group <pgid>: kills every process of the group led by that
# process, and the process itself where it has not made the group yet, and
# waits until none lives (ten seconds at most).
end_process_group() {
  local pgid=$1 waited=0
  [ -n "$pgid" ] || return 0
  kill -KILL "$pgid" 2>/dev/null || true
  while [ -n "$(live_group_processes "$pgid")" ] && [ "$waited" -lt 100 ]; do
    kill -KILL -- "-$pgid" 2>/dev/null || true
    sleep 0.1
    waited=$((waited + 1))
  done
}

# output_state <path>: what tells whether a file was replaced (its inode,
# size and time), or "none".
output_state() { stat -c '%i %s %Y' -- "$1" 2>/dev/null || echo none; }

# The workbook the command line names: its last operand that ends in .xls or
# .xlsx, in any letter case.
output_operand() {
  local arg output=""
  for arg in "$@"; do
    case "${arg,,}" in
      -*) ;;
      *.xls | *.xlsx) output=$arg ;;
    esac
  done
  printf '%s' "$output"
}

# end_conversion_run <run dir> <arguments...>: ends the run's processes and
# removes what it left beside the output, then the run's folder.
end_conversion_run() {
  local run_dir=$1 folders
  shift
  end_process_group "$(cat "$run_dir/worker" 2>/dev/null)"
  mapfile -t folders < <(workbook_folders "$@")
  remove_left_saves "$(cat "$run_dir/saves" 2>/dev/null)" "${folders[@]}"
  rm -rf -- "$run_dir"
}

# stop_conversion <signal> <arguments...>: the command's answer to a stop;
# ends the command with 128 + the signal's number, as a shell's command
# ended by it.
stop_conversion() {
  local signal=$1 run_dir=$CONVERT_RUN_DIR before output worker
  shift
  trap '' INT TERM HUP
  # The trap runs inside the wait, whose standard error is muted.
  exec 2>&"$CONVERT_STDERR"
  if [ -n "$run_dir" ]; then
    worker=$(cat "$run_dir/worker" 2>/dev/null) || true
    # Stopped as the worker was started: $! is the worker.
    [ -n "$worker" ] || [ -z "$CONVERT_WORKER_STARTING" ] || worker=$!
    # The worker's end is this trap's to say, not bash's ("Killed").
    { end_process_group "$worker"; } 2>/dev/null
    if [ -n "$worker" ]; then
      { wait "$worker"; } 2>/dev/null || true
      echo "$worker" >"$run_dir/worker"
    fi
  fi
  before=$(cat "$run_dir/output" 2>/dev/null) || true
  output=$(output_operand "$@")
  if [ -n "$output" ] && [ -n "$before" ] && [ "$(output_state "$output")" != "$before" ]; then
    log "interrupted by SIG$signal as the conversion ended: the workbook had been saved as $output"
  else
    log "interrupted: the workbook was not written (SIG$signal); a file already at the output is as it was"
  fi
  [ -z "$run_dir" ] || end_conversion_run "$run_dir" "$@"
  exit $((128 + $(kill -l "$signal")))
}

CONVERT_RUN_DIR=""
CONVERT_WORKER_STARTING=""
CONVERT_STDERR=2

# stop_conversion_on_signals <arguments...>: from now on a stop ends the
# command (and, once it runs, the worker) with its line.
stop_conversion_on_signals() {
  CONVERT_ARGUMENTS=("$@")
  trap 'stop_conversion INT "${CONVERT_ARGUMENTS[@]}"' INT
  trap 'stop_conversion TERM "${CONVERT_ARGUMENTS[@]}"' TERM
  trap 'stop_conversion HUP "${CONVERT_ARGUMENTS[@]}"' HUP
}

# run_conversion <worker command...>: the command's side of a run (see the
# top of this file); the worker's status. The conversion's arguments follow
# the worker command's first two words.
run_conversion() {
  local run_dir worker status=0 watch output
  local arguments=("${@:3}")
  stop_conversion_on_signals "${arguments[@]}"
  run_dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-run.XXXXXX")
  CONVERT_RUN_DIR=$run_dir
  local folders
  mapfile -t folders < <(workbook_folders "${arguments[@]}")
  saving_files "${folders[@]}" >"$run_dir/saves"
  output=$(output_operand "${arguments[@]}")
  [ -z "$output" ] || output_state "$output" >"$run_dir/output"
  # The watcher holds the pipe's reading end; this process alone its writing
  # end (the worker is started without it).
  exec {watch}> >(run_detached setsid "$ROOT/velmora" convert-watch "$run_dir" "${arguments[@]}" \
    >/dev/null 2>&1)
  CONVERT_WORKER_STARTING=1
  VELMORA_RUN_DIR=$run_dir setsid "$@" {watch}>&- &
  worker=$!
  echo "$worker" >"$run_dir/worker"
  # A worker ended by a signal is said by the trap that ended it, not in
  # bash's own words.
  exec {CONVERT_STDERR}>&2
  { wait "$worker"; } 2>/dev/null || status=$?
  exec {CONVERT_STDERR}>&-
  trap - INT TERM HUP
  CONVERT_WORKER_STARTING=""
  CONVERT_RUN_DIR=""
  rm -rf -- "$run_dir"
  exec {watch}>&-
  return "$status"
}

# watch_conversion <run dir> <arguments...>: the watcher; returns once the
# command's process has gone, ending the run where that process did not.
watch_conversion() {
  local run_dir=$1
  cat >/dev/null
  [ -d "$run_dir" ] || return 0
  # The worker's process group is numbered in the run's folder as soon as it
  # starts; a command killed in between left it no time to start anything.
  end_conversion_run "$@"
}
