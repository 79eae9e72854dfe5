// The fetched file against hostile folders: a target name swapped between
// symlinks while fetches run, fetches killed part-way, pipes and a folder
// that takes no temporary file; what an earlier copy keeps.
#include "fetched_file.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FetchedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ok());
        root = scratch.path();
        dir = root / "fetch";
        fs::create_directory(dir);
    }
    // A test may take the folder's write right; the scratch folder then goes whole.
    void TearDown() override { fs::permissions(dir, fs::perms::owner_all); }

    // One whole fetch of bytes into dir/name; true when it answered success.
    bool fetch(const std::string& name, const std::string& bytes, std::string* error = nullptr,
               varndb::FetchOptions options = {}) {
        varndb::FetchedFile f(dir.string(), name, options);
        const bool done = f.ok() && f.write(bytes.data(), bytes.size()) && f.finish();
        if (error) *error = f.error(-1);
        return done;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    testsupport::ScratchDir scratch{"varndb-fetch"};
    fs::path root, dir;
};

// Empty fetches (quick ones: a file opened through a symlink for writing
// would be emptied). The old way (look at the name, then open it again,
// following symlinks) emptied the file outside in each of 200 measured runs
// of this test, after a median of about 90 and at most 10,342 fetches. The
// fetches run on sixteen threads: each waits for its flushes to the disk, and
// the file system serves waits that come together with one flush.
TEST_F(FetchedFileTest, ATargetSwappedBetweenSymlinksNeverWritesThroughThem) {
    const fs::path victim = root / "victim";
    std::ofstream(victim) << "precious";
    const std::string bytes;
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const fs::path target = dir / "target", a = dir / "a", b = dir / "b";
        for (unsigned i = 0; !stop; ++i) {
            const fs::path& tmp = i % 2 ? a : b;
            ::symlink(i % 2 ? "/dev/null" : victim.c_str(), tmp.c_str());
            std::rename(tmp.c_str(), target.c_str());
        }
    });
    std::atomic<int> overwrittenBy{0}, done{0}, started{0};
    std::vector<std::thread> fetchers;
    for (int t = 0; t < 16; ++t)
        fetchers.emplace_back([&] {
            while (!overwrittenBy) {
                const int i = started++;
                if (i >= 20000) break;
                done += fetch("target", bytes);
                if (readAll(victim) != "precious") overwrittenBy = i + 1;
            }
        });
    for (std::thread& f : fetchers) f.join();
    stop = true;
    swapper.join();
    EXPECT_EQ(overwrittenBy, 0) << "the file outside was overwritten by fetch " << overwrittenBy.load();
    EXPECT_EQ(done, 20000);  // each fetch put its file in the symlink's place
}

// A symlink under the target's name, to each kind of thing a link may
// point to: the fetch replaces the link itself with a plain file of the
// fetched bytes, through either way of the folder, and what it points to
// stays as it was (a fetch that followed the link would write into /dev/null
// or a pipe with a reader and leave the link, and fail at a folder).
struct LinkRow {
    const char* name;
    std::function<fs::path(const fs::path& root)> make;  // the link's target
    std::function<void(const fs::path& target)> expectKept;
};
void PrintTo(const LinkRow& r, std::ostream* os) { *os << r.name; }

const LinkRow kLinkTargets[] = {
    {"PlainFile",
     [](const fs::path& root) {
         std::ofstream(root / "elsewhere") << "kept";
         return root / "elsewhere";
     },
     [](const fs::path& t) { EXPECT_EQ(readAll(t), "kept"); }},
    {"DevNull", [](const fs::path&) { return fs::path("/dev/null"); },
     [](const fs::path& t) { EXPECT_TRUE(fs::is_character_file(t)); }},
    {"PipeWithAReader",
     [](const fs::path& root) {
         ::mkfifo((root / "pipe").c_str(), 0600);
         return root / "pipe";
     },
     [](const fs::path& t) { EXPECT_TRUE(fs::is_fifo(t)); }},
    {"Folder",
     [](const fs::path& root) {
         fs::create_directory(root / "folder");
         std::ofstream(root / "folder" / "inside") << "kept";
         return root / "folder";
     },
     [](const fs::path& t) {
         EXPECT_TRUE(fs::is_directory(t));
         EXPECT_EQ(std::distance(fs::directory_iterator(t), fs::directory_iterator()), 1);
         EXPECT_EQ(readAll(t / "inside"), "kept");
     }},
};

class SymlinkTargets : public FetchedFileTest, public ::testing::WithParamInterface<std::tuple<LinkRow, bool>> {};

