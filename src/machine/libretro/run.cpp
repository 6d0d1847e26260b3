// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/libretro/run.h"

#include <ctime>
#include <exception>
#include <utility>

#include "machine/headless/runner.h"
#include "machine/libretro/frontend.h"
#include "machine/machine.h"
#include "machine/picture/picture.h"
#include "machine/recording/opening.h"
#include "machine/version.h"
#include "program/game.h"

namespace machine::libretro {
namespace {

const std::vector<int16_t> kNoSound;

// The runs folder's table is worked out before the run is on the machine: its replays need it.
std::unique_ptr<KeptRun> keptIn(const std::string& saveFolder, int64_t began) {
    if (saveFolder.empty())
        return nullptr;
    return std::make_unique<KeptRun>(saveFolder, began);
}

} // namespace

Run::Run()
    : watcher_(program::zarvok().view), picture_(kPictureWidth * kPictureHeight, 0),
      frameSound_(&kNoSound) {
    install(&backend_);
}

Run::~Run() {
    thread_.stop();
    // A run ended from outside: its recording gets its end marker all the same.
    if (recorder_ && started_ && !ended_)
        ending(0);
    watch(nullptr);
    if (!kept_)
        return;
    // A run that never ran a frame holds nothing of the player's.
    if (started_)
        kept_->finish();
    else
        kept_->discard();
    // The game's thread has gone: the frontend's own thread is the one here.
    for (std::string line = kept_->news(); !line.empty(); line = kept_->news())
        say(RETRO_LOG_WARN, line);
}

std::unique_ptr<Run> Run::live(const std::string& keepIn) {
    std::unique_ptr<KeptRun> kept = keptIn(keepIn, std::time(nullptr));
    std::unique_ptr<Run> run(new Run());
    run->record(recording::newHeader());
    if (kept)
        run->keep(std::move(kept), 0);
    machine::record(run->recorder_.get());
    return run;
}

std::unique_ptr<Run> Run::playback(recording::Recording recording, std::string& problem) {
    recording::Problem why;
    if (!recording::checkDataFiles(recording.header, why)) {
        problem = why.what;
        return nullptr;
    }
    std::unique_ptr<Run> run(new Run());
    run->player_ = std::make_unique<Player>(std::move(recording));
    play(run->player_.get());
    return run;
}

std::unique_ptr<Run> Run::resumed(SaveState state, const std::string& keepIn, SpeakerSound sound,
                                  std::string& problem) {
    recording::Problem why;
    if (!recording::checkDataFiles(state.recording.header, why)) {
        problem = "its recording: " + why.what;
        return nullptr;
    }
    // On the run's own clock it began as long before now as the state's moment is into it.
    std::unique_ptr<KeptRun> kept = keptIn(keepIn, std::time(nullptr) - state.endAt / 1000000);
    std::unique_ptr<Run> run(new Run());
    // The new run's recording holds the state's records, and goes on from there.
    run->record(state.recording.header);
    recording::Records records(state.recording);
    recording::Record r;
    while (records.next(r) && r.kind != recording::Kind::End) {
        if (recording::isAnswer(r.kind))
            run->recorder_->answer(r.kind, r.value, r.call, r.at, true);
        else
            run->recorder_->command(r.kind, r.call, r.at);
    }
    if (kept)
        run->keep(std::move(kept), state.endAt);
    run->player_ = std::make_unique<Player>(std::move(state.recording));
    run->controls_.restore(state.controls);
    resume(run->player_.get(), run->recorder_.get(), state.input);

    // Played again in one go, to the moment of the save, where the program must be in the
    // call it was in then.
    run->backend_.runUntil(state.endAt, false);
    run->backend_.stayInCall(state.endCall);
    run->proceed();
    run->backend_.stayInCall(0);
    if (run->ended_ || calls() != state.endCall) {
        problem = "played again, its run does not come to the moment it was saved";
        // No run of the player's: nothing of it is kept.
        kept = std::move(run->kept_);
        run.reset();
        if (kept)
            kept->discard();
        return nullptr;
    }
    run->player_.reset();
    run->time_ = state.endAt;
    run->sound_.choose(sound);
    run->sound_.skipTo(state.endAt);
    run->takePicture(true);
    return run;
}

void Run::record(const recording::Header& header) {
    recorder_ = std::make_unique<Recorder>(header, [this](const uint8_t* data, size_t size) {
        recorded_.write(data, size);
        // A kept run that cannot be written stops being kept, said once; the copy in memory is
        // the one save states need, and the writer goes on.
        if (kept_)
            kept_->write(data, size);
        return true;
    });
}

void Run::keep(std::unique_ptr<KeptRun> kept, int64_t liveFrom) {
    kept_ = std::move(kept);
    kept_->write(recorded_.bytes().data(), recorded_.bytes().size());
    // The watcher sees a resumed run from its start, as played again: a game on at the state's
    // moment is seen whole, its difficulty and start as they were.
    watcher_.onGame = [this, liveFrom](const results::Game& game) {
        if (kept_)
            kept_->gameOver(game, game.endedAt > liveFrom);
    };
    watch(&watcher_);
}

void Run::proceed() {
    // The frontend's own thread waits meanwhile: what reaches standard output is the program's.
    console_.begin();
    bool running;
    if (started_) {
        running = thread_.resume();
    } else {
        started_ = true;
        failure_ = "the game's thread could not be started";
        status_ = 1;
        running = thread_.start([this] {
            failure_.clear();
            status_ = 0;
            try {
                status_ = runToEnd(program::zarvok().entry).status;
            } catch (const GameThread::Stopped&) {
            } catch (const std::exception& e) {
                failure_ = std::string("the program stopped: ") + e.what();
                status_ = 1;
            }
        });
    }
    console_.end();
    printed_ += console_.take();
    ended_ = !running;
}

void Run::frame(const FrameInput& input, int rate, SpeakerSound sound) {
    int64_t start = time_;
    time_ = frameEndAfter(start, rate);
    if (!ended_) {
        bool came = !isPlayback() && controls_.apply(input, start);
        backend_.runUntil(time_, came);
        proceed();
    }
    sound_.choose(sound);
    frameSound_ = &sound_.renderTo(time_);
    takePicture();
}

void Run::takePicture(bool always) {
    pictureChanged_ = backend_.pictureChanged() || always;
    if (!pictureChanged_)
        return;
    if (backend_.graphics())
        pictureXrgb(frameBuffer(), palette(), picture_.data());
    else
        std::fill(picture_.begin(), picture_.end(), 0);
}

std::string Run::news() {
    if (!failure_.empty())
        return std::exchange(failure_, "");
    return kept_ ? kept_->news() : "";
}

std::string Run::best() {
    return kept_ ? kept_->best() : "";
}

std::string Run::printed() {
    for (;;) {
        size_t newline = printed_.find('\n');
        // The last line may come without its end, once the program has ended.
        if (newline == std::string::npos && (!ended_ || printed_.empty()))
            return {};
        std::string line = printed_.substr(0, newline);
        printed_.erase(0, newline == std::string::npos ? newline : newline + 1);
        if (!line.empty())
            return line;
    }
}

std::vector<uint8_t> Run::state(size_t limit, int64_t longestRun, std::string& problem) const {
    if (isPlayback()) {
        problem = "a recording is being played: it has no save states";
        return {};
    }
    if (ended_) {
        problem = "the program has ended";
        return {};
    }
    if (!started_) {
        problem = "the program has not started yet (no frame has run)";
        return {};
    }
    if (time_ > longestRun) {
        problem = "the run is longer than a save state holds (" +
                  std::to_string(longestRun / 3600000000) + " hours)";
        return {};
    }
    std::vector<uint8_t> state = encodeState(inputState(), controls_.state(),
                                             recorded_.snapshot(*recorder_, calls(), time_));
    if (state.size() > limit) {
        problem = "the run's recording has outgrown a save state (" + std::to_string(state.size()) +
                  " bytes, " + std::to_string(limit) + " at most)";
        return {};
    }
    return state;
}

} // namespace machine::libretro
