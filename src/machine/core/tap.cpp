// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The tap: what the machine answers the program, recorded as it is given, or given from a
// recording instead of the world outside; the port's commands at their places; the run's end;
// the playback of a save state going live where it was saved. The services call in through
// core.h (enter, recordAnswer, replay, answer).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/core/core.h"
#include "machine/recording/player.h"
#include "machine/version.h"

namespace machine {

namespace {

using recording::Kind;
using recording::Record;

// Playback stops: the program ends with `status`, after a note on stderr if there is one.
[[noreturn]] void stopPlayback(int status, const std::string& note, uint64_t byte = 0,
                               bool cut = false) {
    if (status != 0)
        core.player->stopped({now(), cut, byte, note});
    core.player = nullptr;
    if (!note.empty())
        std::fprintf(stderr, "zarvok: %s\n", note.c_str());
    core.backend->exitProgram(status);
    std::abort(); // not reached
}

// The program does something other than what the recording holds for it.
[[noreturn]] void outOfStep(const std::string& what, const Record* record) {
    std::string note =
        "the playback is out of step at machine call " + std::to_string(core.calls) + ": " + what;
    if (record)
        note += " (byte " + std::to_string(record->offset) + ")";
    const std::string& version = core.player->header().program;
    if (version != programVersion())
        note += "; it was recorded by version " + version + ", this is " + programVersion();
    stopPlayback(3, note, record ? record->offset : core.player->size());
}

[[noreturn]] void recordingCutShort() {
    stopPlayback(3,
                 "the recording has no end marker (its program was stopped outright): it "
                 "has been played to its last whole record",
                 core.player->size(), true);
}

// The playback of a save state has come to the call the state was saved in: from its start the
// run is live again, with the keyboard and the mouse as they were when it was saved. Until the
// save the program made no call after this one, so it cannot tell that they were set earlier.
void goLive() {
    core.player = nullptr;
    core.napLimit = INT64_MAX;
    core.recorder = core.resumeRecorder;
    core.resumeRecorder = nullptr;
    core.input = core.resumeInput;
}

} // namespace

void playCommands() {
    Player& p = *core.player;
    const Record* r;
    while ((r = p.next()) && r->call <= core.calls) {
        if (r->call < core.calls && r->kind == Kind::End)
            outOfStep("the recorded run ended before it, the program goes on", r);
        if (r->call < core.calls)
            outOfStep(std::string("the recording holds ") + recording::kindName(r->kind) +
                          " for machine call " + std::to_string(r->call) +
                          ", which asked for nothing of the kind",
                      r);
        if (recording::isAnswer(r->kind) || (r->kind == Kind::End && r->value[1]))
            break;
        if (r->kind == Kind::End && core.resumeRecorder) {
            goLive();
            return;
        }
        paceFrom(service(), r->at);
        if (r->kind == Kind::End)
            stopPlayback(0, "");
        core.backend->doCommand(r->kind == Kind::Screenshot ? PortCommand::Screenshot
                                                            : PortCommand::Fullscreen);
        p.advance();
    }
    core.napLimit = r ? r->at : INT64_MAX;
}

Reply replay(Kind kind) {
    Player& p = *core.player;
    const Record* r = p.next();
    if (r && r->call == core.calls && recording::isAnswer(r->kind)) {
        if (r->kind != kind)
            outOfStep(std::string("the program asks for ") + recording::kindName(kind) +
                          ", the recording holds " + recording::kindName(r->kind),
                      r);
        p.advance(); // the record read now is the last of its kind
        const Record* given = p.last(kind);
        return {given->value, true, given->at};
    }
    if (!r && !p.complete())
        recordingCutShort();
    const Record* last = p.last(kind);
    if (!last)
        outOfStep(std::string("the program asks for ") + recording::kindName(kind) +
                      ", which the recording has not answered yet",
                  r);
    return {last->value, false, 0};
}

const int64_t* replayed(Kind kind) {
    Reply reply = replay(kind);
    settle(reply);
    return reply.value;
}

void programEnds(int status) {
    if (core.recorder)
        core.recorder->end(status, true, core.calls, now());
    if (!core.player)
        return;
    const Record* r = core.player->next();
    if (!r && !core.player->complete())
        recordingCutShort();
    if (!r || r->kind != Kind::End || r->call != core.calls || !r->value[1])
        outOfStep("the program ends (status " + std::to_string(status) +
                      ") where the recording goes on",
                  r);
    if (r->value[0] != status)
        outOfStep("the program ends with status " + std::to_string(status) +
                      ", the recording "
                      "with status " +
                      std::to_string(r->value[0]),
                  r);
    core.player = nullptr;
}

void record(Recorder* recorder) {
    core.recorder = recorder;
}

void play(Player* player) {
    core.player = player;
}

void watch(results::Watcher* watcher) {
    core.watcher = watcher;
}

void resume(Player* player, Recorder* recorder, const InputState& input) {
    core.player = player;
    core.resumeRecorder = recorder;
    core.resumeInput = input;
}

InputState inputState() {
    return core.input;
}

void portCommand(PortCommand command) {
    if (core.recorder)
        core.recorder->command(command == PortCommand::Screenshot ? Kind::Screenshot
                                                                  : Kind::Fullscreen,
                               core.calls, now());
}

int ending(int status) {
    if (core.watcher)
        core.watcher->finish(now());
    Recorder* recorder = core.recorder;
    if (!recorder)
        return status;
    recorder->end(status, false, core.calls, now());
    if (!recorder->failed())
        return status;
    // The player played on; what was not kept is said now, and the run is no success.
    std::fprintf(stderr,
                 "zarvok: the recording is incomplete: it stops %.2f s into the run, after byte "
                 "%llu\n",
                 static_cast<double>(recorder->keptUntil()) / 1e6,
                 static_cast<unsigned long long>(recorder->keptBytes()));
    return status == 0 ? 1 : status;
}

} // namespace machine
