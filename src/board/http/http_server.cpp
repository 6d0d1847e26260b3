// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/http/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "board/verify/frames.h"

namespace board::http {
namespace {

// What a connection hears when there is no room for it: nothing of its request is read.
const std::string kBusyBody = "{\"error\": \"the board is busy: try again in a moment\"}\n";
// Built once, from kBusyBody, which must stay defined above it: constants of one file are
// initialised in the order they are written. The length is taken from the body, so its words can
// change freely.
const std::string kBusy = "HTTP/1.1 503 Service Unavailable\r\n"
                          "Content-Type: application/json\r\n"
                          "Retry-After: 1\r\n"
                          "Connection: close\r\n"
                          "Content-Length: " +
                          std::to_string(kBusyBody.size()) + "\r\n\r\n" + kBusyBody;

} // namespace

// The handling is held by reference and must outlive the server. No socket is opened before
// listen().
HttpServer::HttpServer(Handling& handling, ServerLimits limits)
    : handling_(handling), limits_(limits) {}

// The threads are joined before the queue and the descriptors are touched, since a serving thread
// uses both the queue and its mutex. Connections still queued are closed unanswered.
HttpServer::~HttpServer() {
    stop();
    for (std::thread& t : threads_)
        if (t.joinable())
            t.join();
    for (int fd : queue_)
        close(fd);
    if (listener_ >= 0)
        close(listener_);
    for (int fd : wake_)
        if (fd >= 0)
            close(fd);
}

bool HttpServer::listen(const std::string& host, int port, std::string& problem) {
    sockaddr_storage address{};
    socklen_t length;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v4;
    } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v6;
    } else {
        problem = "not an IP address: " + host;
        return false;
    }
    listener_ = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    // The chain stops at the first call that fails, so errno still tells of that one. What was
    // opened by then is left to the destructor.
    if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 511) != 0 || pipe2(wake_, O_CLOEXEC) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    // With port 0 the system has chosen the port, so it is asked which; port() then gives the real
    // one.
    length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.ss_family == AF_INET ? v4->sin_port : v6->sin6_port);
    return true;
}

// The calling thread does the accepting and is held here until the serving threads have ended too.
void HttpServer::run() {
    for (int i = 0; i < limits_.threads; ++i)
        threads_.emplace_back([this] { serving(); });
    accepting();
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
}

void HttpServer::stop() {
    {
        // The flag is set under the mutex so that a serving thread cannot test it, find it false,
        // and fall asleep just after the notification has gone by.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
    }
    waiting_.notify_all();
    // The condition variable wakes the serving threads, but accepting() sleeps in poll, which only
    // a descriptor can wake. The byte is never read.
    if (wake_[1] >= 0) {
        char byte = 0;
        (void)!::write(wake_[1], &byte, 1); // safe from a signal's watcher too
    }
}

void HttpServer::accepting() {
    pollfd p[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    for (;;) {
        if (poll(p, 2, -1) < 0 && errno != EINTR)
            break;
        if (p[1].revents)
            break;
        if (!(p[0].revents & POLLIN))
            continue;
        int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors: the connections under way end soon and give theirs back.
            if (errno == EMFILE || errno == ENFILE)
                usleep(10000);
            continue;
        }
        int on = 1;
        // Small answers go out at once instead of being held back to be joined with later data.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::unique_lock<std::mutex> lock(mutex_);
        if (queue_.size() >= limits_.waitingConnections) {
            // The mutex is let go before the refusal, so that the serving threads are not kept
            // from the queue meanwhile.
            lock.unlock();
            turnAway(fd);
            continue;
        }
        queue_.push_back(fd);
        lock.unlock();
        waiting_.notify_one();
    }
}

// Runs on the accepting thread, so it must not wait: MSG_DONTWAIT gives up rather than block, and
// MSG_NOSIGNAL keeps a client already gone from raising SIGPIPE.
void HttpServer::turnAway(int fd) {
    (void)!send(fd, kBusy.data(), kBusy.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    close(fd);
}

void HttpServer::serving() {
    for (;;) {
        int fd;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            waiting_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping comes before the queue: connections still waiting are left for the
            // destructor to close.
            if (stopping_)
                return;
            fd = queue_.front();
            queue_.pop_front();
        }
        serve(fd);
    }
}

// Holds its thread for the connection's whole life, up to requestsPerConnection requests.
void HttpServer::serve(int fd) {
    Connection connection(fd, limits_.timeouts);
    for (size_t n = 1; n <= limits_.requestsPerConnection; ++n) {
        if (!connection.awaitRequest())
            break;
        connection.beginRequest();
        // With a limit of 100, the hundredth request is handled with last set, so the library
        // knows that no other will follow.
        bool last = n == limits_.requestsPerConnection;
        bool closed = false;
        bool kept = handling_.serve(connection, last, closed);
        // Asked before the library's own verdict, because a body left unread needs linger() even
        // where the connection would end anyway.
        if (connection.closing()) {
            linger(fd);
            break;
        }
        if (!kept || closed)
            break;
        // Held just for this test and released before the next wait, so stop() is noticed between
        // two requests.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            break;
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
}

// An answer given before the request's body was read: closed at once, the body still coming
// would make the system reset the connection, and the client could lose the answer. So the
// answer is sent, and what still comes is read and thrown away for a moment.
void HttpServer::linger(int fd) {
    // Ends the sending side only: the client sees the answer finish while its body can still be
    // read.
    shutdown(fd, SHUT_WR);
    // The two seconds are for the whole draining, not for each read, and 4 MiB bounds the amount:
    // whichever runs out first ends it, as does the client's closing.
    int64_t until = verify::monotonicMillis() + 2000;
    size_t left = 4 << 20;
    char sink[16384];
    for (;;) {
        int64_t wait = until - verify::monotonicMillis();
        pollfd p{fd, POLLIN, 0};
        if (wait <= 0 || poll(&p, 1, static_cast<int>(wait)) <= 0)
            return;
        ssize_t n = recv(fd, sink, sizeof sink, 0);
        if (n <= 0 || static_cast<size_t>(n) >= left)
            return;
        left -= static_cast<size_t>(n);
    }
}

} // namespace board::http
