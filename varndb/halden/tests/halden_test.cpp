// Host identity: the formatting rules over given answers, and the real
// look-ups of this machine.
#include "halden.h"
#include "host_identity.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using halden::Adapter;

TEST(HaldenHostData, OfficialNameAndFirstAddress) {
    char name[HALDEN_NAME_SIZE] = "old", ip[HALDEN_IP_SIZE] = "old";
    EXPECT_EQ(halden::host_data("st1", halden::HostEntry{"st1.line.example", "10.1.2.3"}, name, ip), 0);
    EXPECT_STREQ(name, "st1.line.example");
    EXPECT_STREQ(ip, "10.1.2.3");
}

TEST(HaldenHostData, UnresolvedNameLeavesTheBuffers) {
    char name[HALDEN_NAME_SIZE] = "old", ip[HALDEN_IP_SIZE] = "old";
    EXPECT_EQ(halden::host_data("st1", std::nullopt, name, ip), -1);
    EXPECT_EQ(halden::host_data(std::nullopt, std::nullopt, name, ip), -1);
    EXPECT_STREQ(name, "old");
    EXPECT_STREQ(ip, "old");
}

TEST(HaldenHostData, LongNameIsCutToTheBuffer) {
    // One byte beyond the buffer is a guard: it must stay untouched.
    char name[HALDEN_NAME_SIZE + 1];
    std::memset(name, '#', sizeof name);
    char ip[HALDEN_IP_SIZE];
    std::string longname(300, 'n');
    EXPECT_EQ(halden::host_data("n", halden::HostEntry{longname, "10.0.0.1"}, name, ip), 0);
    EXPECT_EQ(std::strlen(name), 255u);
    EXPECT_EQ(name[HALDEN_NAME_SIZE], '#');
}

// Adapters as the look-up reports them.
Adapter card(unsigned index, const char* name, std::vector<unsigned char> address, bool up = true) {
    return Adapter{index, name, false, std::move(address), up, true};
}
Adapter virtual_adapter(unsigned index, const char* name, std::vector<unsigned char> address, bool up = true) {
    return Adapter{index, name, false, std::move(address), up, false};
}
Adapter loopback() { return Adapter{1, "lo", true, {0, 0, 0, 0, 0, 0}, true, false}; }

const std::vector<unsigned char> kCard{0x00, 0xA0, 0xC9, 0x12, 0x34, 0x56};
const std::vector<unsigned char> kCard2{0x00, 0xA0, 0xC9, 0x65, 0x43, 0x21};
const std::vector<unsigned char> kIfb{0xda, 0x89, 0xcf, 0xa0, 0xc4, 0x22};
const std::vector<unsigned char> kBridge{0x52, 0x54, 0x00, 0x0b, 0x0c, 0x0d};

struct MacRow {
    const char* name;
    std::vector<Adapter> adapters;
    const char* mac;
};

void PrintTo(const MacRow& r, std::ostream* os) { *os << r.name; }

class HaldenMacId : public ::testing::TestWithParam<MacRow> {};

