// Both back-ends loaded as a caller loads them and connected: the
// direct-SQL one to the test database, the remote-object one to the test
// server. A test names the back-end of each case; fn() finds an operation.
#pragma once

#include "halden.h"
#include "pclock.h"
#include "station_db.h"
#include "sql_session.h"
#include "test_server.h"
#include "varndb.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

struct Backend {
    const char* name;
    const char* library;
    bool remote;
};

inline const Backend kDalmire{"Dalmire", DALMIRE_LIBRARY_PATH, false};
inline const Backend kCorvane{"Corvane", CORVANE_LIBRARY_PATH, true};

class ConnectedBackend {
protected:
    void connectBackend(const Backend& backend) {
        remote = backend.remote;
        PGTEST_REQUIRE_SERVER(admin);
        ASSERT_TRUE(admin.exec("SELECT mero_test.reset(); DELETE FROM mero.station;"));
        char mac[HALDEN_MAC_SIZE] = {}, host[HALDEN_NAME_SIZE] = {}, ip[HALDEN_IP_SIZE] = {};
        getMACId(mac);
        getHostData(host, ip);
        pgtest::register_station(admin, mac);
        if (backend.remote) {
            setenv("OMNIORB_CONFIG", "/dev/null", 1);
            ASSERT_TRUE(server.start()) << "the test server did not start";
            admin.exec("UPDATE mero.server_ref SET ior = $1, default_ior = $1", server.ior());
        }
        pclock::use_virtual_time(0);  // a reconnect would show as time passing
        lib = dlopen(backend.library, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        auto connect = reinterpret_cast<decltype(&varndb_Connect)>(dlsym(lib, "varndb_Connect"));
        ASSERT_NE(connect, nullptr);
        char err[256] = {};
        ASSERT_EQ(connect(pgtest::station_login().c_str(), "secret", pgtest::database().c_str(), err), 0) << err;
        if (backend.remote) {
            ASSERT_EQ(server.command("clear"), "ok");
        }
    }
    void disconnectBackend() {
        if (lib) {
            if (auto disconnect = reinterpret_cast<decltype(&varndb_Disconnect)>(dlsym(lib, "varndb_Disconnect")))
                disconnect();
        }
        server.stop();
        pclock::use_real_time();
    }
    template <class F>
    F* fn(const char* symbol) {
        return reinterpret_cast<F*>(dlsym(lib, symbol));
    }

    pgtest::Admin admin;
    TestServer server;
    void* lib = nullptr;
    bool remote = false;
};
