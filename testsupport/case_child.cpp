#include "case_child.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace case_runner {
namespace {

long long nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The kinds of line the child writes, one a step: "<kind> <text>\n".
constexpr char kCase = 'c';       // a case begins (its name)
constexpr char kPassed = 'p';     // a case passed (its name); the gap after it begins
constexpr char kFailed = 'f';     // a case failed (its name); the gap after it begins
constexpr char kLeakCheck = 'l';  // the leak check begins
constexpr char kExit = 'x';       // the child exits (its exit code)
constexpr char kScratch = 's';    // a scratch folder was made (its path); no step

int g_notes = -1;  // child side: the pipe's writing end

void note(char kind, const std::string& text) {
  const std::string line = std::string(1, kind) + " " + text + "\n";
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = write(g_notes, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the parent is gone: nothing to tell
    done += static_cast<size_t>(n);
  }
}

// Notes each case as it starts, and its verdict as it ends.
class StepNotes : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& info) override {
    note(kCase, std::string(info.test_suite_name()) + "." + info.name());
  }
  void OnTestEnd(const testing::TestInfo& info) override {
    note(info.result()->Failed() ? kFailed : kPassed,
         std::string(info.test_suite_name()) + "." + info.name());
  }
};

// Ends a child without running static destructors: they would free the
// parent's whole registry of cases, touching (and so copying) every page of
// it. The leak check that would run at exit runs here instead.
[[noreturn]] void endChild(int code) {
  note(kLeakCheck, "");
  std::fflush(stdout);
  std::fflush(stderr);
#if defined(__SANITIZE_ADDRESS__)
  if (code == 0 && __lsan_do_recoverable_leak_check() != 0) code = kLeaksFound;
#endif
  note(kExit, std::to_string(code));
  _exit(code);
}

// Parent side: what the child's lines told so far.
struct Progress {
  std::string what = "the start of the process, before its first case";
  bool inCase = false;
  long long deadlineMs = 0;
  int ended = 0;       // cases that ended
  int failed = 0;      // of them, failed
  int exitCode = -1;   // the code the child noted as it exited (-1: none)
  std::vector<std::string> scratch;  // the scratch folders the child made
  std::string pending;  // a line not yet whole

  void take(const char* bytes, size_t n, long deadlineSeconds) {
    pending.append(bytes, n);
    for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
      const std::string text = eol > 2 ? pending.substr(2, eol - 2) : std::string();
      if (pending[0] == kScratch) {
        scratch.push_back(text);
        continue;
      }
      deadlineMs = nowMs() + deadlineSeconds * 1000;
      inCase = false;
      switch (pending[0]) {
        case kCase:
          what = text;
          inCase = true;
          break;
        case kPassed:
        case kFailed:
          ++ended;
          if (pending[0] == kFailed) ++failed;
          what = "the tear-down or set-up after " + text;
          break;
        case kLeakCheck:
          what = "the leak check after the cases";
          break;
        case kExit:
          exitCode = std::atoi(text.c_str());
          break;
      }
    }
  }
};

std::string describeEnd(int status) {
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == kLeaksFound) return "leaks found: LeakSanitizer's report is above";
    return "exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    return std::string("killed by signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")";
  }
  return "ended abnormally";
}

// Reads what the pipe holds now into `progress`; false at its end.
bool readNotes(int fd, Progress& progress, long deadlineSeconds) {
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      progress.take(buf, static_cast<size_t>(n), deadlineSeconds);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && errno == EAGAIN;
  }
}

// The signal that interrupts the run (Ctrl-C at a terminal, say), and the
// process group of the case child running now. The child's group is not the
// terminal's, so the signal reaches only this process: it ends the child's
// group at once and is raised again once the child's leftovers are gone.
volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_group = 0;

void stopRun(int sig) {
  g_stop = sig;
  if (g_group > 0) kill(-g_group, SIGKILL);
}

