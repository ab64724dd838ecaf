#!/usr/bin/env bash
# The random run's own promises: a seed gives the same actions (two runs of one
# seed side by side write the same actions.log, but for their folders, as far
# as the shorter goes; their saves, which come on the clock, are left for
# after the runs), a run saves on its clock (every 5 s of a 30 s run, each save
# reopened unmodified), and a crash stops the run with the last actions, the
# signal and the stack beside them (a crash made on purpose after 300 actions;
# a sanitized build's own report of it counts).
set -u
repo=$1
build=$2
out="$build/random-run-check"
rm -rf "$out"
mkdir -p "$out"
export BUILD_DIR=$build
run() {
  # Going on past a fault (the entry RandomInput counts those): a run that
  # found one ends with 4 at its time, the same actions written.
  "$repo/tools/random-run" --seconds 40 --save-every 600 --seed "$1" --language english \
    --keep-going --out "$out/$2" >"$out/$2.log" 2>&1
  local code=$?
  [[ $code -eq 0 || $code -eq 4 ]]
}
run 4242 a &
first=$!
run 4242 b
second=$?
wait "$first"
first=$?
if [[ $first -ne 0 || $second -ne 0 ]]; then
  echo "random-run-check: a run of the seed failed ($first, $second)" >&2
  cat "$out/a.log" "$out/b.log" >&2
  exit 1
fi
/usr/bin/python3 - "$out" <<'PYTHON' || exit 1
import re, sys
out = sys.argv[1]
def actions(name):
    lines = []
    for line in open("%s/%s/english/actions.log" % (out, name), encoding="utf-8"):
        text = line[9:].rstrip("\n").replace("%s/%s" % (out, name), "OUT")
        text = re.sub(r"/tmp/random-run-home-\w+", "HOME", text)
        if not text.startswith(("passed:", "failed:", "finding ")):
            lines.append(text)
    return lines
a, b = actions("a"), actions("b")
n = min(len(a), len(b))
for i in range(n):
    if a[i] != b[i]:
        sys.exit("random-run-check: the runs of one seed differ at line %d:\n  %s\n  %s"
                 % (i + 1, a[i], b[i]))
if n < 200:
    sys.exit("random-run-check: only %d actions were compared" % n)
print("random-run-check: the same %d lines in both runs of the seed" % n)
PYTHON

"$repo/tools/random-run" --seconds 30 --save-every 5 --seed 11 --language chinese --keep-going \
  --out "$out/clock" >"$out/clock.log" 2>&1
code=$?
[[ $code -eq 0 || $code -eq 4 ]] || {
  echo "random-run-check: the run saving every 5 s failed" >&2
  cat "$out/clock.log" >&2
  exit 1
}
saves=$(grep -o '[0-9]* reopened unmodified' "$out/clock/chinese/actions.log" | grep -o '^[0-9]*')
if [[ -z $saves || $saves -lt 3 ]]; then
  echo "random-run-check: a 30 s run saving every 5 s reopened ${saves:-no} saves" >&2
  tail -n 3 "$out/clock/chinese/actions.log" >&2
  exit 1
fi
echo "random-run-check: $saves saves of a 30 s run reopened unmodified"

TAVIX_RANDOM_CRASH_AT=300 "$repo/tools/random-run" --seconds 120 --seed 7 --language english \
  --out "$out/crash" >"$out/crash.log" 2>&1
status=$?
folder="$out/crash/english"
if [[ $status -eq 0 ]]; then
  echo "random-run-check: the crash was not reported" >&2
  exit 1
fi
if ! tail -n 1 "$folder/actions.log" | grep -q "crashing on purpose after 300 actions"; then
  echo "random-run-check: the last action is not the crash's" >&2
  exit 1
fi
if grep -q "AddressSanitizer: SEGV" "$out/crash.log"; then
  echo "random-run-check: the sanitizer reported the crash"
elif ! grep -q "died of signal 11" "$folder/crash.txt" 2>/dev/null || [[ ! -s $folder/backtrace.txt ]]; then
  echo "random-run-check: no signal and stack beside the actions" >&2
  ls -la "$folder" >&2
  exit 1
fi
rm -f "$folder/core"
echo "random-run-check: the crash left its signal and stack in $folder"
