// Builds the game's data files from their editable sources:
//   mkassets tiles SOURCE OUT      the tile sheet (text) -> Data1.dat (3600 bytes)
//   mkassets picture SOURCE OUT    a picture (text) -> a 4-bit screen image (199 rows of 160)
//
// Tile sheet: lines "colour C N" say that character C stands for palette index N ("." is
// always 0); "tile N [label]" starts tile N, followed by 6 rows of 6 characters. Tiles not
// given are blank. Picture: 199 rows of 320 hexadecimal digits, one palette index 0..F per
// pixel. "#" starts a comment line in both.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

int fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "mkassets: %s: %s\n", where.c_str(), what.c_str());
    return 1;
}

bool readLines(const char* path, std::vector<std::string>& lines) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '#')
            continue;
        lines.push_back(line);
    }
    return true;
}

bool writeFile(const char* path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return static_cast<bool>(out);
}

int tiles(const char* source, const char* target) {
    std::vector<std::string> lines;
    if (!readLines(source, lines))
        return fail(source, "cannot read");
    std::map<char, int> colours = {{'.', 0}};
    std::vector<unsigned char> sheet(3600, 0);
    for (size_t n = 0; n < lines.size(); ++n) {
        std::istringstream words(lines[n]);
        std::string word;
        words >> word;
        std::string where = std::string(source) + ":" + std::to_string(n + 1);
        if (word.empty())
            continue;
        if (word == "colour") {
            std::string c;
            int index = -1;
            words >> c >> index;
            if (c.size() != 1 || c == "." || index < 0 || index > 255)
                return fail(where, "expected: colour C N");
            colours[c[0]] = index;
        } else if (word == "tile") {
            int tile = -1;
            words >> tile;
            if (tile < 0 || tile > 99 || n + 6 >= lines.size() + 0 + 1)
                return fail(where, "expected: tile N (0..99) and six rows");
            for (int row = 0; row < 6; ++row) {
                const std::string& text = lines[n + 1 + row];
                if (text.size() != 6)
                    return fail(where, "a tile row has six characters");
                for (int col = 0; col < 6; ++col) {
                    auto c = colours.find(text[col]);
                    if (c == colours.end())
                        return fail(where, std::string("no colour for '") + text[col] + "'");
                    sheet[36 * tile + 6 * row + col] = static_cast<unsigned char>(c->second);
                }
            }
            n += 6;
        } else {
            return fail(where, "expected colour or tile");
        }
    }
    return writeFile(target, sheet) ? 0 : fail(target, "cannot write");
}

int picture(const char* source, const char* target) {
    std::vector<std::string> lines;
    if (!readLines(source, lines))
        return fail(source, "cannot read");
    if (lines.size() != 199)
        return fail(source, "a picture has 199 rows");
    std::vector<unsigned char> image;
    for (size_t row = 0; row < lines.size(); ++row) {
        const std::string& text = lines[row];
        if (text.size() != 320)
            return fail(std::string(source) + ":" + std::to_string(row + 1), "320 pixels a row");
        for (size_t x = 0; x < 320; x += 2) {
            int hi = std::stoi(text.substr(x, 1), nullptr, 16);
            int lo = std::stoi(text.substr(x + 1, 1), nullptr, 16);
            image.push_back(static_cast<unsigned char>(hi << 4 | lo));
        }
    }
    return writeFile(target, image) ? 0 : fail(target, "cannot write");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "tiles")
        return tiles(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "picture")
        return picture(argv[2], argv[3]);
    std::fprintf(stderr, "usage: mkassets tiles|picture SOURCE OUT\n");
    return 2;
}
