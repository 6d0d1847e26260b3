#pragma once
#include <cstdint>
#include <string>

namespace machine {

// Writes width x height pixels, rows top down, of 8-bit RGB (channels 3) or RGBA (channels 4).
bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* data);

// Writes the 320x200 picture as an 8-bit RGB PNG, one pixel per pixel, through the palette
// (6-bit components widened to 8 bits). Returns false when the file cannot be written.
bool writePng(const std::string& path, const uint8_t* pixels, const uint8_t (*palette)[3]);

// Saves the picture as zarvok-NNN.png in `directory`, NNN the first number not yet taken.
// Returns the path, or an empty string on failure.
std::string saveScreenshot(const std::string& directory, const uint8_t* pixels,
                           const uint8_t (*palette)[3]);

} // namespace machine
