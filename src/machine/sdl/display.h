// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The window that shows the 320x200 screen: 200 rows stretched to 240 (the 4:3 of a VGA
// monitor), as large as the window allows with black bars around, sharp at any size or in the
// VGA monitor's look.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL_rect.h>

#include "machine/command_line.h"
#include "machine/picture/look_scaler.h"
#include "machine/sdl/text_layer.h"
#include "machine/sdl/window_settings.h"

struct SDL_Window;
union SDL_Event;
struct SDL_Renderer;
struct SDL_Texture;

namespace machine::sdl {

class Display {
  public:
    ~Display() { close(); }

    // Initialises SDL's video and opens the window, shown: as `kept` says where the options do
    // not say otherwise. Returns why it cannot, or "".
    std::string open(const PortOptions& options, const WindowSettings& kept = {});
    void close();
    bool isOpen() const { return window_ != nullptr; }

    void show(bool on);
    bool shown() const { return shown_; }
    void toggleFullscreen();
    bool fullscreen() const;

    // A new picture: 64000 palette indices through a palette of 6-bit components. Returns
    // false, showing nothing, when it is the picture on show.
    bool present(const uint8_t* pixels, const uint8_t (*palette)[3]);
    // Draws the last picture again (the window was exposed or resized).
    void redraw();
    // The window's size changed: place the picture anew.
    void layout();
    // The picture in another look, shown at once.
    void setLook(Look look);
    Look look() const { return scaler_.look(); }

    // What the port says over the picture, laid over it at every redraw until it is said again
    // (no lines: nothing). A notice sits between the menu's score and its choices, at about the
    // size of the game's pixels; the table in the middle of the window, as large as it fits.
    enum class Overlay { Notice, Table };
    void overlay(std::vector<TextLine> lines, Overlay kind);

    // The width of the drawn picture in window coordinates (what mouse motion is measured in).
    double pictureWidth() const;
    SDL_Window* window() const { return window_; }

  private:
    // Whether a window of w x h, or the window, is larger than the largest display in width or
    // height. Every pixel of a window costs memory in the renderer: 400 MB at 10000x10000, and
    // at 32767x32767 the size in bytes no longer fits SDL's int.
    static bool tooLarge(int w, int h);
    bool tooLarge() const;
    // SDL's event filter, which sees a window's new size before the renderer does: a size
    // beyond the largest display is put back at once and never passed on.
    static int holdWithinDisplays(void* self, SDL_Event* event);
    // Brings the enlarged picture up to date with game rows firstRow..lastRow.
    void update(int firstRow, int lastRow);
    // Draws the overlay's lines at their size and place for the picture's place now.
    void makeOverlay();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr; // the game's picture enlarged to its place in the window
    SDL_Rect place_{0, 0, 0, 0};     // where the picture goes, in renderer pixels
    std::vector<TextLine> overlayLines_;
    Overlay overlayKind_ = Overlay::Notice;
    SDL_Texture* overlay_ = nullptr; // the lines drawn, or null when there are none
    SDL_Rect overlayPlace_{0, 0, 0, 0};
    LookScaler scaler_;
    bool shown_ = false;
    // The picture on show, as the game drew it.
    uint8_t pixels_[LookScaler::kWidth * LookScaler::kHeight] = {};
    uint32_t colours_[256] = {}; // its palette as 0xAARRGGBB
};

} // namespace machine::sdl