// Once per process: orphans of a case child (a server that left its
// session, say) become children of this process rather than of init, so
// that they can be found and ended; the signals that end a run end the
// case's group first.
void prepareParent() {
  static bool done = false;
  if (done) return;
  done = true;
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  struct sigaction action {};
  action.sa_handler = stopRun;
  sigemptyset(&action.sa_mask);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

// The ids of this process's children, from /proc.
std::vector<pid_t> childrenOfThisProcess() {
  std::vector<pid_t> found;
  const pid_t self = getpid();
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (const dirent* entry = readdir(proc)) {
    const long pid = std::strtol(entry->d_name, nullptr, 10);
    if (pid <= 0) continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string text;
    std::getline(stat, text);
    // "pid (name) state ppid ...": the name may hold blanks and brackets.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == self)
      found.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return found;
}

// Ends and reaps every process the case child left: its group, and the
// orphans of its descendants, which this process took over (a process that
// made a session of its own is in no group of the child's). Killing one may
// orphan more, so this goes on until no child is left.
void endLeftovers() {
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(-1, &status, WNOHANG);
    if (r > 0 || (r < 0 && errno == EINTR)) continue;
    if (r < 0) return;  // no child left
    for (const pid_t child : childrenOfThisProcess()) kill(child, SIGKILL);
    while (waitpid(-1, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

// Removes a scratch folder the child left, with all it holds, also folders
// in it left without write permission.
void sweep(const std::string& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(root, ec))) return;
  if (fs::remove_all(root, ec) != static_cast<std::uintmax_t>(-1) && !ec) return;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code ignored;
    if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root, ec);
  if (ec) std::fprintf(stderr, "case runner: cannot remove the scratch folder %s: %s\n", root.c_str(),
                       ec.message().c_str());
}

// Waits for the child's end, reading its notes; once the step it is in runs
// past its deadline (or the run is interrupted), ends it. Then ends the rest
// of its process group, before the child is reaped (so that the group's id
// cannot have gone to another process yet). Returns the wait status;
// `overdue` tells whether the child ran past its deadline.
int awaitChild(pid_t pid, int notes, Progress& progress, long deadlineSeconds, bool& overdue) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  int status = 0;
  bool notesOpen = true;
  progress.deadlineMs = nowMs() + deadlineSeconds * 1000;
  for (;;) {
    siginfo_t ended{};
    const int r = waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT);
    if ((r == 0 && ended.si_pid == pid) || (r < 0 && errno != EINTR) || g_stop) break;
    const long long left = progress.deadlineMs - nowMs();
    if (left <= 0) {
      overdue = true;
      break;
    }
    // The pidfd turns readable when the child ends, the pipe when it notes
    // a step; without a pidfd, look again every 20 ms.
    pollfd fds[2] = {{notesOpen ? notes : -1, POLLIN, 0}, {pidfd, POLLIN, 0}};
    poll(fds, 2, static_cast<int>(std::min<long long>(left, pidfd >= 0 ? INT_MAX : 20)));
    if (fds[0].revents) notesOpen = readNotes(notes, progress, deadlineSeconds);
  }
  kill(-pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  g_group = 0;
  // What the child wrote before it ended (a process it started may still
  // hold the pipe open, so this reads only what is there).
  readNotes(notes, progress, deadlineSeconds);
  if (pidfd >= 0) close(pidfd);
  return status;
}

}  // namespace

Outcome runInChild(const std::string& filter, int cases, int seed, long deadlineSeconds) {
  prepareParent();
  if (g_stop) raise(g_stop);
  int notes[2];
  if (pipe2(notes, O_CLOEXEC) != 0) {
    std::perror("pipe2");
    return {false, false, 0, "not started", {}};
  }
  std::fflush(stdout);
  std::fflush(stderr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    close(notes[0]);
    close(notes[1]);
    return {false, false, 0, "not started", {}};
  }
  if (pid == 0) {
    // A process group of its own, which the parent ends as a whole; and
    // ended with the parent, however the parent ends.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
    close(notes[0]);
    g_notes = notes[1];
    // Each scratch folder the child makes is noted on the pipe
    // (scratch_dir.h), so that the parent removes those still there after
    // it: also those of a case ended before its destructors ran.
    setenv("PHONELINE_SCRATCH_NOTES", (std::to_string(getpid()) + ":" + std::to_string(g_notes)).c_str(), 1);
    GTEST_FLAG_SET(filter, filter);
    if (seed != 0) {
      GTEST_FLAG_SET(shuffle, true);
      GTEST_FLAG_SET(random_seed, seed);
    }
    testing::UnitTest::GetInstance()->listeners().Append(new StepNotes);
    endChild(RUN_ALL_TESTS());
  }
  // Set on both sides: neither may act on the group before it exists.
  setpgid(pid, pid);
  g_group = pid;
  close(notes[1]);
  fcntl(notes[0], F_SETFL, O_NONBLOCK);
  Progress progress;
  bool overdue = false;
  const int status = awaitChild(pid, notes[0], progress, deadlineSeconds, overdue);
  close(notes[0]);
  endLeftovers();
  for (const std::string& folder : progress.scratch) sweep(folder);
  if (g_stop) {
    signal(g_stop, SIG_DFL);
    raise(g_stop);
  }
  Outcome o;
  o.ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
             .count();
  if (overdue) {
    o.end = progress.what + " ran past its deadline of " + std::to_string(deadlineSeconds) +
            " s and was ended";
    if (progress.inCase) o.overdue = progress.what;
    return o;
  }
  // Green only when every case given ended, none failed, and the child
  // exited through the runner's own end with status 0: an exit of a case,
  // even with status 0, leaves cases unrun or the leak check undone.
  const bool exitedZero = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const bool throughEnd = WIFEXITED(status) && progress.exitCode == WEXITSTATUS(status);
  o.ok = exitedZero && throughEnd && progress.ended == cases && progress.failed == 0;
  o.leaked = throughEnd && progress.exitCode == kLeaksFound;
  if (o.ok) return o;
  o.end = describeEnd(status);
  if (progress.ended < cases || !throughEnd)
    o.end += ", ended after " + std::to_string(progress.ended) + " of " + std::to_string(cases) + " cases" +
             (progress.ended == cases ? " but before its leak check" : "");
  if (exitedZero && progress.failed > 0) o.end += ", with " + std::to_string(progress.failed) + " failed";
  return o;
}

}  // namespace case_runner
