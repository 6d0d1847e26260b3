#include "machine/sdl/display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

SDL_Renderer* makeRenderer(SDL_Window* window) {
    const Uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE,
                            SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE, 0};
    for (Uint32 flags : tries)
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags))
            return renderer;
    return nullptr;
}

uint8_t widen(uint8_t v6) {
    return static_cast<uint8_t>((v6 << 2) | (v6 >> 4));
}

} // namespace

std::string Display::open(const PortOptions& options) {
    if (const char* why = chooseVideoDriver())
        return why;
    bool chosen = envSet("SDL_VIDEODRIVER");
    // Pacing is the machine's: the picture goes out when it asks, never held for a vsync.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string why = SDL_GetError();
        if (envSet("DISPLAY") && !chosen)
            why += std::string(" (DISPLAY=") + std::getenv("DISPLAY") + ")";
        return why;
    }
    if (!chosen && windowless(SDL_GetCurrentVideoDriver())) {
        std::string why = std::string("no display (only SDL's ") + SDL_GetCurrentVideoDriver() +
                          " video driver is available)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return why;
    }

    int scale = windowScale(options);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Zarvok", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kAspectWidth * scale, kAspectHeight * scale, flags);
    if (window_)
        renderer_ = makeRenderer(window_);
    if (renderer_)
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kWidth, kHeight);
    if (!frame_) {
        std::string why = SDL_GetError();
        if (window_)
            close();
        else
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return why;
    }
    SDL_SetWindowMinimumSize(window_, kAspectWidth, kAspectHeight);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    shown_ = true;
    layout();
    redraw();
    return "";
}

void Display::close() {
    if (!window_)
        return;
    if (scaled_)
        SDL_DestroyTexture(scaled_);
    if (frame_)
        SDL_DestroyTexture(frame_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    window_ = nullptr;
    renderer_ = nullptr;
    frame_ = scaled_ = nullptr;
    scaledWidth_ = scaledHeight_ = 0;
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

void Display::layout() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
        return;
    // The largest 4:3 rectangle in the middle.
    if (w * kAspectHeight > h * kAspectWidth)
        picture_ = {0, 0, h * kAspectWidth / kAspectHeight, h};
    else
        picture_ = {0, 0, w, w * kAspectHeight / kAspectWidth};
    picture_.x = (w - picture_.w) / 2;
    picture_.y = (h - picture_.h) / 2;

    // Whole-pixel enlargement to at least the picture's size, so that the smoothing down to it
    // touches only the edges between pixels.
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    int kx = (picture_.w + kWidth - 1) / kWidth, ky = (picture_.h + kHeight - 1) / kHeight;
    if (info.max_texture_width > 0)
        kx = std::max(1, std::min(kx, info.max_texture_width / kWidth));
    if (info.max_texture_height > 0)
        ky = std::max(1, std::min(ky, info.max_texture_height / kHeight));
    if (kx * kWidth == scaledWidth_ && ky * kHeight == scaledHeight_)
        return;
    if (scaled_)
        SDL_DestroyTexture(scaled_);
    scaledWidth_ = kx * kWidth;
    scaledHeight_ = ky * kHeight;
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                scaledWidth_, scaledHeight_);
    if (scaled_)
        SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
}

void Display::present(const uint8_t* pixels, const uint8_t (*palette)[3]) {
    if (!frame_)
        return;
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | widen(palette[i][0]) << 16 | widen(palette[i][1]) << 8 |
                     widen(palette[i][2]);
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frame_, nullptr, &data, &pitch) != 0)
        return;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data) + y * pitch);
        for (int x = 0; x < kWidth; ++x)
            row[x] = colours[pixels[y * kWidth + x]];
    }
    SDL_UnlockTexture(frame_);
    redraw();
}

void Display::redraw() {
    if (!shown_ || !renderer_)
        return;
    SDL_Texture* source = frame_;
    if (scaled_ && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        source = scaled_;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, source, nullptr, &picture_);
    SDL_RenderPresent(renderer_);
}

double Display::pictureWidth() const {
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0 || outputWidth <= 0)
        return 0;
    return static_cast<double>(picture_.w) * windowWidth / outputWidth;
}

} // namespace machine::sdl
