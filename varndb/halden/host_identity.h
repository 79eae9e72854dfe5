// The OS look-ups behind Halden's two calls, split from the formatting so
// that tests can give their own host entries and adapters.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace halden {

struct HostEntry {
    std::string official_name;
    std::string first_ipv4;  // dotted form
};

struct Adapter {
    unsigned index = 0;
    std::string name;
    bool loopback = false;
    std::vector<unsigned char> hardware_address;
    bool up = false;      // administratively up (IFF_UP)
    bool device = false;  // a device behind it: /sys/class/net/<name>/device
};

// The system's answers.
std::optional<std::string> local_host_name();
std::optional<HostEntry> resolve(const std::string& host);
// The adapters of the system; `sys_class_net` is where their device links
// are looked for (tests give a folder of their own).
std::vector<Adapter> adapters(const std::string& sys_class_net = "/sys/class/net");

// The formatting rules of getHostData and getMACId over given answers.
int host_data(const std::optional<std::string>& local_name,
              const std::optional<HostEntry>& entry, char* name, char* ip);
int mac_id(std::vector<Adapter> list, char* mac);
// The adapter whose address is the station's MAC id (the rule of
// getMACId in halden.h); nullptr when none has an address. Sorts `list`
// by index; the result points into it.
const Adapter* station_adapter(std::vector<Adapter>& list);

} // namespace halden
