// The data operations' fixture: the reference schema's data and file tables
// back at their defaults, and a connected session.
#pragma once

#include "dalmire_fixture.h"

#include <string>
#include <vector>

class DalmireData : public DalmireDb {
protected:
    void SetUp() override {
        DalmireDb::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(admin.exec("SELECT mero_test.clear_data(); SELECT mero_test.clear_files();"));
        char err[256] = "";
        ASSERT_EQ(connect(err), 0) << err;
    }

    // Statements the session ran since `before`.
    static int statementsSince(const sql::Stats& before) { return sql::stats().statements - before.statements; }

    void inject(const std::string& routine, int code, int times = 1) {
        admin.exec("SELECT mero_test.inject($1, $2, $3)", routine, code, times);
    }
};

// A text of n characters.
inline std::string text(std::size_t n, char c = 'x') { return std::string(n, c); }
