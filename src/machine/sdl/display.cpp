// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "machine/os/environment.h"
#include "machine/picture/changed_rows.h"
#include "machine/picture/picture.h"
#include "machine/trace.h"

namespace machine::sdl {
namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr int kAspectWidth = 320, kAspectHeight = 240;
constexpr int kDefaultScale = 3; // 960x720

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// SDL would rather run without a window than fail (its last resort draws into memory); a
// player needs to know there is none. Unless a driver is chosen, only the display servers the
// environment names are tried.
const char* chooseVideoDriver() {
#if defined(__unix__) && !defined(__APPLE__)
    if (envSet("SDL_VIDEODRIVER"))
        return nullptr;
    bool x11 = envSet("DISPLAY"), wayland = envSet("WAYLAND_DISPLAY");
    if (!x11 && !wayland)
        return "no display (DISPLAY/WAYLAND_DISPLAY unset)";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
#endif
    return nullptr;
}

bool windowless(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// The window's size as a multiple of 320x240: the one asked for, or 960x720 when the desktop
// holds it, else the largest that fits.
int windowScale(const PortOptions& options) {
    if (options.scale > 0)
        return options.scale;
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0)
        return kDefaultScale;
    int fits = std::min(desktop.w / kAspectWidth, desktop.h / kAspectHeight);
    return std::clamp(fits, 1, kDefaultScale);
}

// The picture reaches the renderer at its final size, so the renderer has only a copy to make.
// On X11 the server's shared memory makes it with the least work, and on Windows a blit from
// the window's own bitmap; a GPU renderer would spend milliseconds a frame on it where there is
// no GPU (a software rasteriser, a virtual machine, Wine), and more where its device is lost.
// SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
void preferCopying() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "windows") != 0)
        return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// The largest picture made on the CPU (12 x 320x240); on a larger screen the renderer enlarges
// the rest of the way.
constexpr int kMaxPictureWidth = 3840, kMaxPictureHeight = 2880;

// The width and height of the largest display, each on its own; 0 when none is known.
SDL_Point largestDisplay() {
    SDL_Point largest{0, 0};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0) {
            largest.x = std::max(largest.x, bounds.w);
            largest.y = std::max(largest.y, bounds.h);
        }
    }
    return largest;
}

// SDL opens the X input method in the user's locale; in a UTF-8 locale that means reading a
// compose table of thousands of lines, half of the time the window takes to start. The game
// reads keys, never text, so the input method makes do with the plain C locale.
bool startVideo() {
    const char* user = std::getenv("LC_ALL");
    std::string saved = user ? user : "";
    os::setEnvironment("LC_ALL", "C");
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    os::setEnvironment("LC_ALL", user ? saved.c_str() : nullptr);
    return started;
}

// The window's top left corner: where it was kept, moved as little as needed to lie on a
// display that is there now (the one under that corner, else the first); centred when no
// place was kept.
SDL_Point windowPlace(const WindowSettings& kept, int w, int h) {
    constexpr int kCentred = SDL_WINDOWPOS_CENTERED;
    SDL_Point corner{kept.x, kept.y};
    SDL_Rect area{0, 0, 0, 0};
    for (int i = 0; kept.placed && i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0)
            continue;
        bool under = SDL_PointInRect(&corner, &bounds);
        if (area.w == 0 || under)
            area = bounds;
        if (under)
            break;
    }
    if (area.w <= 0 || area.h <= 0)
        return {kCentred, kCentred};
    return {std::clamp(kept.x, area.x, std::max(area.x, area.x + area.w - w)),
            std::clamp(kept.y, area.y, std::max(area.y, area.y + area.h - h))};
}

} // namespace

