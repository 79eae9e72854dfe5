// A scratch folder for one test: made fresh under GoogleTest's temporary
// folder (testing::TempDir(), which TEST_TMPDIR moves), removed with all it
// holds when the object goes. In a case process of the case runner the
// folder is also noted to the runner, which removes it after the process
// should no destructor have run (a case ended past its deadline, say): the
// runner names the process and the descriptor to note it on in
// PHONELINE_SCRATCH_NOTES ("<pid>:<fd>"). Header-only; every test binary
// has it.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class ScratchDir {
public:
    // The folder's name starts with `prefix`; path() is empty when it could
    // not be made.
    explicit ScratchDir(const std::string& prefix = "phoneline") {
        std::string name = testing::TempDir() + prefix + ".XXXXXX";
        if (!mkdtemp(name.data())) return;
        path_ = name;
        noteToRunner();
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The path of `name` inside the folder.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    // One line "s <path>", written at once: the pipe takes it whole.
    void noteToRunner() const {
        const char* notes = getenv("PHONELINE_SCRATCH_NOTES");
        long pid = 0;
        int fd = -1;
        if (!notes || std::sscanf(notes, "%ld:%d", &pid, &fd) != 2 || pid != static_cast<long>(getpid())) return;
        const std::string line = "s " + path_ + "\n";
        if (::write(fd, line.data(), line.size()) < 0) return;  // the runner is gone: nobody to tell
    }

    std::string path_;
};

}  // namespace testsupport
