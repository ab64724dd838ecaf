#!/usr/bin/env bash
# Unsaved changes survive a program killed by SIGKILL, in each language: the
# scenario data/kill-scenarios/unsaved-edit.json opens a document, renames its
# well and leaves the program alone for a few seconds, unsaved, then kills it;
# unsaved-offered.json starts the program again for the same user (the same
# home, where the recovery copy waits) and is offered the document with its
# kept changes at once; with Yes the renamed well is there, unsaved. The killed
# run leaves the recent list naming the document, and the document's file as
# it was saved. The runs of a language are one test, in order.
set -u
repo=$1
build=$2
scenarios="$repo/ui/main/tests/data/kill-scenarios"
out="$build/scenarios/recovery-kill"
rm -rf "$out"
mkdir -p "$out"
export BUILD_DIR=$build TAVIX_SCENARIO_NO_BUILD=1
for language in chinese english; do
  home="$out/$language/home"
  log="$out/$language/edit.log"
  mkdir -p "$out/$language"
  "$repo/tools/scenario" "$scenarios/unsaved-edit.json" --language "$language" \
    --out "$out/$language/edit" --home "$home" >"$log" 2>&1
  status=$?
  cat "$log"
  if [[ $status -eq 0 ]] || ! grep -qF '{"kill":true}: killed' "$log"; then
    echo "recovery-kill: the $language editing run was not killed at its last step (exit $status)" >&2
    exit 1
  fi
  [[ -n $(ls "$home"/tavix/data/recovery/*.tavix 2>/dev/null) ]] ||
    { echo "recovery-kill: no recovery copy of the $language run's change was kept" >&2; exit 1; }
  config=$(ls "$home"/tavix/config/config.ini 2>/dev/null || true)
  [[ -n $config ]] && grep -q 'R-1.tavix' "$config" ||
    { echo "recovery-kill: the killed $language run left the recent list without its document" >&2; exit 1; }
  "$repo/tools/scenario" "$scenarios/unsaved-offered.json" --language "$language" \
    --out "$out/$language/offered" --home "$home" || exit 1
done
