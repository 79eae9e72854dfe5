// A remote PC follows the station that tamsel/run --remote started in a
// terminal (tmux), with a plain TCP client on 127.0.0.1. Keys go in, the
// screen is read back; every read that is asserted on waits for its marker
// text first.
#include "cvi_tcp_client.h"
#include "cvi_tmux.h"
#include "run_environment.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using cvi_testing::TcpClient;
using cvi_testing::TmuxProgram;
using cvi_testing::wait_for_question;

std::string with_nul(const std::string& s) { return s + std::string(1, '\0'); }

// Waits until the station's popup has gone: a key typed while it waits to
// be sure of an answer goes with it.
bool closed(const TmuxProgram& tamsel) {
    return tamsel.wait_until([&] { return tamsel.visible().find("+- Infomeldung") == std::string::npos; });
}

class TamselRemoteScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        std::ofstream(dir_ / "activate_quorl") << "";
    }
    // The station as README starts it, with the remote-control server on
    // port 11111 and the marker file in its TMPDIR, its trace files in the
    // scratch folder.
    std::string command() const {
        std::string line;
        for (const std::string& entry : tamselRunEnvironment(dir_.string())) line += entry + " ";
        return line + TAMSEL_RUN_SCRIPT + " --remote 11111 --traces " + traces_.string() + "; echo exit status $?";
    }
    testsupport::ScratchDir scratch_{"tamsel_remote_screen"};
    const fs::path dir_ = scratch_.path();
    const fs::path traces_ = dir_ / "traces";
};

// Focus order of the panel: COM port, KLF byte, then the buttons in order.
TEST_F(TamselRemoteScreen, ARemotePcFollowsTheStationAndItsControlBytesAreShownHarmlessly) {
    TmuxProgram tamsel(command());
    ASSERT_TRUE(tamsel.wait_for("[ Quit ]")) << tamsel.screen();
    ASSERT_TRUE(tamsel.wait_for("Remote-control server: listening")) << tamsel.screen();

    TcpClient remote(11111);
    ASSERT_TRUE(remote.connected());
    // The message tells when the station has taken the command.
    ASSERT_TRUE(remote.send_text("trace on: show msg:following"));
    ASSERT_TRUE(wait_for_question(tamsel, "Infomeldung")) << tamsel.screen();
    tamsel.keys("Enter");
    ASSERT_TRUE(closed(tamsel)) << tamsel.screen();

    tamsel.keys("Tab Tab Tab Tab Enter");  // Set FTM flag: traces its line, then fails (no session)
    ASSERT_TRUE(tamsel.wait_for_idle("Status: Set FTM flag: FAILED")) << tamsel.screen();
    EXPECT_EQ(remote.receive(23), with_nul("NvSetFtmFlag to ONLINE"));

    ASSERT_TRUE(remote.send_text("trace off: show msg:stopped"));
    ASSERT_TRUE(wait_for_question(tamsel, "show msg:stopped")) << tamsel.screen();
    tamsel.keys("Enter");
    ASSERT_TRUE(closed(tamsel)) << tamsel.screen();
    tamsel.keys("Tab Enter");  // Write IMEI: traces its line, then prompts
    ASSERT_TRUE(wait_for_question(tamsel, "Please input IMEI")) << tamsel.screen();
    tamsel.keys("Escape");
    ASSERT_TRUE(tamsel.wait_for_idle("Status: Write IMEI: FAILED - PromptPopup returns -1")) << tamsel.screen();
    EXPECT_EQ(remote.receive(1, 200), "");

    // A remote message with escape sequences (clear screen, red): shown.
    ASSERT_TRUE(remote.send_text("show msg:\x1b[2J\x1b[31mred"));
    ASSERT_TRUE(wait_for_question(tamsel, "\\x1b[2j\\x1b[31mred")) << tamsel.screen();
    tamsel.keys("Enter");
    ASSERT_TRUE(closed(tamsel)) << tamsel.screen();

    // An entry whose raw address is the bytes ESC [ 2 J: the traced line
    // shows them in the output pane.
    tamsel.keys("Tab Tab Enter");  // Write BT address
    ASSERT_TRUE(wait_for_question(tamsel, "AABBCCDDEEFF")) << tamsel.screen();
    tamsel.type("00004A325B1B");
    tamsel.keys("Enter");
    ASSERT_TRUE(tamsel.wait_for_idle("Status: Write BT address: FAILED")) << tamsel.screen();
    EXPECT_NE(tamsel.screen().find("\\x1b[2J"), std::string::npos) << tamsel.screen();

    // Quit: the output is written out again, its control bytes shown; the
    // terminal keeps what it showed.
    tamsel.keys("Tab Tab Tab Tab Tab Tab Tab Enter");
    ASSERT_TRUE(tamsel.wait_for("exit status")) << tamsel.screen();
    const std::string last = tamsel.screen();
    EXPECT_NE(last.find("exit status 0"), std::string::npos) << last;
    EXPECT_NE(last.find("\\x1b[2J"), std::string::npos) << last;
    EXPECT_NE(last.find("NvSetFtmFlag to ONLINE"), std::string::npos) << last;
    EXPECT_NE(last.find("Remote-control server: listening"), std::string::npos) << last;
    std::ifstream trace(traces_ / "tracefile.001");
    const std::string traced{std::istreambuf_iterator<char>(trace), std::istreambuf_iterator<char>()};
    EXPECT_NE(traced.find("NvSetFtmFlag to ONLINE"), std::string::npos) << traced;
}

} // namespace
