// The reference schema as the database fixtures set it up: the station
// under test registered by its MAC id (after forgetting the others, or
// beside them), the data tables at their defaults, and the record link
// pointed at another server.
#pragma once

#include "pg_test_env.h"

#include <string>

namespace pgtest {

// Forgets every station and registration, and the routines' faults and counts.
inline bool forget_stations(Admin& admin) {
    return admin.exec("SELECT mero_test.reset(); DELETE FROM mero.station; DELETE FROM mero.station_login;");
}

// Makes the station of MAC id mac known; its registration answers result.
inline bool register_station(Admin& admin, const std::string& mac, int result = 0) {
    return admin.exec("INSERT INTO mero.station VALUES ($1, $2) ON CONFLICT (macadr) DO UPDATE SET result = EXCLUDED.result",
                      mac, result);
}

// Empties every data and file table and puts back their defaults, the
// SIM-data coder included; forgets the routines' faults and counts.
inline bool reset_data(Admin& admin) {
    return admin.exec("SELECT mero_test.reset(); SELECT mero_test.clear_data(); "
                      "SELECT mero_test.clear_files(); SELECT mero_test.add_simdata_coder();");
}

// An option of the record link's server ("host", "port"), or "<no row>".
inline std::string record_link_option(Admin& admin, const std::string& name) {
    return admin.value("SELECT option_value FROM pg_foreign_server, pg_options_to_table(srvoptions)"
                       " WHERE srvname = 'mero_record_link' AND option_name = $1",
                       name);
}

// Points the record link at another server, as the owner (not a superuser)
// can.
inline bool point_record_link(Admin& admin, const std::string& host, const std::string& port) {
    return admin.exec("SET ROLE mero_owner; ALTER SERVER mero_record_link OPTIONS (SET host " + admin.literal(host) +
                      ", SET port " + admin.literal(port) + "); RESET ROLE");
}

} // namespace pgtest
