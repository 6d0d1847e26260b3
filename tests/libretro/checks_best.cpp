// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The player's best runs in the core: each run kept in the save folder's runs as the window
// keeps its own, the frontend's message when a game enters the table of the best, the kept run
// as its replay and the native program see it and played as content, and save states loaded
// that neither count a game twice nor lose one.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "checks.h"
#include "machine/headless/replay.h"
#include "machine/runs/store.h"
#include "program/game.h"

namespace {

namespace fs = std::filesystem;
using machine::results::Game;

// P in `start` (PLAY at the menu's difficulty, EASY at first), the game turned this way and that
// with the pad's shoulders, and ended with Ctrl+End in `end`.
void playGame(Session& s, int start, int end, int turnEvery = 23) {
    s.type(start, RETROK_p, 'p');
    for (int f = start + 60; f + 20 < end; f += turnEvery)
        s.hold(f, f + 8, (f / turnEvery) % 3 ? RETRO_DEVICE_ID_JOYPAD_L : RETRO_DEVICE_ID_JOYPAD_R);
    s.type(end, RETROK_LCTRL, 0, 6).type(end + 2, RETROK_END, 0, 2);
}

// The save folder `folder`, empty, as the frontend's.
std::string emptySaveFolder(const std::string& folder) {
    fs::remove_all(fs::u8path(folder));
    fs::create_directories(fs::u8path(folder));
    frontend.saveDirectory = folder;
    return folder;
}

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream file(fs::u8path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs frames from..to-1 of `session`; the messages that came, with the frame each came in.
struct Shown {
    int frame;
    TestFrontend::Message message;
};
std::vector<Shown> runShowing(const Session& session, int from, int to,
                              std::vector<uint32_t>* pictures = nullptr) {
    std::vector<Shown> shown;
    for (int n = from; n < to; ++n) {
        size_t had = frontend.messages.size();
        frontend.frame(session.at(n));
        for (size_t i = had; i < frontend.messages.size(); ++i)
            shown.push_back({n, frontend.messages[i]});
        if (pictures)
            pictures->push_back(frontend.pictureCrc());
    }
    return shown;
}

// What a message "New best on EASY: 210, 1st" says: the score and the place; false for any
// other words.
bool readBest(const std::string& text, unsigned& score, int& place) {
    char suffix[3] = {};
    int length = 0;
    if (std::sscanf(text.c_str(), "New best on EASY: %u, %d%2[a-z]%n", &score, &place, suffix,
                    &length) != 3 ||
        length != static_cast<int>(text.size()))
        return false;
    const char* right = place == 1 ? "st" : place == 2 ? "nd" : place == 3 ? "rd" : "th";
    return place >= 1 && place <= 10 && std::string(suffix) == right;
}

std::string described(const std::vector<Shown>& shown) {
    std::string all;
    for (const Shown& s : shown)
        all += "\n  frame " + std::to_string(s.frame) + ": " + s.message.text;
    return all.empty() ? " none" : all;
}

// The scores of the games of `zarvok --results FILE --json`, in order, with their difficulties.
std::vector<std::pair<std::string, unsigned>>
nativeResults(const std::string& native, const std::string& file, const std::string& out) {
    std::string command = "\"" + native + "\" --results \"" + file + "\" --json > \"" + out + "\"";
    expect(std::system(command.c_str()) == 0, "zarvok --results failed on the kept run");
    std::vector<uint8_t> bytes = bytesOf(out);
    std::string json(bytes.begin(), bytes.end());
    std::vector<std::pair<std::string, unsigned>> games;
    for (size_t at = json.find("\"difficulty\": \""); at != std::string::npos;
         at = json.find("\"difficulty\": \"", at + 1)) {
        size_t name = at + 15, score = json.find("\"score\": ", at);
        expect(score != std::string::npos, "a game of zarvok --results --json has no score");
        games.push_back(
            {json.substr(name, json.find('"', name) - name),
             static_cast<unsigned>(std::strtoul(json.c_str() + score + 9, nullptr, 10))});
    }
    return games;
}

// What the runs kept in `saveFolder` hold, by their replays (as the core works the table out).
std::vector<machine::runs::Run> provenRuns(const std::string& saveFolder) {
    machine::runs::Store store(runsFolder(saveFolder));
    std::vector<std::string> warnings;
    auto runs = store.load(
        [](std::vector<uint8_t> b) {
            return machine::results::replayBytes(std::move(b), program::zarvok());
        },
        warnings);
    expect(warnings.empty(), "a kept run is left out of the table: " +
                                 (warnings.empty() ? std::string() : warnings[0]));
    return runs;
}

// A game enters the table: the frontend's message, the run in the save folder, its games as its
// replay and the native program give them, and the run played as content to the same end.
void enteringTheTable(const std::string& scratch, const std::string& native) {
    // Keeping is the default; a run with no game is not kept, nor any run with keeping off.
    std::string folder = emptySaveFolder(scratch + "/best");
    Session menu;
    menu.type(100, RETROK_SPACE, ' ');
    for (const char* keeping : {"", "disabled"}) {
        frontend.recordRuns = keeping;
        startCore();
        runShowing(menu, 1, 400);
        stopCore();
        expect(keptRuns(folder).empty(), std::string("a run ") +
                                             (*keeping ? "with keeping off" : "with no game") +
                                             " was kept");
    }
    // A save folder where no runs folder can be made (a file is in its place): the run is not
    // kept, said once in the log, and the game goes on to its message-less end.
    {
        fs::remove_all(fs::u8path(runsFolder(folder)));
        std::ofstream(fs::u8path(runsFolder(folder))) << "not a folder";
        Session game = menu;
        playGame(game, 200, 500);
        frontend.recordRuns = "";
        startCore();
        size_t before = frontend.logged();
        runShowing(game, 1, 700);
        stopCore();
        size_t said = 0;
        for (size_t i = before; i < frontend.logged(); ++i)
            said += frontend.log[i].find("the run is not kept") != std::string::npos;
        expect(said == 1,
               "a run that cannot be kept is said " + std::to_string(said) + " times, not once");
        expect(frontend.messages.empty(), "a run not kept brought a message");
        fs::remove(fs::u8path(runsFolder(folder)));
    }
    if (!native.empty())
        expect(std::system(
                   ("\"" + native + "\" --version > \"" + scratch + "/version.txt\"").c_str()) == 0,
               "the native program does not run: " + native);

    // Three games at EASY: a game that scores, then two that score less, the last while the
    // frontend knows only the older message call.
    frontend.recordRuns = "";
    Session s;
    s.type(100, RETROK_SPACE, ' ');
    playGame(s, 200, 2000);
    playGame(s, 2400, 2700);
    playGame(s, 3100, 3400);
    const int frames = 3700;
    startCore();
    std::vector<Shown> shown = runShowing(s, 1, 3000);
    frontend.messageVersion = 0;
    std::vector<Shown> plain = runShowing(s, 3000, frames);
    shown.insert(shown.end(), plain.begin(), plain.end());
    uint32_t last = frontend.pictureCrc();
    std::vector<std::string> log = frontend.log;
    stopCore();

    expect(shown.size() == 3, "three games, three messages:" + described(shown));
    unsigned scores[3];
    for (int i = 0; i < 3; ++i) {
        int place;
        expect(readBest(shown[i].message.text, scores[i], place) && place == i + 1,
               "not the message of a game at place " + std::to_string(i + 1) + ":" +
                   described(shown));
        expect(shown[i].message.ext == (i < 2),
               "the message of game " + std::to_string(i + 1) + " came by " +
                   (shown[i].message.ext ? "SET_MESSAGE_EXT" : "SET_MESSAGE") +
                   ", where the frontend has " + (i < 2 ? "SET_MESSAGE_EXT" : "SET_MESSAGE"));
        expect(std::find(log.begin(), log.end(), "[zarvok] " + shown[i].message.text + "\n") !=
                   log.end(),
               "the message is not in the frontend's log: " + shown[i].message.text);
    }
    expect(scores[0] > 0, "the first game scored nothing: the scores are not compared");

    std::vector<std::string> kept = keptRuns(folder);
    expect(kept.size() == 1, "one run, " + std::to_string(kept.size()) + " kept");
    std::string path = runsFolder(folder) + "/" + kept[0];
    machine::results::Report report = machine::results::replayFile(path, program::zarvok());
    expect(report.state == machine::results::RecordingState::Whole, "the kept run is not whole");
    expect(report.games.size() == 3,
           "the kept run's replay holds " + std::to_string(report.games.size()) + " games, not 3");
    for (int i = 0; i < 3; ++i) {
        const Game& g = report.games[i];
        expect(g.difficulty == machine::results::Difficulty::Easy && g.score == scores[i] &&
                   g.ending == machine::results::Ending::Ended,
               "the replay's game " + std::to_string(i + 1) + " is not the message's");
    }
    if (!native.empty()) {
        auto games = nativeResults(native, path, scratch + "/results.json");
        expect(games.size() == 3,
               "zarvok --results gives " + std::to_string(games.size()) + " games, not 3");
        for (int i = 0; i < 3; ++i)
            expect(games[i].first == "EASY" && games[i].second == scores[i],
                   "zarvok --results gives game " + std::to_string(i + 1) + " " + games[i].first +
                       " " + std::to_string(games[i].second) + ", the message EASY " +
                       std::to_string(scores[i]));
    }

    // The kept run as content: played to its end, the picture the live run ended on.
    std::vector<uint8_t> bytes = bytesOf(path);
    frontend.connect();
    frontend.core.init();
    retro_game_info content{path.c_str(), bytes.data(), bytes.size(), nullptr};
    expect(frontend.core.load_game(&content), "the kept run is not loaded as content");
    std::vector<uint32_t> pictures;
    int n = 1;
    for (; n < frames + 60 && !frontend.shutdownAsked; ++n)
        runShowing(s, n, n + 1, &pictures);
    stopCore();
    expect(frontend.shutdownAsked, "the kept run played as content did not come to its end");
    expect(pictures.size() >= frames - 1 && pictures[frames - 2] == last,
           "played as content, the kept run does not show the live run's last picture");
    expect(keptRuns(folder).size() == 1, "a playback was kept as a run");
}

// A state saved in a game's tally (the game over, its score not yet final) and one saved in a
// game, each loaded: the games before a state's moment are not told of or counted again, and
// the game on at its moment is counted, whole, as the resumed run plays it on.
void loadedStates(const std::string& scratch) {
    std::string folder = emptySaveFolder(scratch + "/states");
    frontend.recordRuns = "";
    Session s;
    s.type(100, RETROK_SPACE, ' ');
    playGame(s, 200, 1000);
    playGame(s, 1400, 2300);
    const int inTally = 1040, inGame = 1800;
    startCore();
    std::vector<Shown> shown = runShowing(s, 1, inTally + 1);
    std::vector<uint8_t> tally = saveState();
    std::vector<Shown> more = runShowing(s, inTally + 1, inGame + 1);
    shown.insert(shown.end(), more.begin(), more.end());
    std::vector<uint8_t> game = saveState();
    more = runShowing(s, inGame + 1, 2600);
    shown.insert(shown.end(), more.begin(), more.end());
    expect(!tally.empty() && !game.empty(), "no save state");
    expect(shown.size() == 2 && shown[0].frame > inTally,
           "two games, told of after the state saved in the first one's tally:" + described(shown));

    // The second game again from its state, played on otherwise and longer.
    expect(frontend.core.unserialize(game.data(), game.size()), "the state in a game");
    Session again;
    playGame(again, 1400, 2800, 17);
    more = runShowing(again, inGame + 1, 3100);
    shown.insert(shown.end(), more.begin(), more.end());
    expect(shown.size() == 3,
           "loaded in the second game, only its new end is told of:" + described(shown));
    // The first game's tally again: nothing new.
    expect(frontend.core.unserialize(tally.data(), tally.size()), "the state in the tally");
    more = runShowing(s, inTally + 1, 1300);
    shown.insert(shown.end(), more.begin(), more.end());
    expect(shown.size() == 3,
           "loaded in the first game's tally, a game was told of again:" + described(shown));
    stopCore();

    unsigned scores[3];
    for (int i = 0; i < 3; ++i) {
        int place;
        expect(readBest(shown[i].message.text, scores[i], place),
               "not a message of the table:" + described(shown));
    }
    // Each game once in the table, whichever runs hold it.
    std::vector<machine::runs::Run> runs = provenRuns(folder);
    machine::runs::Table table = machine::runs::makeTable(runs);
    const auto& easy = table.of(machine::results::Difficulty::Easy);
    std::vector<unsigned> inTable, told(scores, scores + 3);
    for (const auto& e : easy)
        inTable.push_back(e.game.score);
    std::sort(inTable.begin(), inTable.end());
    std::sort(told.begin(), told.end());
    expect(inTable == told, "the table holds " + std::to_string(easy.size()) +
                                " games, not each of the three told of once");
    // The second game, played on from its state, began where it began: as two games that part
    // at the state's moment.
    std::vector<Game> games;
    for (const auto& e : easy)
        games.push_back(e.game);
    std::sort(games.begin(), games.end(),
              [](const Game& a, const Game& b) { return a.startedAt < b.startedAt; });
    expect(games.size() == 3 && games[1].startedAt == games[2].startedAt &&
               games[0].startedAt < games[1].startedAt && games[1].endedAt != games[2].endedAt,
           "the second game and its play from the state are not two games of one start");
}

} // namespace

std::string runsFolder(const std::string& saveFolder) {
    return saveFolder + "/zarvok-runs";
}

std::vector<std::string> keptRuns(const std::string& saveFolder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::u8path(runsFolder(saveFolder)), error)) {
        int64_t began;
        std::string name = entry.path().filename().u8string();
        if (machine::runs::runName(name, began))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void checkBest(const std::string& scratch, const std::string& native) {
    enteringTheTable(scratch, native);
    frontend.messageVersion = 1;
    frontend.messages.clear();
    loadedStates(scratch);
}
