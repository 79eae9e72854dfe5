// The station as tamsel/run starts it without a terminal (from a line's
// script, say): what the build has to say goes to standard error, so the
// first line of standard output is the program's own notice of how to end
// it, and the remote-control server's line follows it. Its trace files go
// to the folder --traces names, a scratch folder: the station folder of the
// build tree keeps the traces of real sessions.
#include "../TamselHeadless.h"
#include "run_environment.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(TamselRunScript, AHeadlessStationsFirstLineIsItsNoticeWhateverTheBuildSays) {
    const testsupport::ScratchDir scratch("tamsel_run_headless");
    ASSERT_TRUE(scratch.ok());
    const fs::path dir = scratch.path();
    const fs::path traces = dir / "traces";  // made by the script
    {
        // No marker file in its TMPDIR: the server does not listen, and no
        // port is taken.
        TamselHeadless tamsel(dir, tamselRunEnvironment(dir.string()), {TAMSEL_RUN_SCRIPT, "--remote", "11111", "--traces", traces.string()});
        ASSERT_TRUE(tamsel.wait_for_lines(2));
        const std::vector<std::string> lines = tamsel.lines();
        EXPECT_EQ(lines[0], "Tamsel runs headless (no terminal for its panel): end it with Ctrl-C or kill " +
                                std::to_string(tamsel.pid()));
        EXPECT_EQ(lines[1].rfind("Remote-control server: not listening", 0), 0u) << lines[1];
        tamsel.terminate();
    }
    EXPECT_TRUE(fs::is_regular_file(traces / "tracefile.001"));
}
