#!/usr/bin/env bash
# run_under_wine.sh <wine loader> <prefix> <program> [arguments...]
#
# Runs one Windows program under Wine for the tests: the emulator that ctest
# puts in front of every test program, and that the checkers run theirs with.
#
# Locale: en_US.UTF-8 (code page 1252), or VELMORA_WINE_LOCALE (zh_CN.UTF-8
# for code page 936, ja_JP.UTF-8 for 932, ko_KR.UTF-8 for 949, zh_TW.UTF-8
# for 950). Wine fixes a prefix's locale when its first process starts and
# gives it to every later one, so another locale runs in a prefix of its own,
# <prefix>-<language> (for example ~/.velmora-wine-i686-zh_CN), which
# `./velmora setup` creates.
#
# A lost start: under heavy load Wine now and then loses a process start,
# which then ends with status 1 having written nothing at all. Only that is
# tried again, twice, with a note on standard error; every other result,
# a failure included, stands at once. When VELMORA_WINE_NOTES names a file,
# the note goes there as well, so a run that passed after all still shows it.
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: run_under_wine.sh <wine loader> <prefix> <program> [arguments...]" >&2
  exit 2
fi
loader=$1 prefix=$2
shift 2
program=$(basename "$1")

locale=${VELMORA_WINE_LOCALE:-en_US.UTF-8}
if [ -n "${VELMORA_WINE_LOCALE:-}" ]; then prefix="$prefix-${locale%%.*}"; fi
if [ ! -f "$prefix/system.reg" ]; then
  echo "run_under_wine: no Wine prefix $prefix for $locale (./velmora setup creates it)" >&2
  exit 1
fi
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# Every program on the project's one display, whatever display the caller
# has: the prefix's session may serve programs of other runs after this one.
# shellcheck source=tests/support/project_display.sh
. "$(dirname "${BASH_SOURCE[0]}")/project_display.sh"
# shellcheck source=tests/support/run_until_exit.sh
. "$(dirname "${BASH_SOURCE[0]}")/run_until_exit.sh"
use_project_display || exit 1
# Given to Wine alone: this shell would warn about a locale it does not have.
run=(env LC_ALL="$locale" LANG="$locale" "$loader")

note() {
  echo "run_under_wine: $*" >&2
  if [ -n "${VELMORA_WINE_NOTES:-}" ]; then echo "$*" >>"$VELMORA_WINE_NOTES"; fi
}

# Wine's background processes (its server, and the services that a
# prefix's first program starts) outlive the program and keep the output
# they were started with: started by a test's program, they would hold its
# pipes open, and whoever reads them (tee below, a checker, ctest) would
# wait until the prefix's last program ended. So when the prefix has no
# server, one is started here, and warmed up by a program whose output goes
# nowhere. It stays half a minute after its last program, so that the
# programs of a test run find the services warm (Debian's wineserver wrapper
# would end it with its last program, and every program would start them
# anew: seconds each, far more under emulation). A lock makes programs
# starting beside this one wait until that is done; no Wine process keeps
# it. wineserver ends with status 2 when the prefix has a server already.
start_wine_detached() {
  local server=/usr/lib/wine/wineserver64 lock
  if [ ! -x "$server" ]; then server=/usr/lib/wine/wineserver32; fi
  if ! { exec {lock}>>"$prefix/.velmora-wine-start.lock"; } 2>/dev/null; then
    echo "run_under_wine: cannot lock $prefix; Wine's server starts with $program" >&2
    return
  fi
  flock "$lock"
  if "$server" -p30 </dev/null >/dev/null 2>&1 {lock}>&-; then
    "${run[@]}" cmd /c exit 0 </dev/null >/dev/null 2>&1 {lock}>&- || true
  fi
  exec {lock}>&-
}
start_wine_detached

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

attempts=3
for attempt in $(seq 1 $attempts); do
  # Output goes through as it comes; the copies show afterwards whether there was any.
  run_until_exit "$scratch/out" "$scratch/err" "${run[@]}" "$@"
  status=$?
  if [ "$status" != 1 ] || [ -s "$scratch/out" ] || [ -s "$scratch/err" ]; then exit "$status"; fi
  if [ "$attempt" -lt $attempts ]; then
    note "$program ended with status 1 and no output at all (a lost Wine start);" \
      "starting it again (attempt $((attempt + 1)) of $attempts)"
  fi
done
note "$program ended with status 1 and no output $attempts times; giving up"
exit 1
