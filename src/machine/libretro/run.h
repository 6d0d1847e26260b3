// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// One run of the program in the core, from its start until it ends or the frontend ends it: the
// machine installed on the core's backend (there is one machine, so one run at a time), the
// program on the game's thread, and the frontend's frames driving its clock. A live run is
// recorded into memory, as a save state is its recording so far, and kept among the player's runs
// when asked; a playback plays a recording instead of the player's input.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/libretro/controls.h"
#include "machine/libretro/game_thread.h"
#include "machine/libretro/kept_run.h"
#include "machine/libretro/retro_backend.h"
#include "machine/libretro/save_state.h"
#include "machine/libretro/sound.h"
#include "machine/os/output_diversion.h"
#include "machine/recording/player.h"
#include "machine/recording/recorder.h"
#include "machine/results/watcher.h"

namespace machine::libretro {

class Run {
  public:
    // A live run from the start; `keepIn`, when not empty, is the frontend's save folder, in whose
    // runs folder it is kept.
    static std::unique_ptr<Run> live(const std::string& keepIn);
    // A playback of `recording`, whose data files must be the core's: null, with why, if not.
    static std::unique_ptr<Run> playback(recording::Recording recording, std::string& problem);
    // A live run that goes on from a save state: its recording played up to the moment it was
    // saved, its sound followed there as `sound`. Null, with why, when the program and the
    // recording part before that moment.
    static std::unique_ptr<Run> resumed(SaveState state, const std::string& keepIn,
                                        SpeakerSound sound, std::string& problem);
    // Ends the program where it is (its recording gets its end); a run kept is then placed among
    // the runs kept, which its replay needs the machine for.
    ~Run();

    // Runs the frontend's next frame at `rate` (thousandths of a frame a second): the input
    // reaches the machine at its start (a playback takes none), the program runs to its end.
    // Its sound sounds as `sound`.
    void frame(const FrameInput& input, int rate, SpeakerSound sound);

    bool ended() const { return ended_; }
    int status() const { return status_; } // once ended
    bool isPlayback() const { return !recorder_; }
    // The end of the last frame on the machine's clock.
    int64_t time() const { return time_; }
    // The picture as the last frame ended (0RGB, 320x200), whether it differs from the one
    // before, and the sound it made.
    const std::vector<uint32_t>& picture() const { return picture_; }
    bool pictureChanged() const { return pictureChanged_; }
    const std::vector<int16_t>& sound() const { return *frameSound_; }
    // A line to log since the last look, or empty: what went wrong on the game's side.
    std::string news();
    // A line the program printed on its console since the last look (the farewell), or empty:
    // for the frontend's log, where a core's text belongs, rather than the frontend's standard
    // output. Lines come whole; an empty one is left out.
    std::string printed();
    // A game of the run that entered the table of the best, as the player is told of it, since
    // the last look; or empty.
    std::string best();

    // A save state of the run as it is now; empty, with why, for a playback, a run that has
    // ended, a run longer than `longestRun` or a state that would not fit in `limit` bytes.
    std::vector<uint8_t> state(size_t limit, int64_t longestRun, std::string& problem) const;

  private:
    Run();
    // Records the run into memory from `header` on.
    void record(const recording::Header& header);
    // Keeps the run as `kept`, from what its recording holds so far, and watches its games: those
    // over by `liveFrom` (its save state's moment) were played before it was resumed.
    void keep(std::unique_ptr<KeptRun> kept, int64_t liveFrom);
    // Lets the program run on the game's thread until it hands the turn back or ends.
    void proceed();
    // Makes the picture again when it may have changed, or when `always`.
    void takePicture(bool always = false);

    Sound sound_;
    GameThread thread_;
    RetroBackend backend_{thread_, sound_};
    Controls controls_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<Recorder> recorder_;
    MemorySink recorded_; // the recording's bytes sent so far
    std::unique_ptr<KeptRun> kept_;
    results::Watcher watcher_;
    bool started_ = false;
    bool ended_ = false;
    int status_ = 0;
    std::string failure_; // an exception the program's thread ended with
    // Standard output, led into a file of its own while the game's thread has the turn.
    os::OutputDiversion console_{os::OutputDiversion::Into::File};
    std::string printed_; // what the program printed and printed() has not given yet
    int64_t time_ = 0;
    std::vector<uint32_t> picture_;
    bool pictureChanged_ = true;
    const std::vector<int16_t>* frameSound_;
};

} // namespace machine::libretro