TEST_P(HaldenMacId, TheStationsCard) {
    char mac[HALDEN_MAC_SIZE + 1];
    std::memset(mac, '#', sizeof mac);
    EXPECT_EQ(halden::mac_id(GetParam().adapters, mac), 0);
    EXPECT_STREQ(mac, GetParam().mac);
    EXPECT_EQ(mac[HALDEN_MAC_SIZE], '#');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HaldenMacId,
    ::testing::Values(
        MacRow{"LowerCase", {card(2, "eth0", kCard)}, "00a0c9123456"},
        // A traffic-shaping adapter (down, a random address) and a bridge
        // (up) before the card: the card.
        MacRow{"VirtualFirst",
               {loopback(), virtual_adapter(2, "ifb0", kIfb, false), virtual_adapter(3, "virbr0", kBridge),
                card(4, "eth0", kCard)},
               "00a0c9123456"},
        MacRow{"VirtualGone", {loopback(), card(4, "eth0", kCard)}, "00a0c9123456"},
        MacRow{"VirtualAddedAfter", {loopback(), card(2, "eth0", kCard), virtual_adapter(3, "ifb0", kIfb)},
               "00a0c9123456"},
        // A card that is down still names the station: taking a link down
        // does not change who it is.
        MacRow{"DownCardFirst", {loopback(), card(2, "eth0", kCard, false), card(3, "eth1", kCard2)},
               "00a0c9123456"},
        MacRow{"DownCardOnly", {loopback(), virtual_adapter(2, "ifb0", kIfb), card(3, "eth0", kCard, false)},
               "00a0c9123456"},
        // No card at all: the first adapter that is up.
        MacRow{"NoDeviceDownFirst",
               {loopback(), virtual_adapter(2, "ifb0", kIfb, false), virtual_adapter(3, "virbr0", kBridge)},
               "5254000b0c0d"},
        // No card and nothing up: the first adapter with an address.
        MacRow{"NoDeviceNoneUp",
               {loopback(), virtual_adapter(2, "ifb0", kIfb, false), virtual_adapter(3, "ifb1", kBridge, false)},
               "da89cfa0c422"},
        MacRow{"AdaptersWithoutAddressSkipped",
               {loopback(), virtual_adapter(2, "tun0", {}), card(3, "eth0", {0, 0, 0, 0, 0, 0}),
                card(4, "eth1", {0x02, 0xfc, 0, 0, 0, 0x01})},
               "02fc00000001"},
        MacRow{"IndexOrderNotListOrder", {card(7, "eth9", {1, 1, 1, 1, 1, 1}), card(3, "eth3", {3, 3, 3, 3, 3, 3})},
               "030303030303"},
        MacRow{"UpIndexOrderNotListOrder",
               {virtual_adapter(7, "br9", {1, 1, 1, 1, 1, 1}), virtual_adapter(3, "br3", {3, 3, 3, 3, 3, 3})},
               "030303030303"},
        MacRow{"NoAdapterGivesZeros", {}, "000000000000"},
        MacRow{"OnlyLoopbackGivesZeros", {Adapter{1, "lo", true, {1, 2, 3, 4, 5, 6}, true, true}},
               "000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The device look-up reads the folder it is given: an adapter counts as a
// card exactly when <folder>/<name>/device exists.
TEST(HaldenAdapters, DeviceLinkMakesACard) {
    std::vector<Adapter> real = halden::adapters();
    ASSERT_FALSE(real.empty());  // loopback at least
    testsupport::ScratchDir sys("halden-sys");
    ASSERT_TRUE(sys.ok());
    const std::string chosen = real.front().name;
    ASSERT_TRUE(std::filesystem::create_directories(sys.file(chosen + "/device")));
    for (const auto& name : {std::string("not-a-card"), chosen + "x"})
        std::filesystem::create_directories(sys.file(name));
    for (const Adapter& a : halden::adapters(sys.path())) EXPECT_EQ(a.device, a.name == chosen) << a.name;
}

TEST(HaldenSystem, ThisMachine) {
    char name[HALDEN_NAME_SIZE] = {}, ip[HALDEN_IP_SIZE] = {}, mac[HALDEN_MAC_SIZE] = {};
    // Whether this machine's own name resolves is the machine's business;
    // either way the result must say so truthfully.
    char local[256] = {};
    ASSERT_EQ(gethostname(local, sizeof local - 1), 0);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* res = nullptr;
    const bool resolves = getaddrinfo(local, nullptr, &hints, &res) == 0 && res;
    if (res) freeaddrinfo(res);
    if (resolves) {
        ASSERT_EQ(getHostData(name, ip), 0);
        EXPECT_GT(std::strlen(name), 0u);
        EXPECT_GE(std::strlen(ip), 7u);
    } else {
        EXPECT_EQ(getHostData(name, ip), -1);
        EXPECT_EQ(name[0], '\0');
    }
    EXPECT_EQ(getMACId(mac), 0);
    ASSERT_EQ(std::strlen(mac), 12u);
    // Where this machine has a network card with an address, the MAC id is
    // the first one's, whatever virtual adapters it also has.
    std::vector<Adapter> list = halden::adapters();
    std::sort(list.begin(), list.end(), [](const Adapter& a, const Adapter& b) { return a.index < b.index; });
    for (const Adapter& a : list) {
        if (!a.device || a.loopback || a.hardware_address.size() < 6) continue;
        char card[HALDEN_MAC_SIZE];
        const auto& b = a.hardware_address;
        std::snprintf(card, sizeof card, "%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
        if (std::string(card) == "000000000000") continue;
        EXPECT_STREQ(mac, card) << a.name;
        break;
    }
    for (char c : std::string(mac)) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c)) << mac;
}

} // namespace
