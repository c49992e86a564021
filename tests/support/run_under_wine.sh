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
# which then ends with status 1 having written nothing but Wine's own lines
# (a "wine client error"). Only that is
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
support=$(dirname "${BASH_SOURCE[0]}")/../../tools/wine
# shellcheck source=tools/wine/project_display.sh
. "$support/project_display.sh"
# shellcheck source=tools/wine/run_until_exit.sh
. "$support/run_until_exit.sh"
# shellcheck source=tools/wine/wine_session.sh
. "$support/wine_session.sh"
use_project_display || exit 1
# The keeper of the prefix's session (tools/wine/wine_session.sh): the one
# its caller names, else the build's, beside the program.
if [ -z "${VELMORA_SESSION_KEEPER:-}" ] && [ -d "$(dirname "$1")" ]; then
  VELMORA_SESSION_KEEPER=$(cd "$(dirname "$1")" && pwd)/velmora-wine-session.exe
  export VELMORA_SESSION_KEEPER
fi
# Given to Wine alone: this shell would warn about a locale it does not have.
run=(env LC_ALL="$locale" LANG="$locale" "$loader")

note() {
  echo "run_under_wine: $*" >&2
  if [ -n "${VELMORA_WINE_NOTES:-}" ]; then echo "$*" >>"$VELMORA_WINE_NOTES"; fi
}

# The prefix's lasting session (tools/wine/wine_session.sh), started before
# the program: Wine's background processes would otherwise start with it and
# keep its output open (whoever reads it, tee below, a checker or ctest,
# would wait for them), and each program would start its services anew. A
# session whose start sticks has no program running yet: it is ended and
# started once more.
if ! start_wine_session "$loader" "$prefix" "$locale"; then
  note "Wine's session of $prefix did not start within $WINE_START_BOUND s; ending its processes and starting it again"
  end_wine_session "$prefix"
  if ! start_wine_session "$loader" "$prefix" "$locale"; then
    note "Wine's session of $prefix did not start twice; $program was not run"
    exit 1
  fi
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

attempts=3
for attempt in $(seq 1 $attempts); do
  # Output goes through as it comes; the copies show afterwards whether there was any.
  run_until_exit "$scratch/out" "$scratch/err" "${run[@]}" "$@"
  status=$?
  if [ "$status" != 1 ] || ! only_wine_lines "$scratch/out" "$scratch/err"; then exit "$status"; fi
  if [ "$attempt" -lt $attempts ]; then
    note "$program ended with status 1 and no output but Wine's own (a lost Wine start);" \
      "starting it again (attempt $((attempt + 1)) of $attempts)"
  fi
done
note "$program ended with status 1 and no output but Wine's own $attempts times; giving up"
exit 1
