#!/usr/bin/env bash
# Starts the program on the offscreen platform with private folders, makes a
# second start during the splash (it must hand over and end at once), checks that
# the first one stays up, then ends it with SIGTERM (a normal shutdown, exit 0)
# and checks that the first start made the user's config.ini.
set -u
bin=$1
tmp=$(mktemp -d)
first=
cleanup() {
  [[ -n $first ]] && kill -KILL "$first" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "startup-check: $*" >&2; exit 1; }

unset TAVIX_HOME
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run
export QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

"$bin" >"$tmp/first.log" 2>&1 &
first=$!
for _ in $(seq 50); do
  [[ -S $XDG_RUNTIME_DIR/tavix/tavix.sock ]] && break
  sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/tavix/tavix.sock ]] || fail "the first start does not listen"

timeout 20 "$bin" >"$tmp/second.log" 2>&1
rc=$?
[[ $rc -eq 0 ]] || { cat "$tmp/second.log" >&2; fail "second start ended with $rc"; }
kill -0 "$first" 2>/dev/null || { cat "$tmp/first.log" >&2; fail "the first start ended"; }

sleep 5 # past the splash: the main window runs
kill -0 "$first" 2>/dev/null || { cat "$tmp/first.log" >&2; fail "the program did not stay up"; }
kill -TERM "$first"
for _ in $(seq 100); do
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
wait "$first"
rc=$?
first=
[[ $rc -eq 0 ]] || { cat "$tmp/first.log" >&2; fail "shutdown ended with $rc"; }
[[ -e $XDG_RUNTIME_DIR/tavix/tavix.lock ]] && fail "the instance lock was left behind"
# The first start gave the user the program's default settings.
grep -q '^Language=' "$XDG_CONFIG_HOME/tavix/config.ini" 2>/dev/null ||
  fail "the default config.ini was not copied for the user"
echo "startup-check: passed"
