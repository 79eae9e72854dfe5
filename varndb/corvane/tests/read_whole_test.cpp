// Reading a file to be stored into the sequence that carries it: on past
// the size looked up, never past the limit.
#include "VarndbCIclient.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

class ReadWhole : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0); }
    void TearDown() override {
        if (writer.joinable()) writer.join();
        ::close(ends[1]);
    }
    // Sends bytes (all of them, or without end when endless) and closes.
    void feed(std::string bytes, bool endless = false) {
        writer = std::thread([this, bytes, endless] {
            bool going = true;
            do {
                for (std::size_t at = 0; going && at < bytes.size();) {
                    const ssize_t n = ::send(ends[0], bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
                    if (n <= 0) going = false;
                    else at += static_cast<std::size_t>(n);
                }
            } while (endless && going);
            ::close(ends[0]);
        });
    }
    corvane::ReadOutcome read(std::uint64_t size, std::uint32_t limit) {
        auto r = corvane::readWhole([this](void* b, std::size_t n) { return static_cast<long>(::read(ends[1], b, n)); },
                                    size, limit, data);
        ::shutdown(ends[1], SHUT_RDWR);  // an endless writer stops
        return r;
    }
    std::string got() const { return {reinterpret_cast<const char*>(data.get_buffer()), data.length()}; }

    int ends[2] = {-1, -1};
    std::thread writer;
    VarndbCI::DataSeq data;
};

std::string bytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7) ^ (i >> 9));
    return s;
}

// Several steps of 64 KiB and a part of one past a looked-up size of 0.
TEST_F(ReadWhole, ReadsOnPastTheSizeLookedUp) {
    const std::string sent = bytes(3 * 65536 + 1234);
    feed(sent);
    EXPECT_EQ(read(0, 1u << 20), corvane::ReadOutcome::whole);
    EXPECT_TRUE(got() == sent);
}

TEST_F(ReadWhole, AFileThatShrankIsCutToWhatWasRead) {
    feed(bytes(10));
    EXPECT_EQ(read(100, 1u << 20), corvane::ReadOutcome::whole);
    EXPECT_EQ(got(), bytes(10));
}

TEST_F(ReadWhole, ExactlyTheLimitIsWhole) {
    feed(bytes(200000));
    EXPECT_EQ(read(1000, 200000), corvane::ReadOutcome::whole);
    EXPECT_EQ(data.length(), 200000u);
}

TEST_F(ReadWhole, AFileThatGrowsWithoutEndStopsAtTheLimit) {
    feed(bytes(4096), true);
    EXPECT_EQ(read(1000, 200000), corvane::ReadOutcome::too_large);
    EXPECT_LE(data.length(), 200000u);
}

} // namespace
