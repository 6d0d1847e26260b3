// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The board's HTTP server: the HTTP library parses and answers each request; this part owns
// the sockets, so that every connection has its time-outs (connection.h), a fixed number of
// threads serve them, and connections beyond what the threads and a short queue can hold are
// told at once to come back later rather than waiting unseen.
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/http/connection.h"

namespace board::http {

struct ServerLimits {
    Timeouts timeouts;
    int threads = 32;                // connections served at once
    size_t waitingConnections = 256; // accepted, waiting for a thread
    size_t requestsPerConnection = 100;
};

// The library's request handling, given the connections this server owns.
class Handling : public httplib::Server {
  public:
    bool serve(httplib::Stream& stream, bool last, bool& closed) {
        return process_request(stream, last, closed, nullptr);
    }
};

class HttpServer {
  public:
    HttpServer(Handling& handling, ServerLimits limits);
    ~HttpServer();

    // Listens on `host` (an IPv4 or IPv6 address) and `port` (0: any free one); false with
    // `problem` when it cannot.
    bool listen(const std::string& host, int port, std::string& problem);
    int port() const { return port_; }
    // Serves until stop(); then waits for the requests under way.
    void run();
    // From any thread, or a signal's watcher.
    void stop();

  private:
    void accepting();
    void serving();
    void serve(int fd);
    void turnAway(int fd);
    void linger(int fd);

    Handling& handling_;
    ServerLimits limits_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    std::condition_variable waiting_;
    std::deque<int> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace board::http
