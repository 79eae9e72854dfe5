// Versions of the phone server and the USB serial driver on the station,
// read through the registry and file-version look-ups of the host
// information file.
#include "TesselFctsFixture.h"
#include "win_host_info.h"
#include "win_registry.h"
#include "scratch_dir.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr const char* kServerKey = "HKLM\\SOFTWARE\\QUALCOMM\\QPST\\2.0\\Server";
constexpr const char* kDriverTail = "\\System32\\drivers\\qcusbser6k.sys";

class PeriphHost : public TesselFcts {
public:
    // The scratch folder must exist before its path is taken, since every file a case writes goes
    // into it.
    void SetUp() override {
        TesselFcts::SetUp();
        ASSERT_TRUE(scratch.ok());
        dir_ = scratch.path();
    }
    void TearDown() override {
        // The host information file is named through the environment, so it is unset here to keep
        // a later case in the same process from reading this case's file.
        unsetenv(WIN_HOST_INFO_ENV);
        TesselFcts::TearDown();
    }
    // A file on disk (the look-up opens it) and the host information text.
    std::string makeFile(const std::string& name) const {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }
    void hostInfo(const std::string& text) const {
        const std::string path = dir_ + "/host_info.txt";
        std::ofstream(path) << text;
        // Each call rewrites host_info.txt whole and points the variable at it, so only the last
        // text given in a case counts.
        setenv(WIN_HOST_INFO_ENV, path.c_str(), 1);
    }
    // The station's Windows directory is a name inside the test's folder:
    // the library joins the driver's path to it with backslashes, as on
    // Windows, which on Linux names one file beside that directory (so
    // inside the test's folder, not beside it).
    std::string windowsDir() const { return dir_ + "/windows"; }
    std::string driverPath() const { return windowsDir() + kDriverTail; }
    testsupport::ScratchDir scratch{"tessel_host"};
    std::string dir_;
};

using HostExport = int (*)(int, char*, const char*, int);

// One row of the table: the export to call, how to set the station up, the status and version text
// it should give, and a trace line it should write.
struct HostCase {
    const char* name;
    HostExport run;
    // Sets up the station in the test's folder.
    void (*station)(const PeriphHost&);
    int iStatus;
    const char* version;
    const char* detail;
};

void serverInstalled(const PeriphHost& t, const char* version, bool onDisk) {
    const std::string path = onDisk ? t.makeFile("server.exe") : "/nowhere/server.exe";
    t.hostInfo(std::string("registry ") + kServerKey + " | @ = " + path + "\nfile-version " + path + " = 1.0.0.0 " +
               version + "\n");
}

// The driver's path is fixed by the Windows directory, so with onDisk false its version is still
// listed but the file is absent.
void driverInstalled(const PeriphHost& t, const char* version, bool onDisk) {
    const std::string path = t.driverPath();
    if (onDisk) std::ofstream(path) << "x";
    t.hostInfo("windows-directory = " + t.windowsDir() + "\nfile-version " + path + " = 1.0.0.0 " + version + "\n");
}

// clang-format off
const HostCase kHosts[] = {
    {"ServerVersion", _Tessel_SpecialGetQpstVersion,
     [](const PeriphHost& t) { serverInstalled(t, "2.7.0.55", true); },
     0, "2.7.0.55", "[dwSignature=FEEF04BD - 2.7.0.55]"},
    {"ServerPartsAre8Bits", _Tessel_SpecialGetQpstVersion,
     [](const PeriphHost& t) { serverInstalled(t, "2.7.0.355", true); },
     0, "2.7.0.99", "[dwSignature=FEEF04BD - 2.7.0.99]"},
    {"WidestVersionFits", _Tessel_SpecialGetQpstVersion,
     [](const PeriphHost& t) { serverInstalled(t, "255.255.255.255", true); },
     0, "255.255.255.255", "[dwSignature=FEEF04BD - 255.255.255.255]"},
    {"ServerNotInstalled", _Tessel_SpecialGetQpstVersion,
     [](const PeriphHost&) {},
     TESSEL_ERROR_LIBRARY, "", "[Registry Key not found.]"},
    {"ServerPathTooLong", _Tessel_SpecialGetQpstVersion,
     [](const PeriphHost& t) {
         // The path is 600 characters long, and the expected detail is an unreadable key rather
         // than a missing one.
         t.hostInfo(std::string("registry ") + kServerKey + " | @ = /" + std::string(600, 'p') + "\n");
     },
     TESSEL_ERROR_LIBRARY, "", "[Cannot read registry key.]"},
    {"ServerFileMissing", _Tessel_SpecialGetQpstVersion,
     [](const PeriphHost& t) { serverInstalled(t, "2.7.0.55", false); },
     TESSEL_ERROR_LIBRARY, "", "[QPSTServer.exe does not exist.]"},
    {"ServerWithoutVersion", _Tessel_SpecialGetQpstVersion,
     [](const PeriphHost& t) {
         // The server's file exists, but no version line is given for it, so asking for its
         // version block fails.
         t.hostInfo(std::string("registry ") + kServerKey + " | @ = " + t.makeFile("server.exe") + "\n");
     },
     TESSEL_ERROR_LIBRARY, "", "[Failed requesting info block size.]"},
    {"DriverVersion", _Tessel_SpecialGetUsbVersion,
     [](const PeriphHost& t) { driverInstalled(t, "3.10.0.4", true); },
     0, "3.10.0.4", "[dwSignature=FEEF04BD - 3.10.0.4]"},
    {"DriverMissing", _Tessel_SpecialGetUsbVersion,
     [](const PeriphHost& t) { driverInstalled(t, "3.10.0.4", false); },
     TESSEL_ERROR_LIBRARY, "", "[file does not exist.]"},
    {"DriverNotInstalled", _Tessel_SpecialGetUsbVersion,
     [](const PeriphHost&) {},
     TESSEL_ERROR_LIBRARY, "", "[file does not exist.]"},
};
// clang-format on

class HostVersion : public PeriphHost, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostVersion, ReadsTheProductVersion) {
    const HostCase& c = GetParam();
    c.station(*this);
    const int s = openSession();
    // The trace is cleared after the session opens, so the checks below see only what the export
    // wrote.
    tracer_test::clear_lines();
    char version[TESSEL_HOST_VERSION_TEXT_MAX];
    // Filling the buffer with '#' makes the string check fail if the export leaves it unwritten or
    // unterminated. Failing cases expect "", so they must still write an empty string.
    std::memset(version, '#', sizeof version);
    EXPECT_EQ(c.run(s, version, "t.c", 1), c.iStatus);
    EXPECT_STREQ(version, c.version);
    EXPECT_TRUE(hasLine(c.detail));
    EXPECT_TRUE(hasLine(std::string("( cVersion=") + c.version + " ) = "));
    // Every registry key the look-up opened must be closed again, on the failing paths too.
    EXPECT_EQ(win_test::open_registry_keys(), 0);
}

// Each instance is named after its row, for example Station/HostVersion.ServerVersion.
INSTANTIATE_TEST_SUITE_P(Station, HostVersion, ::testing::ValuesIn(kHosts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeriphHost, DriverLookUpTracesThePath) {
    driverInstalled(*this, "1.2.3.4", true);
    const int s = openSession();
    char version[TESSEL_HOST_VERSION_TEXT_MAX];
    ASSERT_EQ(_Tessel_SpecialGetUsbVersion(s, version, "t.c", 1), 0);
    // The traced path is the Windows directory joined with the driver's backslashed tail.
    EXPECT_TRUE(hasLine("[Searching for file '" + driverPath() + "'...]"));
}

} // namespace
