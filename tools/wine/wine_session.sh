# shellcheck shell=bash
# wine_session.sh: sourced by ./velmora and tests/support/run_under_wine.sh.
#
# One lasting Wine session per prefix: its server, started here under the
# prefix's lock and kept until it is ended on purpose, and the services its
# first program starts. Every later program of the prefix finds the session
# up. A server that Wine starts by itself (Debian's wineserver wrapper, no
# linger) ends with its last program, and a program that starts as it leaves
# loses its connection ("wine client error ... Connection reset by peer");
# programs that start side by side with no server each start one, and their
# services, of which all but one are left without a server.
#
# The session's desktop lasts too: Wine closes a desktop a second after its
# last program leaves, and the next program waits for a new one, longer under
# emulation on a loaded machine than Wine gives it (that program then gets no
# window). The keeper (velmora-wine-session.exe, VELMORA_SESSION_KEEPER)
# stays in the session and holds the desktop it made with the display.
#
# A session can stick all the same (a process of it stopped, one left from a
# server that is gone): a program that shows no sign of its start within
# WINE_START_BOUND seconds is taken for that, and the caller ends the
# prefix's processes (end_wine_session) and starts again. The bound is far
# above what a start takes under emulation on a loaded machine (seconds; a
# session's first program, with the services, under a minute).
WINE_START_BOUND=${VELMORA_WINE_START_BOUND:-120}

# The server of either kind serves both: the native one is the faster.
wine_server_program() {
  if [ -x /usr/lib/wine/wineserver64 ]; then echo /usr/lib/wine/wineserver64; else echo /usr/lib/wine/wineserver32; fi
}

# wine_session_processes <prefix>: the processes of the prefix's sessions,
# its server's and every program's: each holds the prefix in its environment
# (Wine passes it on to the programs it starts). Only Wine's own processes:
# the shells that start them hold it too.
wine_session_processes() {
  local prefix=$1 environ pid command
  for environ in $(grep -lzxF "WINEPREFIX=$prefix" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    command=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) || continue
    case "$command" in
      */usr/lib/wine/*) echo "$pid" ;;
    esac
  done
}

# process_age <pid>: seconds since the process started.
process_age() {
  local stat fields ticks uptime
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  # The command name, in parentheses, may hold blanks: fields count after it.
  read -ra fields <<<"${stat##*) }"
  ticks=$(getconf CLK_TCK)
  read -r uptime _ </proc/uptime
  echo $((${uptime%.*} - fields[19] / ticks))
}

# end_orphans <prefix> <seconds>: ends the prefix's processes older than
# that. Called as a new server starts: every older process of the prefix is
# left from a server that is gone (one killed, or one that ended under a
# starting program), serves no one and would stay, since no server it knows
# will end it.
end_orphans() {
  local prefix=$1 oldest=$2 pid age
  for pid in $(wine_session_processes "$prefix"); do
    age=$(process_age "$pid") || continue
    [ "$age" -gt "$oldest" ] && kill -KILL "$pid" 2>/dev/null
  done
  return 0
}

# The count of ended sessions of a prefix: a program that ends without its
# result while the count changed was ended with a stuck session.
wine_session_generation() { cat "$1/.velmora-session-ended" 2>/dev/null || echo 0; }

# end_wine_session <prefix>: ends every process of the prefix at once, a
# stopped or orphaned one too (wineserver -k reaches only the processes of a
# server that answers). The prefix is the project's own: nothing else is
# touched.
end_wine_session() {
  local prefix=$1 pids generation
  for _ in 1 2 3 4 5; do
    mapfile -t pids < <(wine_session_processes "$prefix")
    [ "${#pids[@]}" -eq 0 ] && break
    kill -KILL "${pids[@]}" 2>/dev/null || true
    sleep 0.5
  done
  generation=$(wine_session_generation "$prefix")
  echo $((generation + 1)) >"$prefix/.velmora-session-ended"
}

# wait_bounded <pid> <seconds>: true once the process has ended, false while
# it still runs at the bound.
wait_bounded() {
  local pid=$1 ticks=$(($2 * 5))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$ticks" -le 0 ] && return 1
    sleep 0.2
    ticks=$((ticks - 1))
  done
}

# with_prefix_lock <prefix> <command...>: runs the command holding the
# prefix's lock, which its Wine processes do not keep (run_detached).
with_prefix_lock() {
  local prefix=$1 lock status=0
  shift
  if ! { exec {lock}>>"$prefix/.velmora-wine-start.lock"; } 2>/dev/null; then
    echo "[velmora] cannot lock the Wine prefix $prefix" >&2
    return 1
  fi
  flock "$lock"
  "$@" || status=$?
  exec {lock}>&-
  return "$status"
}

# start_wine_session <loader> <prefix> <locale>: the prefix's lasting server,
# started when none runs, and its keeper, started when none runs (where
# VELMORA_SESSION_KEEPER names one; else a first program that prints nothing
# to anyone starts the services). Under the prefix's lock, so that programs
# starting beside it wait until the session is up. False when the keeper
# gave no answer, or that first program did not end, within WINE_START_BOUND
# (a stuck session).
start_wine_session() { with_prefix_lock "$2" start_locked_wine_session "$@"; }

start_locked_wine_session() {
  local loader=$1 prefix=$2 locale=$3 started="" warm
  # The server ends with status 2 where the prefix has one already.
  if WINEPREFIX=$prefix run_detached "$(wine_server_program)" -p </dev/null >/dev/null 2>&1; then
    started=1
    # A program that started just now, by hand and without this lock, may be
    # starting a server of its own: it is younger than this.
    end_orphans "$prefix" 10
  fi
  if [ -n "${VELMORA_SESSION_KEEPER:-}" ] && [ -f "$VELMORA_SESSION_KEEPER" ]; then
    session_keeper_runs "$prefix" || start_session_keeper "$loader" "$prefix" "$locale"
    return
  fi
  [ -n "$started" ] || return 0
  # A session of its own, so that Ctrl-C given to whoever waits here does
  # not cut the services' start in half.
  WINEPREFIX=$prefix LC_ALL=$locale LANG=$locale run_detached setsid "$loader" cmd /c exit 0 </dev/null >/dev/null 2>&1 &
  warm=$!
  wait_bounded "$warm" "$WINE_START_BOUND" || return 1
  wait "$warm" || true
}

# Where the keeper of a prefix's session says how its start went.
SESSION_KEEPER_SAID=.velmora-session-keeper.out

# session_keeper_pids <prefix>: the prefix's keeper, where one runs. (The
# bracket keeps the search's own command line from matching.)
session_keeper_pids() {
  local file pid
  for file in $(grep -l 'velmora-wine-sessio[n]' /proc/[0-9]*/cmdline 2>/dev/null); do
    pid=${file#/proc/}
    pid=${pid%/cmdline}
    grep -qzxF "WINEPREFIX=$1" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
  return 0
}

