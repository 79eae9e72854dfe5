// Both back-ends answer alike where a file operation meets the local disk:
// one rule for file names, a source that is not a plain file refused at
// once and before anything is sent, a target that is a pipe without a
// reader refused at once, and the system's reason for a local failure on
// the library's trace.
#include "backend_fixture.h"
#include "scratch_dir.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class LocalFiles : protected ConnectedBackend {
protected:
    void makeFolders() {
        ASSERT_TRUE(scratch.ok());
        dir = scratch.path();
        fs::create_directory(dir / "in");
        fs::create_directory(dir / "out");
    }
    int put(const std::string& name, char* err) {
        return fn<decltype(varndb_putFile)>("varndb_putFile")(kImei, "bin", (dir / "in").c_str(), name.c_str(), err);
    }
    int get(char* err, const fs::path& into = {}) {
        return fn<decltype(varndb_getFile)>("varndb_getFile")(kImei, "bin", (into.empty() ? dir / "out" : into).c_str(),
                                                              err);
    }
    // Nothing reached the database or the server since `statements`.
    void expectNothingSent(int statements) {
        EXPECT_EQ(sql::stats().statements, statements);
        if (remote) {
            EXPECT_TRUE(server.journal().empty());
        }
    }

    static constexpr const char* kImei = "350000000000011";
    testsupport::ScratchDir scratch{"varndb-local"};
    fs::path dir;
};

struct NameRow {
    const char* name;
    std::string file;
    int result;
    const char* message;
};
void PrintTo(const NameRow& r, std::ostream* os) { *os << r.name; }

const NameRow kNames[] = {
    {"Empty", "", VARNDB_E_LOCAL, "File name is empty!"},
    {"Slash", "sub/x.bin", VARNDB_E_LOCAL, "File name holds a path!"},
    {"Backslash", "a\\b.bin", VARNDB_E_LOCAL, "File name holds a path!"},
    {"DotDot", "..", VARNDB_E_LOCAL, "File name holds a path!"},
    {"Chars128", std::string(128, 'n'), 0, ""},
    {"Chars240", std::string(240, 'n'), VARNDB_E_LOCAL, "File name is too long [>129]!"},
    {"Chars300", std::string(300, 'n'), VARNDB_E_LOCAL, "File name is too long [>129]!"},
    {"FetchTemporary", ".varndb-fetch.1.0", VARNDB_E_LOCAL, "File name is kept for temporary files [.varndb-fetch.*]!"},
};

class FileNameRule : public ::testing::TestWithParam<std::tuple<Backend, NameRow>>, protected LocalFiles {
protected:
    void SetUp() override {
        connectBackend(std::get<0>(GetParam()));
        makeFolders();
    }
    void TearDown() override { disconnectBackend(); }
};

// The file under each name is there where a name can have one, so that
// only the rule can refuse it.
TEST_P(FileNameRule, GivesTheSameAnswerThroughBothBackEnds) {
    const NameRow& row = std::get<1>(GetParam());
    fs::create_directory(dir / "in" / "sub");
    std::ofstream(dir / "in" / "sub" / "x.bin") << "x";
    if (row.file.size() <= 255 && row.file.find('/') == std::string::npos && row.file != ".." && !row.file.empty())
        std::ofstream(dir / "in" / row.file) << "x";
    const int statements = sql::stats().statements;
    char err[256] = "junk";
    EXPECT_EQ(put(row.file, err), row.result);
    EXPECT_STREQ(err, row.message);
    if (row.result != 0) {
        expectNothingSent(statements);
        return;
    }
    // A name the rule takes comes back under that name.
    EXPECT_EQ(get(err), 0) << err;
    EXPECT_TRUE(fs::exists(dir / "out" / row.file));
}

INSTANTIATE_TEST_SUITE_P(BothBackends, FileNameRule,
                         ::testing::Combine(::testing::Values(kDalmire, kCorvane), ::testing::ValuesIn(kNames)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class LocalFileKinds : public ::testing::TestWithParam<Backend>, protected LocalFiles {
protected:
    void SetUp() override {
        connectBackend(GetParam());
        makeFolders();
    }
    void TearDown() override { disconnectBackend(); }
};

// A device that never ends and a pipe fed without end: refused within a
// second, before anything is sent.
TEST_P(LocalFileKinds, ASourceThatIsNotAPlainFileIsRefusedAtOnce) {
    fs::create_symlink("/dev/zero", dir / "in" / "zero.bin");
    ASSERT_EQ(::mkfifo((dir / "in" / "endless.bin").c_str(), 0600), 0);
    // Opened for reading and writing, the feeder is also a reader: its
    // writes never break, however the upload ends.
    const int feed = ::open((dir / "in" / "endless.bin").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(feed, 0);
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        const std::string bytes(4096, 'z');
        while (!stop) {
            if (::write(feed, bytes.data(), bytes.size()) < 0) std::this_thread::yield();
        }
    });
    for (const char* name : {"zero.bin", "endless.bin"}) {
        const int statements = sql::stats().statements;
        const auto start = std::chrono::steady_clock::now();
        char err[256] = "junk";
        EXPECT_EQ(put(name, err), VARNDB_E_LOCAL) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << name;
        EXPECT_EQ(std::string(err), "Can't read file <" + (dir / "in" / name).string() + ">: not a plain file!");
        expectNothingSent(statements);
    }
    stop = true;
    feeder.join();
    ::close(feed);
}

TEST_P(LocalFileKinds, ATargetThatIsAPipeWithoutAReaderFailsAtOnce) {
    std::ofstream(dir / "in" / "pipe.bin") << "stored";
    char err[256] = "";
    ASSERT_EQ(put("pipe.bin", err), 0) << err;
    ASSERT_EQ(::mkfifo((dir / "out" / "pipe.bin").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(get(err), VARNDB_E_LOCAL);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(std::string(err), "Can't open file <" + (dir / "out" / "pipe.bin").string() +
                                    "> for writing: nothing reads it!");
    EXPECT_TRUE(fs::is_fifo(dir / "out" / "pipe.bin"));
}

// The text stays the interface's; the system's reason for it goes onto the
// library's trace, so that a missing folder is told from a refused right.
TEST_P(LocalFileKinds, AMissingFileOrFolderIsTracedWithTheSystemsReason) {
    char err[256] = "";
    testing::internal::CaptureStderr();
    EXPECT_EQ(put("missing.bin", err), VARNDB_E_LOCAL);
    const std::string putText = err;
    std::ofstream(dir / "in" / "f.bin") << "stored";
    EXPECT_EQ(put("f.bin", err), 0) << err;
    EXPECT_EQ(get(err, dir / "missing"), VARNDB_E_LOCAL);
    const std::string getText = err;
    const std::string traced = testing::internal::GetCapturedStderr();
    EXPECT_EQ(putText, remote ? "Can't open file <missing.bin>!"
                              : "Can't open file <" + (dir / "in" / "missing.bin").string() + ">!");
    EXPECT_EQ(getText, "Can't open file <" + (dir / "missing" / "f.bin").string() + "> for writing!");
    EXPECT_EQ(traced, "VaRndb.dll: " + putText + " (No such file or directory)\n" + "VaRndb.dll: " + getText +
                          " (No such file or directory)\n");
}

INSTANTIATE_TEST_SUITE_P(BothBackends, LocalFileKinds, ::testing::Values(kDalmire, kCorvane),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
