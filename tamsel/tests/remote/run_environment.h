// The environment in which the tests start tamsel/run: on the tree under
// test, whose build check then finds nothing to do, with one job and
// without a warnings setting of the caller's that would configure the tree
// again while other tests run; TMPDIR is the test's folder (where the
// remote-control server's marker file is looked for).
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> tamselRunEnvironment(const std::string& tmpdir) {
    return {"TMPDIR=" + tmpdir, "TAMSEL_BUILD_DIR=" TAMSEL_BUILD_DIR, "PHONELINE_WERROR=", "JOBS=1"};
}
