#!/usr/bin/env bash
# Pre-processing edits survive a killed program: the scenario
# data/kill-scenarios/preprocess-edit.json saves a document, marks a flow period
# with a point rate of 500 STB/d and deletes an area of points, then the program
# is killed (SIGKILL: nothing saved, no window closed); preprocess-reopen.json
# opens that document again in a new run of the same user (the same home, where
# the recovery copy of the edits waits), is offered the kept edits and finds
# both, unsaved, with nothing to undo; a new edit is undone, and one followed by
# a command that closes the analysis windows (actWellInfo) stays. The two runs
# are one test, in order.
set -u
repo=$1
build=$2
scenarios="$repo/ui/main/tests/data/kill-scenarios"
out="$build/scenarios/preprocess-kill"
rm -rf "$out"
mkdir -p "$out"
export BUILD_DIR=$build TAVIX_SCENARIO_NO_BUILD=1
log="$out/edit.log"
home="$out/home"
"$repo/tools/scenario" "$scenarios/preprocess-edit.json" --out "$out/edit" --home "$home" >"$log" 2>&1
status=$?
cat "$log"
if [[ $status -eq 0 ]] || ! grep -qF '{"kill":true}: killed' "$log"; then
  echo "preprocess-kill: the editing run was not killed at its last step (exit $status)" >&2
  exit 1
fi
[[ -f $out/edit/chinese/edited.tavix ]] || { echo "preprocess-kill: no document saved" >&2; exit 1; }
[[ -n $(ls "$home"/tavix/data/recovery/*.tavix 2>/dev/null) ]] ||
  { echo "preprocess-kill: no recovery copy of the edits was kept" >&2; exit 1; }
"$repo/tools/scenario" "$scenarios/preprocess-reopen.json" --out "$out/reopen" --home "$home"
