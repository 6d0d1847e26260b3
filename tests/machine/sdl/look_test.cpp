// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The VGA monitor's look in the window: at 4x (1280x960) each game row shows as two scan lines
// with a darker gap between them, about as bright as the sharp picture; the picture keeps to its
// place at other sizes, the screen's among them; F11 switches the look without the game seeing the
// key, and the settings file keeps the switch for the next run (unless --look chose the run's).
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdl_fixture.h"
#include "x11_window.h"

namespace {

using machine::Look;

// Grey (the default palette's 7, 0xAAAAAA) on the left half, bright colours of every hue on
// the right, neighbours differing.
uint8_t colourAt(int x, int y) {
    return x < 160 ? 7 : static_cast<uint8_t>(32 + (x * 5 + y * 11) % 72);
}

void drawPicture() {
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            dos::poke(static_cast<uint16_t>(y * 320 + x), colourAt(x, y));
    machine::presentIfChanged();
}

void pushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

void pressF11() {
    pushKey(SDL_SCANCODE_F11, true);
    pushKey(SDL_SCANCODE_F11, false);
    dos::delay(30);
}

struct Place {
    int left, top, width, height;
};

uint32_t rgbOf(uint8_t index) {
    uint8_t r, g, b;
    dos::getPaletteEntry(index, r, g, b);
    auto widen = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
    return widen(r) << 16 | widen(g) << 8 | widen(b);
}

// The game pixels whose middle does not show exactly their colour: none in the sharp look.
int unlikeSharp(const WindowImage& image, Place p) {
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            wrong += image.at(p.left + static_cast<int>((x + 0.5) * p.width / 320),
                              p.top + static_cast<int>((y + 0.5) * p.height / 200)) !=
                     rgbOf(colourAt(x, y));
    return wrong;
}

double meanLight(const WindowImage& image, Place p) {
    double sum = 0;
    for (int y = p.top; y < p.top + p.height; ++y)
        for (int x = p.left; x < p.left + p.width; ++x) {
            uint32_t c = image.at(x, y);
            sum += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
        }
    return sum / (3.0 * p.width * p.height);
}

int nonBlackOutside(const WindowImage& image, Place p) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            bool inside = x >= p.left && x < p.left + p.width && y >= p.top && y < p.top + p.height;
            n += !inside && image.at(x, y) != 0;
        }
    return n;
}

// The game rows that do not show as two lines down the grey half: split where the row's two
// scan lines meet, each half has a brightest window row, and between those a row darker than
// both by a fifth at least.
int rowsWithoutTwoLines(const WindowImage& image, Place p) {
    int x = p.left + p.width / 4;
    std::vector<int> light;
    for (int y = p.top; y < p.top + p.height; ++y)
        light.push_back(static_cast<int>(image.at(x, y) & 0xFF));
    double pitch = p.height / 400.0;
    int without = 0;
    for (int row = 0; row < 200; ++row) {
        int top = static_cast<int>(2 * row * pitch), meet = static_cast<int>((2 * row + 1) * pitch);
        int bottom = std::min(static_cast<int>((2 * row + 2) * pitch), p.height - 1);
        auto upper = std::max_element(light.begin() + top, light.begin() + meet + 1);
        auto lower = std::max_element(light.begin() + meet, light.begin() + bottom + 1);
        without += upper + 1 >= lower ||
                   *std::min_element(upper + 1, lower) >= 0.8 * std::min(*upper, *lower);
    }
    return without;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

class LookTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        // The settings file in the test's own directory.
        const char* config = std::getenv("XDG_CONFIG_HOME");
        savedConfig = config ? config : "";
        hadConfig = config != nullptr;
        setenv("XDG_CONFIG_HOME", shots.c_str(), 1);
    }
    void TearDown() override {
        backend.reset();
        if (hadConfig)
            setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        SdlTest::TearDown();
    }
    std::string settingsFile() const { return (shots / "zarvok" / "zarvok.conf").string(); }
    std::string savedConfig;
    bool hadConfig = false;
};