session_keeper_runs() { [ -n "$(session_keeper_pids "$1")" ]; }

# start_session_keeper <loader> <prefix> <locale>: starts the keeper and
# waits for its answer: "ready" (it stays), "no window" (a session without a
# display: it ended, and holds nothing). False when it gave none within
# WINE_START_BOUND.
start_session_keeper() {
  local loader=$1 prefix=$2 locale=$3 said=$2/$SESSION_KEEPER_SAID ticks
  rm -f "$said"
  # In a session of its own, as the server: no caller's Ctrl-C or end
  # reaches it; and no caller's child (setsid -f), which a caller's `wait`
  # would wait for.
  WINEPREFIX=$prefix LC_ALL=$locale LANG=$locale run_detached setsid -f "$loader" "$VELMORA_SESSION_KEEPER" \
    </dev/null >"$said" 2>/dev/null
  ticks=$((WINE_START_BOUND * 2))
  until grep -qE '^(ready|no window)' "$said" 2>/dev/null; do
    if [ "$ticks" -le 0 ]; then
      local pids
      mapfile -t pids < <(session_keeper_pids "$prefix")
      [ "${#pids[@]}" -gt 0 ] && kill -KILL "${pids[@]}" 2>/dev/null
      return 1
    fi
    sleep 0.5
    ticks=$((ticks - 1))
    # Ended without an answer: a lost start; the programs that follow start
    # the desktop themselves, as without a keeper.
    session_keeper_runs "$prefix" || grep -qE '^(ready|no window)' "$said" 2>/dev/null || return 0
  done
}

# A run that printed only Wine's own lines (or nothing) lost its start: the
# program itself never ran.
only_wine_lines() {
  ! cat "$@" 2>/dev/null | tr -d '\r' |
    grep -Evq '^($|wine client error|wine: |wineserver: |[0-9a-f]{4}:(err|fixme|warn):|(err|fixme|warn):)'
}