std::string Display::open(const PortOptions& options, const WindowSettings& kept) {
    if (const char* why = chooseVideoDriver())
        return why;
    bool chosen = envSet("SDL_VIDEODRIVER");
    // Pacing is the machine's: the picture goes out when it asks, never held for a vsync.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!startVideo()) {
        std::string why = SDL_GetError();
        if (envSet("DISPLAY") && !chosen)
            why += std::string(" (DISPLAY=") + std::getenv("DISPLAY") + ")";
        return why;
    }
    trace::event("video");
    if (!chosen && windowless(SDL_GetCurrentVideoDriver())) {
        std::string why = std::string("no display (only SDL's ") + SDL_GetCurrentVideoDriver() +
                          " video driver is available)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return why;
    }

    preferCopying();

    int scale = windowScale(options);
    int w = kAspectWidth * scale, h = kAspectHeight * scale;
    if (options.scale == 0 && kept.width > 0 && !tooLarge(kept.width, kept.height)) {
        w = kept.width;
        h = kept.height;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen || kept.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Point place = windowPlace(kept, w, h);
    window_ = SDL_CreateWindow("Zarvok", place.x, place.y, w, h, flags);
    if (window_)
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_) {
        shown_ = true;
        layout();
    }
    if (!picture_) {
        std::string why = SDL_GetError();
        if (window_)
            close();
        else
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return why;
    }
    SDL_SetWindowMinimumSize(window_, kAspectWidth, kAspectHeight);
    SDL_SetEventFilter(&Display::holdWithinDisplays, this);
    return ""; // the machine shows its first picture at once
}

void Display::close() {
    if (!window_)
        return;
    SDL_SetEventFilter(nullptr, nullptr);
    if (overlay_)
        SDL_DestroyTexture(overlay_);
    if (picture_)
        SDL_DestroyTexture(picture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    window_ = nullptr;
    renderer_ = nullptr;
    picture_ = nullptr;
    overlay_ = nullptr;
    scaler_.resize(0, 0);
    shown_ = false;
}

void Display::show(bool on) {
    if (!window_ || on == shown_)
        return;
    shown_ = on;
    if (on) {
        SDL_ShowWindow(window_);
        redraw();
    } else {
        SDL_HideWindow(window_);
    }
}

bool Display::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                          SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Display::toggleFullscreen() {
    if (!window_)
        return;
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    layout();
    redraw();
}

bool Display::tooLarge(int w, int h) {
    SDL_Point largest = largestDisplay();
    return largest.x > 0 && largest.y > 0 && (w > largest.x || h > largest.y);
}

bool Display::tooLarge() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return tooLarge(w, h);
}

int Display::holdWithinDisplays(void* self, SDL_Event* event) {
    auto* display = static_cast<Display*>(self);
    if (event->type != SDL_WINDOWEVENT || !display->window_ ||
        event->window.windowID != SDL_GetWindowID(display->window_))
        return 1;
    const SDL_WindowEvent& e = event->window;
    if ((e.event != SDL_WINDOWEVENT_SIZE_CHANGED && e.event != SDL_WINDOWEVENT_RESIZED) ||
        !tooLarge(e.data1, e.data2))
        return 1;
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Without a window manager nothing else holds a window to the screen, and nobody can
        // move it back into view. The new size reaches the renderer (and the queue) in an
        // event of its own, sent from within.
        SDL_Point largest = largestDisplay();
        int w = std::min(e.data1, largest.x), h = std::min(e.data2, largest.y);
        SDL_SetWindowSize(display->window_, w, h);
        SDL_Rect screen;
        int x = 0, y = 0;
        SDL_GetWindowPosition(display->window_, &x, &y);
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(display->window_)),
                                 &screen) == 0)
            SDL_SetWindowPosition(
                display->window_,
                std::clamp(x, screen.x, std::max(screen.x, screen.x + screen.w - w)),
                std::clamp(y, screen.y, std::max(screen.y, screen.y + screen.h - h)));
    }
    return 0; // the renderer never hears of the huge size
}

void Display::layout() {
    if (tooLarge())
        return; // being put back: laid out at the size that comes back
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
        return;
    // The largest 4:3 rectangle in the middle.
    if (w * kAspectHeight > h * kAspectWidth)
        place_ = {0, 0, h * kAspectWidth / kAspectHeight, h};
    else
        place_ = {0, 0, w, w * kAspectHeight / kAspectWidth};
    place_.x = (w - place_.w) / 2;
    place_.y = (h - place_.h) / 2;
    makeOverlay();

    // The picture is made at its size on the window, unless that is huge or more than the
    // renderer can hold: then the renderer enlarges the rest of the way.
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    int tw = std::min(place_.w, kMaxPictureWidth), th = std::min(place_.h, kMaxPictureHeight);
    if (info.max_texture_width > 0)
        tw = std::min(tw, info.max_texture_width);
    if (info.max_texture_height > 0)
        th = std::min(th, info.max_texture_height);
    if (picture_ && tw == scaler_.width() && th == scaler_.height())
        return;
    if (picture_)
        SDL_DestroyTexture(picture_);
    picture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    if (!picture_) {
        scaler_.resize(0, 0);
        return;
    }
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeLinear);
    scaler_.resize(tw, th);
    update(0, kHeight - 1);
}

