// The source of an upload: only a plain file is taken, and opening one that
// is not never waits.
#include "source_file.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SourceFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.ok()); }
    testsupport::ScratchDir scratch{"varndb-source"};
    const fs::path dir = scratch.path();
};

TEST_F(SourceFileTest, APlainFileIsReadWhole) {
    std::ofstream(dir / "f.bin") << "0123456789";
    fs::create_symlink(dir / "f.bin", dir / "link.bin");
    for (const char* name : {"f.bin", "link.bin"}) {
        varndb::SourceFile f((dir / name).string());
        ASSERT_EQ(f.state(), varndb::SourceFile::State::ok);
        EXPECT_EQ(f.size(), 10u);
        char got[10];
        EXPECT_TRUE(f.readExact(got, 10));
        EXPECT_EQ(std::string(got, 10), "0123456789");
        EXPECT_FALSE(f.readExact(got, 1));  // the end
    }
}

TEST_F(SourceFileTest, WhatIsNotAPlainFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);  // no writer: an open that waited would never end
    fs::create_directory(dir / "sub");
    fs::create_symlink("/dev/zero", dir / "zero");
    const auto start = std::chrono::steady_clock::now();
    for (const char* name : {"pipe", "sub", "zero"})
        EXPECT_EQ(varndb::SourceFile((dir / name).string()).state(), varndb::SourceFile::State::not_plain) << name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    const varndb::SourceFile missing((dir / "missing").string());
    EXPECT_EQ(missing.state(), varndb::SourceFile::State::cannot_open);
    EXPECT_EQ(missing.reason(), ENOENT);  // the system's reason, for the trace
}

} // namespace
