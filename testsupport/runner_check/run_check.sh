#!/usr/bin/env bash
# Checks what the case runner reports for the fixture's cases: a suite's cases
# in one process, or each in its own where the suite says so; a failed suite's
# cases run again apart so that the failing ones are named; cases that fail
# only together fail the run; leaks found in case processes (allocated before
# or after the fork, held by an overwritten global, or lost only by a second
# call) are reported as leaks; no leak reported for memory still referenced
# from module data; every failed case named in the summary; an order-dependent
# pass turned red by some seed and replayed by it; a hung case named within
# its deadline while the other cases of its suite still run; a case that
# ends its process, even with status 0, fails its suite and is named; shared
# state and a leak only together each fail a run by themselves; a run
# without a seed given takes a new one; a case, hung or passed, leaves no
# process and no scratch folder behind.
set -uo pipefail
fixture=$1
failures=0

fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}
expect() {  # expect <pattern> <output> <what>
  grep -qE -- "$1" <<<"$2" || fail "missing ($3): $1"
}
refuse() {  # refuse <pattern> <output> <what>
  if grep -qE -- "$1" <<<"$2"; then fail "present ($3): $1"; fi
}

# --- the cases that pass, fail, leak and crash ---------------------------------
apart='-Order.*:Twenty/Hang.*:EarlyEnd.*:ExitInTearDown.*:LeftBehind.*'
output=$("$fixture" --gtest_filter="$apart" 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "the fixture's run should fail"
for ok in AFreshAllocationKeptInAGlobalIsNotReported AnEarlyAllocationStillReferencedIsNotReported \
          AChainFromAnEarlyAllocationKeepsAFreshOneReachable; do
  expect "^\[       OK \] Leaks\.$ok \(" "$output" "passes"
done
for leak in Leaks.AFreshAllocationDroppedIsReported Leaks.AnEarlyAllocationDroppedIsReported \
            Leaks.AGlobalOverwrittenLosesItsFirstAllocation LeaksTogether.ALeakingCase; do
  expect "^\[  FAILED  \] $leak \([0-9]+ ms, leaks found" "$output" "fails as a leak"
  expect "^\[  FAILED  \] $leak \(leak\)\$" "$output" "named in the summary as a leak"
done
for failed in Ends.AnAbortIsNamed Ends.AFailedAssertionIsNamed; do
  expect "^\[  FAILED  \] $failed \([0-9]+ ms, " "$output" "fails"
  expect "^\[  FAILED  \] $failed \(failed\)\$" "$output" "named in the summary"
done
expect "Ends\.AnAbortIsNamed \(.*killed by signal 6" "$output" "abort"
for suite in LeaksTogether Shared Ends TwoCalls; do
  expect "^\[  FAILED  \] $suite: [0-9]+ cases in one process \(.*\); each case again" "$output" \
    "a failed suite runs again apart"
done
for ok in LeaksTogether.ACleanCase Shared.FirstLeavesAValue Shared.SecondLeavesOneToo \
          Apart.FirstLeavesAValue Apart.SecondExpectsNone TwoCalls.First TwoCalls.Second; do
  expect "^\[       OK \] $ok \(" "$output" "passes apart"
done
if grep -qE "(Apart|Leaks): .* in one process" <<<"$output"; then
  fail "a suite marked apart ran in one process"
fi
expect "^\[  FAILED  \] Shared: its cases pass each in a process of its own but fail in one process together in the order of seed [0-9]+" \
  "$output" "shared state named"
expect "^\[  FAILED  \] TwoCalls: leak: its cases leak in one process together though none leaks alone" \
  "$output" "a leak of two calls named a leak"
refuse "TwoCalls: its cases pass .* share state" "$output" "a leak of two calls taken for shared state"
expect "^\[==========\] 16 case\(s\), each suite's in the order of seed [0-9]+ \(PHONELINE_SEED=[0-9]+" \
  "$output" "the seed"
expect "16 case\(s\): 10 passed, 6 failed" "$output" "summary"
leaks=$(grep -c "ERROR: LeakSanitizer: detected memory leaks" <<<"$output")
# Three for the leaking cases apart; for LeaksTogether one for its process and
# one for its leaking case apart; one for TwoCalls' process.
[ "$leaks" -eq 6 ] || fail "expected 6 leak reports, found $leaks"
first_output=$output

# In one process the whole module data is the root set: nothing still
# referenced is reported at exit.
output=$(PHONELINE_IN_PROCESS=1 "$fixture" --gtest_filter='Leaks.*Not*:Leaks.AChain*' 2>&1)
status=$?
[ "$status" -eq 0 ] || { fail "in one process: exit status $status"; echo "$output"; }

# --- the verdicts that fail a run whose cases each pass apart ----------------
output=$("$fixture" --gtest_filter='Shared.*' 2>&1) && fail "shared state alone did not fail the run"
expect "^\[  FAILED  \] Shared: its cases pass each in a process of its own" "$output" "shared state alone"
expect "2 case\(s\): 2 passed, 0 failed" "$output" "shared state alone: every case passes apart"
output=$("$fixture" --gtest_filter='TwoCalls.*' 2>&1) && fail "a leak only together did not fail the run"
expect "^\[  FAILED  \] TwoCalls: leak: its cases leak in one process together" "$output" "a leak only together"
expect "2 case\(s\): 2 passed, 0 failed" "$output" "a leak only together: every case passes apart"
# Runs without PHONELINE_SEED each take a seed of their own.
seeds=$(for run in 1 2 3 4 5; do
  "$fixture" --gtest_filter='Shared.FirstLeavesAValue' 2>&1 | sed -nE 's/.*in the order of seed ([0-9]+) .*/\1/p'
done | sort -u | wc -l)
[ "$seeds" -ge 2 ] || fail "five runs without a seed given all took the same seed"

# --- a case that ends its process ----------------------------------------------
# Each probe beside two cases that pass: the suite's process ends early with
# status 0, and the probe, run again alone, ends before its own end too.
for probe in Exit ExitAfterFailure QuickExit QuickExitAfterFailure; do
  output=$("$fixture" --gtest_filter="EarlyEnd.$probe:EarlyEnd.Passes*" 2>&1) &&
    fail "EarlyEnd.$probe: the run passed"
  expect "^\[  FAILED  \] EarlyEnd: 3 cases in one process \([0-9]+ ms, exit status 0, ended after [0-2] of 3 cases\); each case again" \
    "$output" "EarlyEnd.$probe: the suite's process"
  expect "^\[  FAILED  \] EarlyEnd\.$probe \([0-9]+ ms, exit status 0, ended after 0 of 1 cases\)" \
    "$output" "EarlyEnd.$probe: alone"
  expect "^\[  FAILED  \] EarlyEnd\.$probe \(failed\)\$" "$output" "EarlyEnd.$probe: in the summary"
  expect "3 case\(s\): 2 passed, 1 failed" "$output" "EarlyEnd.$probe: the others pass"
done
output=$("$fixture" --suite=ExitInTearDown 2>&1) && fail "ExitInTearDown: the run passed"
expect "^\[  FAILED  \] ExitInTearDown: 3 cases in one process \([0-9]+ ms, exit status 0, ended after 3 of 3 cases but before its leak check, with 1 failed\)" \
  "$output" "ExitInTearDown: the suite's process"
expect "^\[  FAILED  \] ExitInTearDown\.Fails \(failed\)\$" "$output" "ExitInTearDown: in the summary"
expect "3 case\(s\): 2 passed, 1 failed" "$output" "ExitInTearDown: the others pass"

# --- order -------------------------------------------------------------------
# Some seed runs the case that needs the flag first; that seed replays it.
red="" green=""
for seed in $(seq 1 40); do
  if PHONELINE_SEED=$seed "$fixture" --suite=Order >/dev/null 2>&1; then green=${green:-$seed}; else red=${red:-$seed}; fi
  [ -n "$red" ] && [ -n "$green" ] && break
done
if [ -z "$red" ] || [ -z "$green" ]; then
  fail "seeds 1 to 40 did not give both orders (red: '$red', green: '$green')"
else
  for run in 1 2; do
    output=$(PHONELINE_SEED=$red "$fixture" --suite=Order 2>&1) && fail "seed $red did not turn the suite red again"
    expect "in the order of seed $red " "$output" "the seed replayed"
    expect "^\[  FAILED  \] Order.PassesOnlyAfterTheFlag \(failed\)\$" "$output" "the case that needs the flag named"
    expect "^\[       OK \] Order.LeavesAFlag \(" "$output" "the other case passes apart"
  done
fi
PHONELINE_SEED=0 "$fixture" --suite=Order >/dev/null 2>&1 && fail "a seed out of range was taken"

# --- a hang --------------------------------------------------------------------
started=$(date +%s)
output=$(PHONELINE_CASE_TIMEOUT=2 "$fixture" --suite=Twenty/Hang 2>&1)
status=$?
took=$(($(date +%s) - started))
[ "$status" -ne 0 ] || fail "a hung case should fail its suite"
expect "^\[  FAILED  \] Twenty/Hang: 20 cases in one process \(.*Twenty/Hang\.Case/7 ran past its deadline of 2 s.*\); each other case again" \
  "$output" "the hung case named"
expect "^\[  FAILED  \] Twenty/Hang\.Case/7 \(hung\)\$" "$output" "the hung case in the summary"
expect "20 case\(s\): 19 passed, 1 failed" "$output" "the other cases run apart"
refuse "^\[       OK \] Twenty/Hang\.Case/7 " "$output" "the hung case run again"
[ "$took" -lt 60 ] || fail "a hang with a deadline of 2 s took $took s"

# --- what a case leaves behind --------------------------------------------------
# The hang's deadline is real time, as the runner counts it on the machine's
# clock (a hung case runs no clock of its own): 2 s keeps the check short.
work=$(mktemp -d "${TMPDIR:-/tmp}/runner-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/scratch"
for probe in AHangWithProcessesAndAScratchFolder APassThatLeavesProcessesAndAFolder; do
  rm -f "$work/notes"
  # Into a file: a process left behind would hold a pipe open.
  PHONELINE_CASE_TIMEOUT=2 TEST_TMPDIR="$work/scratch" PHONELINE_CHECK_NOTES="$work/notes" \
    "$fixture" --gtest_filter="LeftBehind.$probe" >"$work/output" 2>&1
  status=$?
  output=$(cat "$work/output")
  case $probe in
    AHang*)
      [ "$status" -ne 0 ] || fail "$probe: the run passed"
      expect "^\[  FAILED  \] LeftBehind\.$probe \(hung\)\$" "$output" "$probe: named as hung" ;;
    *) [ "$status" -eq 0 ] || fail "$probe: exit status $status" ;;
  esac
  read -r in_group server folder <"$work/notes" 2>/dev/null || true
  if [ -z "${folder:-}" ]; then
    fail "$probe: the case noted no processes"
    echo "$output"
    continue
  fi
  for pid in "$in_group" "$server"; do
    if kill -0 "$pid" 2>/dev/null; then
      fail "$probe: process $pid still runs"
      kill -KILL "$pid" 2>/dev/null
    fi
  done
  [ ! -e "$folder" ] || fail "$probe: its folder $folder is still there"
  left=$(ls -A "$work/scratch")
  [ -z "$left" ] || fail "$probe: left in the scratch root: $left"
done

if [ "$failures" -ne 0 ]; then
  echo "---- fixture output ----"
  echo "$first_output"
  exit 1
fi
echo "case runner: all checks passed"