TEST_F(LookTest, At4xEachGameRowIsTwoScanLinesAsBrightAsTheSharpPicture) {
    machine::PortOptions options;
    options.scale = 4;
    options.look = Look::Vga;
    open(options);
    drawPicture();
    Place whole{0, 0, 1280, 960};
    WindowImage vga = grabWindow(window());
    ASSERT_EQ(vga.width, 1280);
    ASSERT_EQ(vga.height, 960);
    EXPECT_EQ(rowsWithoutTwoLines(vga, whole), 0);
    EXPECT_GT(unlikeSharp(vga, whole), 30000) << "not the sharp picture";

    pressF11();
    EXPECT_FALSE(dos::kbhit()) << "F11 is the port's";
    WindowImage sharp = grabWindow(window());
    EXPECT_EQ(unlikeSharp(sharp, whole), 0);
    EXPECT_EQ(rowsWithoutTwoLines(sharp, whole), 200);
    double ratio = meanLight(vga, whole) / meanLight(sharp, whole);
    EXPECT_GT(ratio, 0.85);
    EXPECT_LT(ratio, 1.15);
}

struct ShapeCase {
    const char* name;
    int width, height; // the window
    Place place;       // where the picture lands
    bool lines;        // tall enough for the gaps to show
};

class LookShapes : public LookTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(LookShapes, KeepToThePlaceOfThePicture) {
    const ShapeCase& c = GetParam();
    machine::PortOptions options;
    options.look = Look::Vga;
    open(options);
    SDL_SetWindowPosition(window(), 0, 0);
    SDL_SetWindowSize(window(), c.width, c.height);
    ASSERT_TRUE(waitForSize(c.width, c.height));
    settle(50);
    drawPicture();
    WindowImage vga = grabWindow(window());
    EXPECT_EQ(nonBlackOutside(vga, c.place), 0);
    if (c.lines) {
        EXPECT_EQ(rowsWithoutTwoLines(vga, c.place), 0);
    }
    pressF11();
    WindowImage sharp = grabWindow(window());
    EXPECT_EQ(unlikeSharp(sharp, c.place), 0);
    double ratio = meanLight(vga, c.place) / meanLight(sharp, c.place);
    EXPECT_GT(ratio, 0.85);
    EXPECT_LT(ratio, 1.15);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LookShapes,
    // The screen's size, as fullscreen is where a window manager makes it so.
    ::testing::Values(ShapeCase{"Screen", 1280, 1024, {0, 32, 1280, 960}, true},
                      ShapeCase{"Wide", 1200, 720, {120, 0, 960, 720}, false},
                      ShapeCase{"Small", 700, 500, {17, 0, 666, 500}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookTest, TheSettingsFileKeepsTheSwitchAndAnOptionHoldsForItsRun) {
    Place whole{0, 0, 1280, 960};
    machine::PortOptions options;
    options.scale = 4;
    open(options, true);
    drawPicture();
    EXPECT_EQ(unlikeSharp(grabWindow(window()), whole), 0) << "sharp unless chosen";
    pressF11();
    backend.reset();
    EXPECT_NE(contents(settingsFile()).find("\nlook = vga\n"), std::string::npos)
        << contents(settingsFile());

    open(options, true);
    drawPicture();
    EXPECT_EQ(rowsWithoutTwoLines(grabWindow(window()), whole), 0) << "the kept look";
    backend.reset();

    options.look = Look::Sharp;
    open(options, true);
    drawPicture();
    EXPECT_EQ(unlikeSharp(grabWindow(window()), whole), 0) << "--look sharp for this run";
    pressF11();
    pressF11();
    backend.reset();
    EXPECT_NE(contents(settingsFile()).find("\nlook = vga\n"), std::string::npos)
        << "--look is not written back: " << contents(settingsFile());
}

// Rows changed far apart are made again each on its own: the window shows what a new window
// shows of the same picture.
TEST_F(LookTest, RowsChangedFarApartShowAsANewWindowShowsThem) {
    auto change = [] {
        for (int row : {0, 1, 5, 7, 100, 180, 199})
            for (int x = 0; x < 320; ++x)
                dos::poke(static_cast<uint16_t>(row * 320 + x), static_cast<uint8_t>(40 + x % 9));
        machine::presentIfChanged();
    };
    for (Look look : {Look::Sharp, Look::Vga}) {
        machine::PortOptions options;
        options.scale = 4;
        options.look = look;
        open(options);
        drawPicture();
        change();
        WindowImage changed = grabWindow(window());
        backend.reset();
        open(options);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                dos::poke(static_cast<uint16_t>(y * 320 + x), colourAt(x, y));
        change();
        EXPECT_EQ(changed.pixels, grabWindow(window()).pixels) << machine::lookName(look);
        backend.reset();
    }
}
