// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// zarvok-board submit: a recording sent to a board under a player's name. The secret a board
// gives when the name is claimed is kept beside the game's settings file, readable by its owner
// alone, and sent with every later upload under that name to that board.
#include <httplib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/cli/commands.h"
#include "board/service/names.h"
#include "machine/os/settings_file.h"
#include "machine/printable.h"
#include "machine/recording/recording_reader.h"

namespace board {
namespace {

const char kUsage[] =
    "usage: zarvok-board submit RECORDING --to URL --name NAME [--secrets FILE]\n";

struct Target {
    std::string origin; // scheme://host[:port], as the client connects to it
    std::string base;   // the board's path under it, without a final '/'
};

bool readTarget(const std::string& url, Target& t) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return false;
    std::string name = url.substr(0, scheme);
    if (name != "http" && name != "https")
        return false;
    size_t path = url.find('/', scheme + 3);
    t.origin = url.substr(0, path);
    t.base = path == std::string::npos ? "" : url.substr(path);
    while (!t.base.empty() && t.base.back() == '/')
        t.base.pop_back();
    return t.origin.size() > scheme + 3;
}

std::string secretsPath() {
    std::string settings = machine::settingsPath();
    size_t slash = settings.rfind('/');
    return slash == std::string::npos ? "" : settings.substr(0, slash) + "/board-secrets.conf";
}

// The secrets file: one line per board and name, "ORIGIN NAME SECRET".
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (lines.size() < 10000 && std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string secretFor(const std::vector<std::string>& lines, const std::string& key) {
    for (const std::string& line : lines)
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    return "";
}

bool readFile(const std::string& path, std::string& bytes, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !in) {
        problem = "cannot read it";
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > machine::recording::kLongestRecording) {
        problem = "too long for a recording";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return true;
}

void printRun(const nlohmann::json& run, const std::string& origin) {
    std::printf("run %lld on the board: %s%s\n", run.value("id", 0LL), origin.c_str(),
                run.value("url", std::string()).c_str());
    for (const nlohmann::json& g : run.value("games", nlohmann::json::array()))
        std::printf("  game %d: %s, score %u, level %d, %s\n", g.value("number", 0),
                    g.value("difficulty", std::string()).c_str(), g.value("score", 0u),
                    g.value("level_reached", 0), g.value("ending", std::string()).c_str());
}

} // namespace

int submit(const std::vector<std::string>& args) {
    std::string file, url, name, secrets = secretsPath();
    for (size_t i = 0; i < args.size(); ++i) {
        bool value = i + 1 < args.size();
        if (args[i] == "--to" && value)
            url = args[++i];
        else if (args[i] == "--name" && value)
            name = args[++i];
        else if (args[i] == "--secrets" && value)
            secrets = args[++i];
        else if (file.empty() && args[i].rfind("--", 0) != 0)
            file = args[i];
        else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    Target target;
    if (file.empty() || name.empty() || !readTarget(url, target)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!validName(name)) {
        std::fprintf(stderr, "zarvok-board submit: %s\n", kNameRule);
        return 2;
    }
    std::string recording, problem;
    if (!readFile(file, recording, problem)) {
        std::fprintf(stderr, "zarvok-board submit: %s: %s\n", machine::printable(file).c_str(),
                     problem.c_str());
        return 2;
    }
    std::vector<std::string> lines =
        secrets.empty() ? std::vector<std::string>() : readLines(secrets);
    std::string key = target.origin + " " + nameKey(name) + " ";
    std::string secret = secretFor(lines, key);

    httplib::Client client(target.origin);
    client.set_connection_timeout(10);
    client.set_read_timeout(60);
    client.set_write_timeout(60);
    httplib::MultipartFormDataItems form = {
        {"recording", recording, "run.zrec", "application/octet-stream"},
        {"name", name, "", ""},
    };
    if (!secret.empty())
        form.push_back({"secret", secret, "", ""});
    httplib::Result res = client.Post((target.base + "/api/runs").c_str(), form);
    if (!res) {
        std::fprintf(stderr, "zarvok-board submit: cannot reach %s: %s\n", target.origin.c_str(),
                     httplib::to_string(res.error()).c_str());
        return 1;
    }
    nlohmann::json answer = nlohmann::json::parse(res->body, nullptr, false);
    if (res->status != 201) {
        std::string why = answer.is_object() ? answer.value("error", std::string()) : "";
        std::fprintf(stderr, "zarvok-board submit: refused (%d): %s\n", res->status,
                     machine::printable(why.empty() ? res->body.substr(0, 200) : why).c_str());
        return 1;
    }
    if (!answer.is_object()) {
        std::fprintf(stderr, "zarvok-board submit: the board's answer is not JSON\n");
        return 1;
    }
    printRun(answer, target.origin);
    std::string given = answer.value("secret", std::string());
    if (!given.empty()) {
        std::string text = "# zarvok-board submit: the secrets of names claimed on boards\n";
        for (const std::string& line : lines)
            if (line.rfind(key, 0) != 0 && line.rfind("# zarvok-board", 0) != 0)
                text += line + "\n";
        text += key + given + "\n";
        std::string failed =
            secrets.empty() ? "no home to keep it in" : machine::writeSettingsFile(secrets, text);
        if (!failed.empty()) {
            // Without it the name is lost to its player: it is shown once, here.
            std::fprintf(stderr,
                         "zarvok-board submit: cannot keep the name's secret in %s (%s); keep it "
                         "yourself: %s\n",
                         secrets.c_str(), failed.c_str(), given.c_str());
            return 1;
        }
        std::printf("the name %s is yours on this board; its secret is kept in %s\n", name.c_str(),
                    secrets.c_str());
    }
    return 0;
}

} // namespace board
