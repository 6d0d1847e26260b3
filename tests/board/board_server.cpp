// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pqxx/pqxx>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Runs the board program as a child process for a test, talks to it over HTTP and ends it. A test
// asks for a database, constructs a server on it, which returns only once the child has printed
// its port, and then sends requests whose results come back as Answer values. The process id is
// the state that ties this together: it is positive while there is a child to signal and reap, and
// -1 afterwards, so a second stop sends no signal.
std::atomic<int> databases{0};

struct Scratch {
    std::string path;
    Scratch() {
        char name[] = "/tmp/zarvok-board-test.XXXXXX";
        // mkdtemp writes over the six X's in place, so the name must be a writable array, not a
        // pointer to a literal.
        if (!mkdtemp(name))
            throw std::runtime_error("cannot make a scratch folder");
        path = name;
    }
    ~Scratch() {
        std::error_code ignored;
        // With an error_code, a failed removal is reported there and not thrown out of the
        // destructor.
        fs::remove_all(path, ignored);
    }
};

} // namespace

std::string scratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

bool onPostgres() {
    const char* host = std::getenv("ZARVOK_BOARD_TEST_POSTGRES");
    return host && *host;
}

std::string freshDatabase(const std::string& scratch) {
    int n = ++databases;
    // The process id keeps test programs running at once apart, the counter the databases of one
    // program: process 4711 gets board4711_1, then board4711_2.
    std::string name = "board" + std::to_string(getpid()) + "_" + std::to_string(n);
    if (!onPostgres()) {
        std::string dir = scratch + "/" + name;
        return dir;
    }
    std::string host = std::getenv("ZARVOK_BOARD_TEST_POSTGRES");
    pqxx::connection c("postgresql://postgres@/postgres?host=" + host);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block.
    pqxx::nontransaction w(c);
    w.exec("CREATE DATABASE " + w.quote_name(name));
    return "postgresql://postgres@/" + name + "?host=" + host;
}

BoardServer::BoardServer(const std::string& database, std::vector<std::string> extra) {
    static std::atomic<int> servers{0};
    logPath_ = scratchFolder() + "/server" + std::to_string(++servers) + ".log";
    std::vector<std::string> args = {
        ZARVOK_BOARD_PROGRAM,   "serve",  "--port",    "0", "--address", "127.0.0.1",
        "--uploads-per-minute", "100000", "--workers", "2"};
    args.push_back(database.rfind("postgres", 0) == 0 ? "--database" : "--data");
    args.push_back(database);
    args.insert(args.end(), extra.begin(), extra.end());
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
        // The copies dup2 makes are not close-on-exec, so descriptors 1 and 2 survive execv while
        // both original pipe ends close.
        dup2(out[1], 1);
        int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(log, 2);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // If execv fails, _exit ends the child without running static destructors, which would
        // remove the scratch folder the parent still uses.
        _exit(127);
    }
    // With this end still open in the parent, read would never see the end of the pipe after a
    // child that died early.
    close(out[1]);
    // Its first line names its port.
    std::string line;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0)
            continue;
        char buffer[256];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    size_t at = line.find("127.0.0.1:");
    if (at == std::string::npos) {
        // A constructor that throws gets no destructor call, so the child has to be ended here.
        stop();
        throw std::runtime_error("the board did not start: " + line + log());
    }
    port_ = std::atoi(line.c_str() + at + 10);
}

BoardServer::~BoardServer() {
    stop();
}

httplib::Client BoardServer::client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(10);
    c.set_read_timeout(60);
    c.set_write_timeout(60);
    return c;
}

void BoardServer::kill() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int BoardServer::stop() {
    if (pid_ <= 0)
        return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // 300 waits of 100 ms give the server about 30 seconds to end by itself before SIGKILL.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill();
    return -1;
}

std::string BoardServer::log() const {
    return readBytes(logPath_);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

Answer answerOf(const httplib::Result& r) {
    Answer a;
    if (!r)
        return a;
    a.status = r->status;
    a.raw = r->body;
    a.headers = r->headers;
    // The false turns exceptions off: a body that is not JSON, such as an HTML page, gives a
    // discarded value, and its text stays in raw.
    a.body = nlohmann::json::parse(r->body, nullptr, false);
    return a;
}

} // namespace

Answer get(const BoardServer& server, const std::string& path) {
    httplib::Client c = server.client();
    return answerOf(c.Get(path.c_str()));
}

Answer upload(const BoardServer& server, const std::string& recording, const std::string& name,
              const std::string& secret) {
    httplib::Client c = server.client();
    httplib::MultipartFormDataItems form = {
        {"recording", recording, "run.zrec", "application/octet-stream"},
        {"name", name, "", ""},
    };
    if (!secret.empty())
        form.push_back({"secret", secret, "", ""});
    return answerOf(c.Post("/api/runs", form));
}
