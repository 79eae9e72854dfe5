// A simulated phone at a station connected to the test run's database
// through the wrapper and the direct-SQL back-end.
#pragma once

#include "NorbeckDbFixture.h"
#include "NorbeckPhoneFixture.h"

class NorbeckDbPhone : public NorbeckPhoneTest {
protected:
    void SetUp() override {
        NorbeckPhoneTest::SetUp();
        norbeck_db::prepare(admin);
        if (HasFatalFailure()) return;
        ASSERT_EQ(norbeck_Connect(norbeck_db::connectText().c_str(), 0, 0, 0, err), 0) << err;
    }
    void TearDown() override {
        norbeck_Disconnect(0);
        NorbeckPhoneTest::TearDown();
    }
    pgtest::Admin admin;
};
