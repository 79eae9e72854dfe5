// A fake PostgreSQL server on a Unix socket, for tests of what a client
// meets when its server is silent or full: the record link's server, or a
// station's own.
#pragma once

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "pg_wire.h"
#include "scratch_dir.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pgtest {

// A server in place of a real one (the record link's, or a station's): a
// Unix socket in a folder of its own, named as PostgreSQL names its socket,
// that a client can be pointed at (host = folder(), port = port()). It accepts every connection and then
//   never:              answers nothing, and keeps the connection open;
//   too_many_clients:   answers the start-up packet as a server that has no
//                       room left does, and closes;
//   starts_then_silent: goes through the start-up as a server does (it asks
//                       for a password and takes any), reporting the client
//                       encoding given, then answers nothing more, keeping the
//                       connection open.
// It reads what comes on the connections it keeps (statements are counted)
// and notices a client that closes; those still open are closed when it is
// destroyed.
class LinkListener {
public:
    enum class Answer { never, too_many_clients, starts_then_silent };

    explicit LinkListener(Answer answer, std::string encoding = "SQL_ASCII")
        : answer_(answer), encoding_(std::move(encoding)), dir_(scratch_.path()) {
        if (!scratch_.ok()) return;
        // The server's processes (another user when the tests run as root)
        // must reach the socket.
        chmod(dir_.c_str(), 0755);
        const sockaddr_un a = address();
        listen_ = socket(AF_UNIX, SOCK_STREAM, 0);
        if (listen_ < 0 || bind(listen_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
            chmod(a.sun_path, 0777) != 0 || listen(listen_, 16) != 0 || pipe(wake_) != 0)
            return;
        thread_ = std::thread([this] { run(); });
    }
    ~LinkListener() {
        if (thread_.joinable()) {
            char c = 0;
            if (write(wake_[1], &c, 1) == 1) thread_.join();
            else thread_.detach();
        }
        if (listen_ >= 0) close(listen_);
        for (int fd : wake_)
            if (fd >= 0) close(fd);
    }
    LinkListener(const LinkListener&) = delete;
    LinkListener& operator=(const LinkListener&) = delete;

    bool ok() const { return thread_.joinable(); }
    const std::string& folder() const { return dir_; }
    std::string port() const { return "5999"; }
    // Connections accepted so far.
    int accepted() const { return accepted_.load(); }
    // Waits until n statements came on sessions started, and until n
    // connections were closed by their clients (no time limit: the case
    // runner's ends a case that waits for something that never comes).
    void await_statements(int n) { await(statements_, n); }
    void await_closed(int n) { await(closed_, n); }

private:
    sockaddr_un address() const {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s/.s.PGSQL.%s", dir_.c_str(), port().c_str());
        return a;
    }

    struct Kept {
        int fd;
        bool started;     // the session was started: messages come framed
        std::string in;   // bytes read and not yet taken apart
    };

    void run() {
        std::vector<Kept> kept;
        for (;;) {
            std::vector<pollfd> fds = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            for (const Kept& k : kept) fds.push_back({k.fd, POLLIN, 0});
            if (poll(fds.data(), fds.size(), -1) < 0 || fds[1].revents) break;
            for (std::size_t i = kept.size(); i-- > 0;) {
                if (fds[i + 2].revents && !take_in(kept[i])) {
                    close(kept[i].fd);
                    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
                    count(closed_);
                }
            }
            if (!(fds[0].revents & POLLIN)) continue;
            const int c = accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            accepted_.fetch_add(1);
            if (answer_ == Answer::too_many_clients) {
                if (read_start_up(c)) send_all(c, pgwire::report('E', "FATAL", "53300", "sorry, too many clients already"));
                close(c);
                continue;
            }
            const bool started = answer_ == Answer::starts_then_silent && read_start_up(c) && start_session(c);
            kept.push_back({c, started, {}});  // answer nothing (more)
        }
        for (const Kept& k : kept) close(k.fd);
    }

    // Reads what came on a kept connection and counts the statements among
    // it; false when the client closed it.
    bool take_in(Kept& k) {
        char buf[4096];
        const ssize_t n = read(k.fd, buf, sizeof buf);
        if (n <= 0) return false;
        if (!k.started) return true;
        k.in.append(buf, static_cast<std::size_t>(n));
        for (std::size_t size; (size = pgwire::whole_message(k.in, 0)) != 0; k.in.erase(0, size))
            if (k.in[0] == 'Q') count(statements_);
        return true;
    }

    void count(int& what) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++what;
        }
        changed_.notify_all();
    }
    void await(const int& what, int n) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return what >= n; });
    }

    // Reads the client's start-up packet, declining encryption first if it
    // asks. Gives up on a client that stops sending for 10 s.
    static bool read_start_up(int c) {
        for (int round = 0; round < 3; ++round) {
            std::uint32_t len = 0, code = 0;
            if (!read_all(c, &len, 4) || !read_all(c, &code, 4)) return false;
            len = ntohl(len);
            code = ntohl(code);
            if (len < 8 || len > 10000) return false;
            std::vector<char> rest(len - 8);
            if (!rest.empty() && !read_all(c, rest.data(), rest.size())) return false;
            if (code != 80877103 && code != 80877104) return true;  // not an SSL or GSS encryption request
            if (!send_all(c, "N")) return false;
        }
        return false;
    }

    // Asks for a clear-text password, takes whatever comes, and tells the
    // client that its session is ready, as a server does.
    bool start_session(int c) const {
        if (!send_all(c, pgwire::message('R', pgwire::be32(3)))) return false;
        char type = 0;
        std::uint32_t len = 0;
        if (!read_all(c, &type, 1) || type != 'p' || !read_all(c, &len, 4)) return false;
        len = ntohl(len);
        if (len < 4 || len > 10000) return false;
        std::vector<char> password(len - 4);
        if (!password.empty() && !read_all(c, password.data(), password.size())) return false;
        std::string ready = pgwire::message('R', pgwire::be32(0));
        const std::pair<const char*, std::string> parameters[] = {
            {"client_encoding", encoding_}, {"server_encoding", encoding_}, {"server_version", "15.0"},
            {"standard_conforming_strings", "on"}, {"integer_datetimes", "on"}, {"DateStyle", "ISO, MDY"}};
        for (const auto& [name, value] : parameters)
            ready += pgwire::message('S', std::string(name) + '\0' + value + '\0');
        ready += pgwire::message('K', pgwire::be32(4711) + pgwire::be32(4712));
        ready += pgwire::message('Z', "I");
        return send_all(c, ready);
    }

    static bool send_all(int c, const std::string& bytes) {
        return send(c, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    static bool read_all(int fd, void* buf, std::size_t n) {
        auto* p = static_cast<char*>(buf);
        while (n > 0) {
            pollfd f{fd, POLLIN, 0};
            if (poll(&f, 1, 10000) <= 0) return false;
            const ssize_t got = read(fd, p, n);
            if (got <= 0) return false;
            p += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    }

    Answer answer_;
    std::string encoding_;
    testsupport::ScratchDir scratch_{"phoneline-link"};
    std::string dir_;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<int> accepted_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    int statements_ = 0;  // under mutex_
    int closed_ = 0;      // under mutex_
    std::thread thread_;
};

} // namespace pgtest
