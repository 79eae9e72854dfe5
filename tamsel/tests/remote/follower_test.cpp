// The follower command of README.md, as a person uses it in a shell of
// their own (tmux) against a station in a terminal (tmux) whose
// remote-control server listens on port 11111: it follows the station, and
// once it ends, on Ctrl-C or with the station, what the person types goes
// to their shell again, not to the station.
#include "cvi_tmux.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using cvi_testing::TmuxProgram;
using cvi_testing::wait_for_question;

// The command as README.md gives it: the indented lines from the one that
// opens the connection to the one that closes its quote.
std::string followerCommand() {
    std::ifstream readme(TAMSEL_README);
    std::string line, command;
    while (std::getline(readme, line)) {
        if (command.empty() && line.rfind("    bash -c 'exec 3<>/dev/tcp/127.0.0.1/11111", 0) != 0) continue;
        command += (command.empty() ? "" : "\n") + line.substr(std::min<std::size_t>(4, line.size()));
        if (line.back() == '\'') break;
    }
    return command;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class TamselFollower : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        std::ofstream(dir_ / "activate_quorl") << "";
    }
    // The person's shell shows its prompt again: the command has ended.
    static bool prompted(const TmuxProgram& shell) {
        return shell.wait_until([&] {
            std::string v = shell.visible();
            while (!v.empty() && (v.back() == '\n' || v.back() == ' ')) v.pop_back();
            return !v.empty() && v.back() == '$';
        });
    }
    // Types a command of several lines into the shell, as a person pastes it.
    static void enter(const TmuxProgram& shell, const std::string& command) {
        for (std::size_t begin = 0; begin <= command.size();) {
            const std::size_t end = std::min(command.find('\n', begin), command.size());
            shell.type(command.substr(begin, end - begin));
            shell.keys("Enter");
            begin = end + 1;
        }
    }
    static bool popupGone(const TmuxProgram& station) {
        return station.wait_until([&] { return station.visible().find("+- Infomeldung") == std::string::npos; });
    }
    // Whether a line typed into the shell reaches it: only the shell turns
    // its $((6*7)) into 42.
    static bool reachesTheShell(const TmuxProgram& shell, const std::string& marker) {
        shell.type("echo show msg:" + marker + " $((6*7))");
        shell.keys("Enter");
        return shell.wait_for("show msg:" + marker + " 42");
    }
    testsupport::ScratchDir scratch_{"tamsel_follower"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(TamselFollower, LetsGoOfTheTerminalOnCtrlCAndWhenTheStationEnds) {
    const std::string command = followerCommand();
    ASSERT_NE(command.find("stdbuf -o0 tr"), std::string::npos) << command;
    TmuxProgram station("cd " + dir_.string() + " && TMPDIR=" + dir_.string() +
                        " TAMSEL_REMOTE=server:portnr:11111:ipadr:0.0.0.0:mode:filecheck:txdelay:0:rxdelay:0 " +
                        TAMSEL_PROGRAM + "; echo exit status $?");
    ASSERT_TRUE(station.wait_for("Remote-control server: listening")) << station.screen();
    TmuxProgram shell("env PS1='$ ' bash --norc --noprofile -i");
    ASSERT_TRUE(prompted(shell)) << shell.screen();

    // Following: the message tells when the station has taken the line.
    enter(shell, command);
    shell.type("trace on: show msg:following");
    shell.keys("Enter");
    ASSERT_TRUE(wait_for_question(station, "show msg:following")) << station.screen();
    station.keys("Enter");
    ASSERT_TRUE(popupGone(station)) << station.screen();
    station.keys("Tab Tab Tab Tab Enter");  // Set FTM flag: traces its line
    ASSERT_TRUE(shell.wait_for("NvSetFtmFlag to ONLINE")) << shell.screen();

    shell.keys("C-c");
    ASSERT_TRUE(prompted(shell)) << shell.screen();
    EXPECT_TRUE(reachesTheShell(shell, "after-ctrl-c")) << shell.screen();

    // The stream taken back by the same command, in the mode of the moment.
    enter(shell, command);
    shell.type("show msg:taken-back");
    shell.keys("Enter");
    ASSERT_TRUE(wait_for_question(station, "taken-back")) << station.screen();
    station.keys("Enter");
    ASSERT_TRUE(popupGone(station)) << station.screen();
    station.keys("Enter");  // Set FTM flag again
    ASSERT_TRUE(shell.wait_until([&] { return count(shell.screen(), "NvSetFtmFlag to ONLINE") == 2; }))
        << shell.screen();

    station.keys("BTab BTab BTab BTab BTab Enter");  // Quit
    ASSERT_TRUE(station.wait_for("exit status 0")) << station.screen();
    ASSERT_TRUE(shell.wait_for("the station closed the connection")) << shell.screen();
    ASSERT_TRUE(prompted(shell)) << shell.screen();
    EXPECT_TRUE(reachesTheShell(shell, "after-the-station")) << shell.screen();
    EXPECT_EQ(station.screen().find("after-"), std::string::npos) << station.screen();
}

} // namespace
