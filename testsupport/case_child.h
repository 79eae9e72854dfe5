// One child process of the case runner (case_runner_main.cpp): a fork of the
// test binary that runs the cases a filter names, one after another, in the
// order GoogleTest's shuffle gives for a seed, and exits.
//
// The child writes a line on a pipe to the parent as each step begins: the
// start (the suite's set-up), each case, the gap after each case (its
// suite's tear-down, the next case's set-up) with the case's verdict, the
// leak check at the end, and its exit code. Each step has a deadline of its
// own, counted by the parent from the step's line; the parent waits on the
// child's end and the pipe, kills a child past the deadline and names the
// step that hung. The parent also counts the cases that ended: a child that
// ends before all of them, whatever its exit status, or with a failed case
// counted, fails.
//
// Nothing a child starts outlives it. The child runs in a process group of
// its own, ended as a whole when the child ends or is ended; a process that
// left the group (a server that made a session of its own) is taken over by
// the parent once its own parent is gone, and ended too. The child notes
// each scratch folder it makes (scratch_dir.h), and the parent removes those
// still there after it: also those of a case ended before its destructors
// ran.
// Interrupted (SIGINT, SIGTERM, SIGHUP), the parent ends the child's group
// and its leftovers first, then ends as the signal asks.
#pragma once

#include <string>

namespace case_runner {

// LeakSanitizer found leaks in a child whose cases all passed.
constexpr int kLeaksFound = 23;

struct Outcome {
  bool ok = false;
  bool leaked = false;  // the cases passed, the leak check found leaks
  long long ms = 0;
  std::string end;      // how the process ended, when it failed
  std::string overdue;  // the case that ran past its deadline, if one did
};

// Runs the `cases` cases `filter` names in a child; `seed` orders them (0: in
// the order they were declared), each step may take `deadlineSeconds`.
Outcome runInChild(const std::string& filter, int cases, int seed, long deadlineSeconds);

}  // namespace case_runner
