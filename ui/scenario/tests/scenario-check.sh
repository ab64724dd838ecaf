#!/usr/bin/env bash
# The scenario runner on bad input: each scenario of tests/data/bad-scenarios
# must fail with its exit code (2: a step that cannot act or a malformed file,
# 3: a check that failed or cannot be evaluated) and a message that names the
# step; none may pass. A scenario that passes (exit code 0) is expected with
# the line it must print. A failed check keeps the screen. Then a broken join:
# scenario 1 with the manager's Plot button left unconnected
# (TAVIX_SCENARIO_BREAK) fails at the check after that step, and a scenario
# run on a screen of another size fails before its first step.
set -u
repo=$1
build=$2
bad="$repo/ui/scenario/tests/data/bad-scenarios"
out="$build/scenario-check"
rm -rf "$out"
mkdir -p "$out"
export BUILD_DIR=$build TAVIX_SCENARIO_NO_BUILD=1
failures=0
fail() { echo "scenario-check: $*" >&2; failures=$((failures + 1)); }

expect() { # FILE STATUS MESSAGE [ENV=VALUE]
  local file=$1 status=$2 message=$3 log="$out/$(basename "$1" .json).log"
  shift 3
  env "$@" "$repo/tools/scenario" "$file" --out "$out/$(basename "$file" .json)" >"$log" 2>&1
  local got=$?
  if [[ $got -ne $status ]]; then
    cat "$log" >&2
    fail "$(basename "$file") ended with $got, not $status"
  elif ! grep -qF -- "$message" "$log"; then
    cat "$log" >&2
    fail "$(basename "$file"): no message \"$message\""
  fi
}

expect "$bad/unknown-step.json" 2 'step 2 {"click":"BtnAdd"}: is no known step'
# A step written for one unit system only, and an item of a cell without a drop-down.
expect "$bad/no-metric-variant.json" 2 'step 2 {"field":"PressureEdt=3626"}: has no "metric" variant'
expect "$bad/cell-without-drop-down.json" 2 'names a cell without a drop-down'
expect "$bad/unknown-check.json" 2 'step 2 {"check":"colour","of":"BtnAdd"}: no check "colour"'
expect "$bad/incomplete-check.json" 2 'the check "param" needs "value"'
expect "$bad/empty-step.json" 2 'step 2  : names nothing'
expect "$bad/names-nothing.json" 2 'step 2 noSuchButton names no command or button'
expect "$bad/incomplete-tick.json" 2 'a tick needs a table, "row", "column" and "checked": true or false'
expect "$bad/tick-names-nothing.json" 2 'step 2 {"checked":false,"column":5,"row":0,"tick":"noSuchTable"} names no table or no cell of it'
expect "$bad/disabled-command.json" 2 'step 1 actFileSave names a disabled command'
# The data command exists and is enabled, but its button is on the ribbon's
# Data page while the File page is in front: a user cannot press it.
expect "$bad/hidden-command.json" 2 'step 2 actDataManage cannot be reached: it has its button btn_actDataManage, which is not shown'
# One case per place a user could not act, each failing with its own reason:
# a button hidden in a dialog, a page covered by a window over it, a button off
# the screen, the main window behind an open modal window, a drag that ends off
# the plot's axes, a cell value the cell refuses, an answer to a
# file dialog that never came.
expect "$bad/hidden-in-dialog.json" 2 'step 4 LWellBaseInfoBtn cannot be reached: it is not shown'
expect "$bad/covered.json" 2 'step 4 bsRibbon1=tabData cannot be reached: it is covered by QWidget "qt_scrollarea_viewport"'
expect "$bad/off-screen.json" 2 'step 4 Button3 cannot be reached: it lies outside the screen'
expect "$bad/outside-modal.json" 2 'step 4 actWellInfo cannot be reached: it has its button btn_actWellInfo, which lies outside the active window'
expect "$bad/drag-off-plot.json" 2 "step 4 TCSQTChart@10,28:1e6,28 cannot be reached: the drag's end (1e+06, 28) lies outside the plot's axes"
expect "$bad/cell-refused.json" 2 "types \"fast\", which the cell refuses"
expect "$bad/unconsumed-answer.json" 3 'failed at its end: no file dialog took the answer'
# A fitted-value check of a value the scenario typed (the permeability typed as
# the start and held): the value is the truth to the last digits, handed in.
expect "$bad/typed-at-truth.json" 3 'the parameter 17.3 (K) is the truth 0.04 to the last digits: a value handed in, not found'
expect "$bad/no-work-running.json" 2 'step 1 {"while-working":"btnStop"} finds no work running in an open window (it ended before)'
# A page the tab bar does not show (the relative permeability dialog of an
# oil, gas and water well hides its gas-water page).
expect "$bad/hidden-page.json" 2 'step 6 PageControl1=GasWaterSheet names no enabled page shown'
# A command in a tool bar's overflow on a 1024-pixel screen: reached through the
# bar's "»" menu, and beyond reach when the bar has no such menu.
data="$repo/ui/scenario/tests/data"
expect "$data/overflow-command.json" 0 'step 11 SpdBtnCnf1: through the "»" menu of the tool bar TlBrLddxz'
expect "$data/overflow-command.json" 2 'step 11 SpdBtnCnf1 cannot be reached: it lies in the overflow of the tool bar TlBrLddxz, whose "»" opens no menu' \
  TAVIX_SCENARIO_BREAK=TlBrLddxz.overflow
