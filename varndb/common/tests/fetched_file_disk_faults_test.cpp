// A fetch whose flush to the disk or whose close fails: the file system's
// error is taken as a failed write, and nothing that may be short takes the
// target's name. A folder too full for a temporary file: the fetch fails
// and never writes over the earlier copy. This binary puts its own fsync,
// close and openat in front of the C library's, to fail them where a test
// asks.
#include "fetched_file.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

enum class Fail { none, fileFlush, fileClose, folderFlush, folderFull };
std::atomic<Fail> g_fail{Fail::none};

bool isKind(int fd, mode_t kind) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

bool writable(int fd) { return (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY; }

} // namespace

extern "C" int fsync(int fd) {
    if ((g_fail == Fail::fileFlush && isKind(fd, S_IFREG)) || (g_fail == Fail::folderFlush && isKind(fd, S_IFDIR))) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

// A close that fails as one of a file system that reports its write errors
// at close: the descriptor is gone all the same.
extern "C" int close(int fd) {
    const bool failIt = g_fail == Fail::fileClose && isKind(fd, S_IFREG) && writable(fd);
    const int r = static_cast<int>(::syscall(SYS_close, fd));
    if (r == 0 && failIt) {
        errno = EIO;
        return -1;
    }
    return r;
}

// A full folder refuses every new file, named or unnamed.
extern "C" int openat(int dirFd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
        if (g_fail == Fail::folderFull) {
            errno = ENOSPC;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_openat, dirFd, path, flags, mode));
}

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct FlushRow {
    const char* name;
    Fail fail;
    bool newFileInPlace;  // only the folder's flush comes after the rename
};
void PrintTo(const FlushRow& r, std::ostream* os) { *os << r.name; }

class FetchFlush : public ::testing::TestWithParam<std::tuple<FlushRow, bool>> {
protected:
    void TearDown() override { g_fail = Fail::none; }
    testsupport::ScratchDir scratch{"varndb-flush"};
};

TEST_P(FetchFlush, AFailureIsAWriteError) {
    const auto& [row, unnamed] = GetParam();
    ASSERT_TRUE(scratch.ok());
    const fs::path dir = scratch.path();
    std::ofstream(dir / "f.bin") << "earlier";
    const std::string bytes(100000, 'n');
    bool done = false;
    std::string error;
    int reason = 0;
    {
        varndb::FetchedFile f(dir.string(), "f.bin", {.unnamedFiles = unnamed});
        g_fail = row.fail;
        done = f.ok() && f.write(bytes.data(), bytes.size()) && f.finish();
        g_fail = Fail::none;
        error = f.error(-1);
        reason = f.reason();
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(error, "Can't write file <" + (dir / "f.bin").string() + ">!");
    EXPECT_EQ(reason, EIO);
    EXPECT_TRUE(readAll(dir / "f.bin") == (row.newFileInPlace ? bytes : "earlier"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"f.bin"});
}

INSTANTIATE_TEST_SUITE_P(Faults, FetchFlush,
                         ::testing::Combine(::testing::Values(FlushRow{"FileFlush", Fail::fileFlush, false},
                                                              FlushRow{"FileClose", Fail::fileClose, false},
                                                              FlushRow{"FolderFlush", Fail::folderFlush, true}),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_UnnamedFiles" : "_NamedFiles");
                         });

} // namespace

namespace {

// Where the folder takes no new file because it is full, writing over the
// earlier copy could fail part-way as well: the fetch fails instead, with
// the copy as it was.
class FullFolder : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override { g_fail = Fail::none; }
    testsupport::ScratchDir scratch{"varndb-full"};
};

TEST_P(FullFolder, FailsTheFetchAndKeepsTheCopy) {
    ASSERT_TRUE(scratch.ok());
    const fs::path dir = scratch.path();
    std::ofstream(dir / "f.bin") << "earlier";
    g_fail = Fail::folderFull;
    varndb::FetchedFile f(dir.string(), "f.bin", {.unnamedFiles = GetParam()});
    g_fail = Fail::none;
    EXPECT_FALSE(f.ok() && f.write("new", 3) && f.finish());
    EXPECT_EQ(f.error(-1),
              "Can't open file <" + (dir / "f.bin").string() + "> for writing: its folder takes no temporary file!");
    EXPECT_EQ(f.reason(), ENOSPC);
    EXPECT_EQ(readAll(dir / "f.bin"), "earlier");
}

INSTANTIATE_TEST_SUITE_P(Ways, FullFolder, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnnamedFiles" : "NamedFiles"; });

} // namespace