bool Display::present(const uint8_t* pixels, const uint8_t (*palette)[3]) {
    if (!picture_)
        return false;
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | widenComponent(palette[i][0]) << 16 |
                     widenComponent(palette[i][1]) << 8 | widenComponent(palette[i][2]);
    // Only the rows that changed are made again; with new colours, all of them.
    bool recoloured = std::memcmp(colours, colours_, sizeof colours) != 0;
    std::memcpy(colours_, colours, sizeof colours);
    if (recoloured) {
        std::memcpy(pixels_, pixels, sizeof pixels_);
        update(0, kHeight - 1);
    } else if (!eachChangedRun(pixels, pixels_,
                               [this](int first, int last) { update(first, last); })) {
        return false;
    }
    redraw();
    return true;
}

void Display::update(int firstRow, int lastRow) {
    int first = 0, last = -1;
    scaler_.rowsShowing(firstRow, lastRow, first, last);
    if (last < first)
        return;
    SDL_Rect rows{0, first, scaler_.width(), last - first + 1};
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_, &rows, &data, &pitch) != 0)
        return;
    scaler_.scale(pixels_, colours_, first, last, static_cast<uint8_t*>(data), pitch);
    SDL_UnlockTexture(picture_);
}

void Display::setLook(Look look) {
    if (look == scaler_.look())
        return;
    scaler_.setLook(look);
    if (!picture_)
        return;
    update(0, kHeight - 1);
    redraw();
}

void Display::redraw() {
    if (!shown_ || !picture_ || tooLarge())
        return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, picture_, nullptr, &place_);
    if (overlay_)
        SDL_RenderCopy(renderer_, overlay_, nullptr, &overlayPlace_);
    SDL_RenderPresent(renderer_);
}

void Display::overlay(std::vector<TextLine> lines, Overlay kind) {
    overlayLines_ = std::move(lines);
    overlayKind_ = kind;
    makeOverlay();
}

void Display::makeOverlay() {
    if (overlay_)
        SDL_DestroyTexture(overlay_);
    overlay_ = nullptr;
    int w = 0, h = 0;
    if (!renderer_ || overlayLines_.empty() || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 ||
        place_.h <= 0)
        return;
    // A notice a little smaller than the game's own letters (its pixels three quarters of the
    // game's, to the nearest whole one); the table as large as the window holds, its letters
    // never larger than the game's pixels make them.
    int pixel = std::max(1, place_.h / kAspectHeight);
    int scale = overlayKind_ == Overlay::Notice
                    ? fittingScale(overlayLines_, place_.w, place_.h,
                                   (place_.h * 3 + 2 * kAspectHeight) / (4 * kAspectHeight))
                    : fittingScale(overlayLines_, w, h, pixel);
    TextLayer layer = drawLayer(overlayLines_, scale);
    overlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                 layer.width, layer.height);
    if (!overlay_)
        return; // the picture goes on without it
    SDL_SetTextureBlendMode(overlay_, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(overlay_, nullptr, layer.pixels.data(), layer.width * 4);
    // The notice's middle at row 60 of the game's 200: between the menu's score and its choices.
    int middle = overlayKind_ == Overlay::Notice ? place_.y + place_.h * 60 / kHeight : h / 2;
    overlayPlace_ = {(w - layer.width) / 2, middle - layer.height / 2, layer.width, layer.height};
}

double Display::pictureWidth() const {
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0 || outputWidth <= 0)
        return 0;
    return static_cast<double>(place_.w) * windowWidth / outputWidth;
}

} // namespace machine::sdl
