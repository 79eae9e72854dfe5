// A scratch folder for one test: made fresh under GoogleTest's temporary
// folder (testing::TempDir(), which TEST_TMPDIR moves), removed with all it
// holds when the object goes. Header-only; every test binary has it.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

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
        if (mkdtemp(name.data())) path_ = name;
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
    std::string path_;
};

}  // namespace testsupport
