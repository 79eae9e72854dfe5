// getMACId: the hardware address of the station's own network card, chosen
// so that an adapter that comes and goes (a virtual or traffic-shaping one)
// does not change it.
#include "halden.h"
#include "host_identity.h"

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace halden {
namespace {

// An adapter counts only when it is not loopback and its first six bytes are not all zero. An
// empty address (a tun adapter) fails the size check, {0,0,0,0,0,0} fails the zero check, and
// {0x02,0xfc,0,0,0,0x01} passes.
bool has_address(const Adapter& a) {
    return !a.loopback && a.hardware_address.size() >= 6 &&
           std::any_of(a.hardware_address.begin(), a.hardware_address.begin() + 6,
                       [](unsigned char c) { return c != 0; });
}

} // namespace

// One entry per interface that if_nameindex reports. Flags and address stay at their defaults
// (false, empty) when an ioctl fails. When no socket can be opened, the loop never runs and the
// list is empty.
std::vector<Adapter> adapters(const std::string& sys_class_net) {
    std::vector<Adapter> out;
    struct if_nameindex* names = if_nameindex();
    if (!names) return out;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    for (struct if_nameindex* n = names; fd >= 0 && n->if_index != 0 && n->if_name; ++n) {
        Adapter a;
        a.index = n->if_index;
        a.name = n->if_name;
        ifreq req{};
        std::snprintf(req.ifr_name, sizeof req.ifr_name, "%s", n->if_name);
        if (ioctl(fd, SIOCGIFFLAGS, &req) == 0) {
            a.loopback = (req.ifr_flags & IFF_LOOPBACK) != 0;
            a.up = (req.ifr_flags & IFF_UP) != 0;
        }
        // The same request is reused; clearing the union drops the flags answer but keeps ifr_name
        // for the next ioctl.
        std::memset(&req.ifr_ifru, 0, sizeof req.ifr_ifru);
        if (ioctl(fd, SIOCGIFHWADDR, &req) == 0) {
            auto* b = reinterpret_cast<const unsigned char*>(req.ifr_hwaddr.sa_data);
            // Takes the first six bytes of sa_data as the address, whatever the address family.
            a.hardware_address.assign(b, b + 6);
        }
        // A network card has its bus device linked here; virtual adapters
        // (bridges, tunnels, ifb, veth, dummy) have none.
        struct stat st{};
        // A card only when the device path exists under the given folder, so a test folder decides
        // the answer.
        a.device = stat((sys_class_net + "/" + a.name + "/device").c_str(), &st) == 0;
        out.push_back(std::move(a));
    }
    if (fd >= 0) close(fd);
    if_freenameindex(names);
    return out;
}

// Sorts by index (stable, so equal indexes keep list order), then makes up to three passes over
// adapters with an address: the first with a device link, else the first that is up, else the
// first at all. Example: lo(1), ifb0(2, down), virbr0(3, up), eth0(4, card) gives eth0. The
// pointer is valid only while `list` is unchanged.
const Adapter* station_adapter(std::vector<Adapter>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Adapter& a, const Adapter& b) { return a.index < b.index; });
    auto first = [&](auto&& also) -> const Adapter* {
        for (const auto& a : list)
            if (has_address(a) && also(a)) return &a;
        return nullptr;
    };
    if (const Adapter* a = first([](const Adapter& x) { return x.device; })) return a;
    if (const Adapter* a = first([](const Adapter& x) { return x.up; })) return a;
    return first([](const Adapter&) { return true; });
}

int mac_id(std::vector<Adapter> list, char* mac) {
    unsigned char addr[6] = {};
    // With no adapter chosen, addr stays zero and the id is "000000000000".
    if (const Adapter* a = station_adapter(list)) std::memcpy(addr, a->hardware_address.data(), 6);
    std::snprintf(mac, HALDEN_MAC_SIZE, "%02x%02x%02x%02x%02x%02x", addr[0], addr[1], addr[2], addr[3], addr[4],
                  addr[5]);
    return 0;
}

} // namespace halden

// Any exception from the look-ups still yields twelve zeros and result 0, as an empty adapter list
// would.
extern "C" int getMACId(char* mac) {
    try {
        return halden::mac_id(halden::adapters(), mac);
    } catch (...) {
        std::snprintf(mac, HALDEN_MAC_SIZE, "000000000000");
        return 0;
    }
}