TEST_P(SymlinkTargets, TheLinkIsReplacedAndWhatItPointsToKept) {
    const auto& [row, unnamed] = GetParam();
    const fs::path target = row.make(root);
    fs::create_symlink(target, dir / "f.bin");
    // A reader on a pipe, so that a write through the link would succeed.
    const int reader = fs::is_fifo(target) ? ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    std::string error;
    EXPECT_TRUE(fetch("f.bin", "fetched", &error, {.unnamedFiles = unnamed})) << error;
    if (reader >= 0) {
        char got[16];
        EXPECT_EQ(::read(reader, got, sizeof got), 0);  // nothing came through, and no writer is left
        ::close(reader);
    }
    row.expectKept(target);
    // Read only once it is known not to lead to a pipe (whose open would wait).
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "f.bin")));
    EXPECT_EQ(readAll(dir / "f.bin"), "fetched");
    EXPECT_EQ(names(), std::vector<std::string>{"f.bin"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, SymlinkTargets, ::testing::Combine(::testing::ValuesIn(kLinkTargets), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_UnnamedFiles" : "_NamedFiles");
                         });

// Children killed part-way through their fetch (each holding a part of the
// file in its temporary file), then one whole fetch: only the target is left.
// Both ways: an unnamed temporary file, and a named one where the file
// system has no unnamed files (then each fetch removes what killed ones left).
class KilledFetches : public FetchedFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledFetches, LeaveNothingAfterTheNextWholeOne) {
    std::ofstream(dir / "f.bin") << "earlier";
    for (int round = 0; round < 3; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            varndb::FetchedFile f(dir.string(), "f.bin", {.unnamedFiles = GetParam()});
            const std::string part(1 << 20, 'p');
            const bool wrote = f.ok() && f.write(part.data(), part.size());
            char c = wrote ? '1' : '0';
            (void)!::write(ready[1], &c, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(c, '1');
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        EXPECT_EQ(readAll(dir / "f.bin"), "earlier");
    }
    if (!GetParam()) {
        EXPECT_EQ(names().size(), 2u);  // the last one's, beside the copy
    }
    ASSERT_TRUE(fetch("f.bin", "whole", nullptr, {.unnamedFiles = GetParam()}));
    EXPECT_EQ(names(), std::vector<std::string>{"f.bin"});
    EXPECT_EQ(readAll(dir / "f.bin"), "whole");
}

INSTANTIATE_TEST_SUITE_P(Ways, KilledFetches, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnnamedFiles" : "NamedFiles"; });

// A temporary file whose fetch has gone is removed by the next fetch into
// the folder; one whose fetch still holds it stays.
TEST_F(FetchedFileTest, ASweepRemovesOnlyTheTemporaryFilesOfFetchesThatHaveGone) {
    std::ofstream(dir / ".varndb-fetch.1.1") << "gone";
    std::ofstream(dir / ".varndb-fetch.2.1") << "running";
    std::ofstream(dir / ".varndb-other") << "not ours";
    const int held = ::open((dir / ".varndb-fetch.2.1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_TRUE(fetch("f.bin", "x"));
    EXPECT_EQ(names(), (std::vector<std::string>{".varndb-fetch.2.1", ".varndb-other", "f.bin"}));
    ::close(held);
}

TEST_F(FetchedFileTest, AFailedFetchLeavesTheEarlierCopyAndNothingBesideIt) {
    std::ofstream(dir / "f.bin") << "earlier";
    {
        varndb::FetchedFile f(dir.string(), "f.bin");
        ASSERT_TRUE(f.ok());
        ASSERT_TRUE(f.write("part", 4));
    }  // never finished
    EXPECT_EQ(readAll(dir / "f.bin"), "earlier");
    EXPECT_EQ(names(), std::vector<std::string>{"f.bin"});
}

TEST_F(FetchedFileTest, TheEarlierCopysPermissionsAreKept) {
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_all | fs::perms::group_read}) {
        std::ofstream(dir / "f.bin") << "earlier";
        fs::permissions(dir / "f.bin", mode);
        ASSERT_TRUE(fetch("f.bin", "new"));
        EXPECT_EQ(fs::status(dir / "f.bin").permissions(), mode);
        EXPECT_EQ(readAll(dir / "f.bin"), "new");
        fs::remove(dir / "f.bin");
    }
}

TEST_F(FetchedFileTest, APipeWithoutAReaderFailsAtOnce) {
    ASSERT_EQ(::mkfifo((dir / "f.bin").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_FALSE(fetch("f.bin", "x", &error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(error, "Can't open file <" + (dir / "f.bin").string() + "> for writing: nothing reads it!");
    EXPECT_EQ(names(), std::vector<std::string>{"f.bin"});
}

TEST_F(FetchedFileTest, APipeWithAReaderIsWrittenInPlace) {
    ASSERT_EQ(::mkfifo((dir / "f.bin").c_str(), 0600), 0);
    const int reader = ::open((dir / "f.bin").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(fetch("f.bin", "through the pipe"));
    char got[64] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 16);
    EXPECT_STREQ(got, "through the pipe");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(dir / "f.bin"));
}

// A reader that goes away part-way: the write fails (the process is not
// ended by the broken pipe).
TEST_F(FetchedFileTest, APipeWhoseReaderGoesAwayIsAWriteError) {
    ASSERT_EQ(::mkfifo((dir / "f.bin").c_str(), 0600), 0);
    const int reader = ::open((dir / "f.bin").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::thread leaver([&] {
        pollfd first{reader, POLLIN, 0};
        ::poll(&first, 1, -1);  // the fetch has begun writing
        ::close(reader);
    });
    std::string error;
    EXPECT_FALSE(fetch("f.bin", std::string(200000, 'x'), &error));
    leaver.join();
    EXPECT_EQ(error, "Can't write file <" + (dir / "f.bin").string() + ">!");
}

// Runs body in a child process as a user other than root (as root: the
// user nobody, who then owns the files named; otherwise the user as it is,
// with the folder made read-only when folderReadOnly); how it ended, as
// waitpid gives it, or -1 when it could not be run.
int stationUserRun(const fs::path& root, const fs::path& dir, std::vector<fs::path> owned, bool folderReadOnly,
                   const std::function<int()>& body) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && !nobody) return -1;
    fs::permissions(root, fs::perms::owner_all | fs::perms::others_exec);  // the folder may be reached
    if (::geteuid() == 0 && !folderReadOnly) fs::permissions(dir, fs::perms::all);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::geteuid() == 0) {
            for (const fs::path& p : owned)
                if (::chown(p.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) ::_exit(102);
            if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(103);
        } else if (folderReadOnly) {
            ::chmod(dir.c_str(), 0555);
        }
        ::_exit(body());
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child ? status : -1;
}

// The same; its exit code.
int asStationUser(const fs::path& root, const fs::path& dir, std::vector<fs::path> owned, bool folderReadOnly,
                  const std::function<int()>& body) {
    const int status = stationUserRun(root, dir, std::move(owned), folderReadOnly, body);
    if (status == -1) return 100;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 104;
}

// A station that may write the earlier copy but not its folder: the file is
// gathered elsewhere and written over the copy once whole; without an
// earlier copy there is nothing the fetch may write.
TEST_F(FetchedFileTest, AFolderThatTakesNoTemporaryFile) {
    std::ofstream(dir / "f.bin") << "earlier";
    fs::permissions(dir / "f.bin", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(asStationUser(root, dir, {dir / "f.bin"}, true, [&] {
                  int code = 0;
                  varndb::FetchedFile copy(dir.string(), "f.bin");
                  if (!(copy.ok() && copy.write("fetched", 7) && copy.finish())) code |= 1;
                  varndb::FetchedFile none(dir.string(), "new.bin");
                  if (none.ok() ||
                      none.error(-1) != "Can't open file <" + (dir / "new.bin").string() + "> for writing!")
                      code |= 2;
                  return code;
              }),
              0);
    EXPECT_EQ(readAll(dir / "f.bin"), "fetched");
    EXPECT_EQ(fs::status(dir / "f.bin").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names(), (std::vector<std::string>{"f.bin"}));
}

// A fetch on the gathered way (a folder the station may not write, a copy
// it may) whose process is ended at each point of its work. Before the copy
// is written over, even SIGKILL leaves it as it was. While it is written
// over, a signal that can be held waits until the copy is whole: the
// process then ends with the new file in place.
enum class EndAt { afterTheOpen, partGathered, wholeGathered, duringTheCopyOver };
struct EndRow {
    const char* name;
    EndAt at;
    int signal;
    bool copyIsNew;
};
void PrintTo(const EndRow& r, std::ostream* os) { *os << r.name; }

int g_signalAtCopy = 0;  // the signal a child raises at its first piece written over the copy

class GatheredFetchEnded : public FetchedFileTest, public ::testing::WithParamInterface<EndRow> {};

TEST_P(GatheredFetchEnded, LeavesTheCopyWhole) {
    const EndRow& row = GetParam();
    std::ofstream(dir / "f.bin") << "earlier";
    fs::permissions(dir / "f.bin", fs::perms::owner_read | fs::perms::owner_write);
    const std::string bytes(1 << 20, 'n');  // 16 pieces of the copy over
    const int status = stationUserRun(root, dir, {dir / "f.bin"}, true, [&] {
        g_signalAtCopy = row.at == EndAt::duringTheCopyOver ? row.signal : 0;
        varndb::FetchedFile f(dir.string(), "f.bin", {.overCopy = [](std::uint64_t) {
                                  if (const int s = std::exchange(g_signalAtCopy, 0)) ::raise(s);
                              }});
        if (!f.ok()) return 1;
        if (row.at == EndAt::afterTheOpen) ::raise(row.signal);
        if (!f.write(bytes.data(), bytes.size() / 2)) return 2;
        if (row.at == EndAt::partGathered) ::raise(row.signal);
        if (!f.write(bytes.data() + bytes.size() / 2, bytes.size() - bytes.size() / 2)) return 3;
        if (row.at == EndAt::wholeGathered) ::raise(row.signal);
        if (!f.finish()) return 4;
        return 5;  // never: the signal ended the process
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), row.signal);
    const std::string copy = readAll(dir / "f.bin");
    EXPECT_EQ(copy.size(), row.copyIsNew ? bytes.size() : 7u);
    EXPECT_TRUE(copy == (row.copyIsNew ? bytes : "earlier"));
    EXPECT_EQ(names(), (std::vector<std::string>{"f.bin"}));
}

INSTANTIATE_TEST_SUITE_P(Points, GatheredFetchEnded,
                         ::testing::Values(EndRow{"KilledAfterTheOpen", EndAt::afterTheOpen, SIGKILL, false},
                                           EndRow{"KilledPartGathered", EndAt::partGathered, SIGKILL, false},
                                           EndRow{"KilledWholeGathered", EndAt::wholeGathered, SIGKILL, false},
                                           EndRow{"TerminatedPartGathered", EndAt::partGathered, SIGTERM, false},
                                           EndRow{"TerminatedDuringTheCopyOver", EndAt::duringTheCopyOver, SIGTERM,
                                                  true},
                                           EndRow{"InterruptedDuringTheCopyOver", EndAt::duringTheCopyOver, SIGINT,
                                                  true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that fails while the file is gathered (here: past the process's
// file size limit) fails the fetch, with the system's reason, and leaves
// the copy as it was.
TEST_F(FetchedFileTest, AWriteErrorWhileGatheringLeavesTheCopy) {
    std::ofstream(dir / "f.bin") << "earlier";
    fs::permissions(dir / "f.bin", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(asStationUser(root, dir, {dir / "f.bin"}, true, [&] {
                  ::signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{4096, 4096};
                  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
                  varndb::FetchedFile f(dir.string(), "f.bin");
                  const std::string bytes(8192, 'n');
                  if (!f.ok() || f.write(bytes.data(), bytes.size())) return 2;
                  if (f.error(-1) != "Can't write file <" + (dir / "f.bin").string() + ">!") return 3;
                  return f.reason() == EFBIG ? 0 : 4;
              }),
              0);
    EXPECT_EQ(readAll(dir / "f.bin"), "earlier");
    EXPECT_EQ(names(), (std::vector<std::string>{"f.bin"}));
}

// An earlier copy the station may not write is not replaced, even where
// the folder would take a new file.
TEST_F(FetchedFileTest, ACopyThatMayNotBeWrittenIsKept) {
    std::ofstream(dir / "f.bin") << "earlier";
    fs::permissions(dir / "f.bin", fs::perms::owner_read);
    EXPECT_EQ(asStationUser(root, dir, {dir / "f.bin"}, false, [&] {
                  varndb::FetchedFile f(dir.string(), "f.bin");
                  return !f.ok() && f.error(-1) == "Can't open file <" + (dir / "f.bin").string() + "> for writing!"
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(readAll(dir / "f.bin"), "earlier");
    EXPECT_EQ(names(), (std::vector<std::string>{"f.bin"}));
}

// A folder whose path is near the longest a path may be: the temporary
// file's name does not lengthen it.
TEST_F(FetchedFileTest, AFolderNearTheLongestPath) {
    fs::path deep = dir;
    const std::string part(200, 'd');
    while (deep.string().size() + part.size() + 1 + 129 < PATH_MAX - 10) deep /= part;
    fs::create_directories(deep);
    const std::string name(129, 'n');
    varndb::FetchedFile f(deep.string(), name);
    ASSERT_TRUE(f.ok()) << f.error(-1);
    ASSERT_TRUE(f.write("x", 1) && f.finish()) << f.error(-1);
    EXPECT_EQ(readAll(deep / name), "x");
}

TEST_F(FetchedFileTest, AMissingFolderOrADirectoryUnderTheNameCannotBeOpened) {
    fs::create_directory(dir / "sub");
    std::string error;
    EXPECT_FALSE(fetch("sub", "x", &error));
    EXPECT_EQ(error, "Can't open file <" + (dir / "sub").string() + "> for writing!");
    varndb::FetchedFile f((dir / "missing").string(), "f.bin");
    EXPECT_FALSE(f.ok());
    EXPECT_EQ(f.error(10), "Can't open file <" + dir.string().substr(0, 10) + "> for writing!");
    EXPECT_EQ(f.reason(), ENOENT);
}

} // namespace