expect "$bad/no-document.json" 3 'the check "param" cannot be evaluated: no document is open'
expect "$bad/failing-check.json" 3 'step 2 {"check":"window","class":"TTestDataManagerFrm"} the window TTestDataManagerFrm is not open'
[[ -f $out/failing-check/chinese/failed-step-2.png ]] || fail "a failed check kept no screen"
# A new document's well is an oil well analysed on pressure; a value of "on" other
# than the two cannot be evaluated.
expect "$bad/oil-on-pseudo-pressure.json" 3 'the analysis is on pressure, not on pseudo-pressure'
expect "$bad/unknown-analysis.json" 3 'the check "analysis" cannot be evaluated: "on" is "log-pressure"'
# A micro-injection result the windows do not make cannot be evaluated; one they
# make fails on a document whose injection segment was never computed.
expect "$bad/unknown-micro-injection.json" 3 'the check "micro-injection" cannot be evaluated: no micro-injection result "closure"'
expect "$bad/no-micro-injection.json" 3 'step 2 {"check":"micro-injection","quantity":"tc","rel":0.01,"value":66} the document holds no micro-injection results'
# A line result or a matched curve asked of a document that has neither.
expect "$bad/no-model-result.json" 3 'step 2 {"check":"result","code":"11.1","rel":0.05,"segment":"3","value":20} the document has no current model'
expect "$bad/nothing-matched.json" 3 'step 2 {"check":"matched-history","within":0.1} the history plot shows no matched curve'

# A broken join: the Plot button of the data manager never connected.
expect "$repo/ui/main/tests/scenarios/oil-buildup.json" 3 \
  '{"check":"window","class":"TDataEditChartEx"} the window TDataEditChartEx is not open' \
  TAVIX_SCENARIO_BREAK=btnDraw.clicked

# The Compute button of the injection segment never connected: no computation,
# no message, and the scenario stops at the check after it (the file's 59th
# step: steps are counted as written, a field-only variant too).
expect "$repo/ui/main/tests/scenarios/micro-injection.json" 3 \
  'step 59 {"check":"message","key":"message4458"}' TAVIX_SCENARIO_BREAK=btnOK.clicked

# A scenario written for 1366x768 on a 1600x900 screen (two minutes for the
# program to start and refuse it, times the suite's time factor: a sanitized
# build starts several times slower).
limit=$((120 * ${TAVIX_TEST_TIME_FACTOR:-1}))
home="$(mktemp -d)"
log="$out/wrong-screen.log"
HOME="$home" TAVIX_HOME="$home/tavix" XDG_RUNTIME_DIR="$home" \
  /usr/bin/python3 "$repo/tools/support/virtual_screen.py" 1600x900 "$home/Xauthority" timeout "$limit" \
  "$build/bin/tavix" --scenario "$bad/wrong-screen.json" --out "$out" >"$log" 2>&1
status=$?
rm -rf "$home"
[[ $status -eq 2 ]] || { cat "$log" >&2; fail "a scenario on the wrong screen ended with $status, not 2"; }
grep -q 'written for a 1366x768 screen, the run has 1600x900' "$log" || { cat "$log" >&2; fail "no message names the screen"; }

[[ $failures -eq 0 ]] || exit 1
echo "scenario-check: passed"
