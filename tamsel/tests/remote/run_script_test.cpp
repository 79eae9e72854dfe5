// The station as tamsel/run starts it without a terminal (from a line's
// script, say): what the build has to say goes to standard error, so the
// first line of standard output is the program's own notice of how to end
// it, and the remote-control server's line follows it.
#include "../TamselHeadless.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(TamselRunScript, AHeadlessStationsFirstLineIsItsNoticeWhateverTheBuildSays) {
    const testsupport::ScratchDir scratch("tamsel_run_headless");
    ASSERT_TRUE(scratch.ok());
    const fs::path dir = scratch.path();
    {
        // No marker file in its TMPDIR: the server does not listen, and no
        // port is taken.
        TamselHeadless tamsel(dir, {"TMPDIR=" + dir.string(), "TAMSEL_BUILD_DIR=" TAMSEL_BUILD_DIR},
                              {TAMSEL_RUN_SCRIPT, "--remote", "11111"});
        ASSERT_TRUE(tamsel.wait_for_lines(2));
        const std::vector<std::string> lines = tamsel.lines();
        EXPECT_EQ(lines[0], "Tamsel runs headless (no terminal for its panel): end it with Ctrl-C or kill " +
                                std::to_string(tamsel.pid()));
        EXPECT_EQ(lines[1].rfind("Remote-control server: not listening", 0), 0u) << lines[1];
        tamsel.terminate();
    }
}
