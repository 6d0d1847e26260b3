// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "scene.h"

#include <map>
#include <memory>

#include "canvas.h"
#include "lettering.h"
#include "source.h"
#include "tilesheet.h"

namespace {

// One statement being drawn: its words, read in order.
class Statement {
  public:
    // Keeps a reference to the source, which must outlive the statement, and its own copy of the
    // line number. Errors therefore still name this line after a sprite has moved the scene's line
    // on.
    Statement(const Source& source, size_t line) : source_(source), line_(line) {
        words_ = source.words(line);
    }

    // The count includes the statement's name: "rect P X Y W H" is 6.
    void expectCount(size_t count, const char* form) const {
        if (words_.size() != count)
            fail(std::string("expected: ") + form);
    }
    void expectAtLeast(size_t count, const char* form) const {
        if (words_.size() < count)
            fail(std::string("expected: ") + form);
    }
    size_t count() const { return words_.size(); }
    const std::string& word(size_t w) const { return words_[w]; }

    // Coordinates may be negative or beyond the picture, since the canvas clips what is drawn
    // there.
    int integer(size_t w, const char* name) const {
        return source_.number(line_, words_[w], -9999, 9999, name);
    }
    // Zero is refused because bricks and scatter divide by such sizes.
    int positive(size_t w, const char* name) const {
        return source_.number(line_, words_[w], 1, 9999, name);
    }
    double real(size_t w, const char* name) const { return source_.real(line_, words_[w], name); }

    // Written in decimal, so ten is 10 here and A only in patterns and sprites. The limit of 15
    // lets a colour fit the four bits it gets in the packed image.
    int colour(size_t w) const { return source_.number(line_, words_[w], 0, 15, "a colour"); }

    Paint paint(size_t w) const {
        const std::string& text = words_[w];
        size_t slash = text.find('/');
        if (slash == std::string::npos)
            return {colour(w), colour(w)};
        // "7/8" paints 7 where x + y is even and 8 where it is odd. A missing half or a second
        // slash leaves text that number rejects.
        return {source_.number(line_, text.substr(0, slash), 0, 15, "a colour"),
                source_.number(line_, text.substr(slash + 1), 0, 15, "a colour")};
    }

    // The pixels of a pattern or sprite row: colour digits and '.'.
    void checkPixels(const std::string& text) const {
        for (char c : text)
            if (c != '.' && colourOf(c) < 0)
                fail(std::string("'") + c + "' is no colour (0..9, A..F or '.')");
    }

    [[noreturn]] void fail(const std::string& what) const { source_.fail(line_, what); }

  private:
    const Source& source_;
    size_t line_;
    std::vector<std::string> words_;
};

// The text between the double quotes that close the line.
std::string quoted(const Source& source, size_t line, const Statement& s) {
    // Taken from the raw line, because splitting into words would lose the spacing inside the
    // text.
    const std::string& text = source.line(line);
    size_t open = text.find('"');
    // The size test catches a lone quote at the end, which would otherwise serve as both opening
    // and closing quote and make the length below wrap around.
    if (open == std::string::npos || text.size() < open + 2 || text.back() != '"')
        s.fail("the text goes in double quotes at the end of the line");
    return text.substr(open + 1, text.size() - open - 2);
}

// What the statements draw on, and what they share.
struct Scene {
    const Source& source;
    // A reference to the loop counter of renderScene, so moving it here makes the loop skip the
    // lines already read.
    size_t& line; // the statement's line; a statement that reads more lines moves it on
    Canvas canvas;
    std::unique_ptr<TileSheet> font;
};

void font(Scene& scene, const Statement& s) {
    s.expectCount(2, "font FILE");
    const std::string& path = scene.source.path();
    size_t slash = path.rfind('/');
    // The slash is kept, so the file name can be appended directly. A scene path without a slash
    // gives an empty directory, and the font is then looked up from the working directory.
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    scene.font = std::make_unique<TileSheet>(readTileSheet(directory + s.word(1)));
}

void clip(Scene& scene, const Statement& s) {
    // Tested before the count, since this form has two words where the other has five.
    if (s.count() == 2 && s.word(1) == "off")
        return scene.canvas.clip(0, 0, Canvas::width, Canvas::height);
    s.expectCount(5, "clip X Y W H, or clip off");
    scene.canvas.clip(s.integer(1, "X"), s.integer(2, "Y"), s.positive(3, "W"), s.positive(4, "H"));
}

void clear(Scene& scene, const Statement& s) {
    s.expectCount(2, "clear P");
    // Drawn like any rectangle, so a clip in force still limits it.
    scene.canvas.rect(s.paint(1), 0, 0, Canvas::width, Canvas::height);
}

void rect(Scene& scene, const Statement& s) {
    s.expectCount(6, "rect P X Y W H");
    scene.canvas.rect(s.paint(1), s.integer(2, "X"), s.integer(3, "Y"), s.positive(4, "W"),
                      s.positive(5, "H"));
}

void disc(Scene& scene, const Statement& s) {
    s.expectCount(5, "disc P CX CY R");
    // The inner radius 0 makes the ring a disc, and a difference of 360 makes it a full circle.
    scene.canvas.arc(s.paint(1), s.real(2, "CX"), s.real(3, "CY"), 0, s.real(4, "R"), 0, 360);
}

void ring(Scene& scene, const Statement& s) {
    s.expectCount(6, "ring P CX CY R1 R2");
    scene.canvas.arc(s.paint(1), s.real(2, "CX"), s.real(3, "CY"), s.real(4, "R1"), s.real(5, "R2"),
                     0, 360);
}

void arc(Scene& scene, const Statement& s) {
    s.expectCount(8, "arc P CX CY R1 R2 A0 A1");
    scene.canvas.arc(s.paint(1), s.real(2, "CX"), s.real(3, "CY"), s.real(4, "R1"), s.real(5, "R2"),
                     s.real(6, "A0"), s.real(7, "A1"));
}

void wall(Scene& scene, const Statement& s) {
    if (s.count() != 8 && s.count() != 9)
        s.fail("expected: wall CX CY R1 R2 START GAP PATTERN [RIM]");
    // The canvas paints whatever colourOf returns for a pattern character, so others than colours
    // and '.' must be stopped here. Being a word, the pattern has at least one character, as the
    // wall requires.
    s.checkPixels(s.word(7));
    scene.canvas.wall(s.real(1, "CX"), s.real(2, "CY"), s.real(3, "R1"), s.real(4, "R2"),
                      s.real(5, "START"), s.real(6, "GAP"), s.word(7),
                      s.count() == 9 ? s.colour(8) : -1);
}

void bricks(Scene& scene, const Statement& s) {
    s.expectCount(10, "bricks FACE EDGE MORTAR X Y W H BW BH");
    scene.canvas.bricks(s.paint(1), s.paint(2), s.paint(3), s.integer(4, "X"), s.integer(5, "Y"),
                        s.positive(6, "W"), s.positive(7, "H"), s.positive(8, "BW"),
                        s.positive(9, "BH"));
}

void line(Scene& scene, const Statement& s) {
    s.expectCount(6, "line P X1 Y1 X2 Y2");
    scene.canvas.line(s.paint(1), s.integer(2, "X1"), s.integer(3, "Y1"), s.integer(4, "X2"),
                      s.integer(5, "Y2"));
}

void poly(Scene& scene, const Statement& s) {
    s.expectAtLeast(8, "poly P X1 Y1 X2 Y2 X3 Y3 ...");
    // The name and the paint are two words, so whole corners keep the total even: a triangle has
    // 8.
    if (s.count() % 2 != 0)
        s.fail("a corner of a polygon has two numbers");
    std::vector<double> corners;
    for (size_t w = 2; w < s.count(); ++w)
        corners.push_back(s.real(w, "a corner"));
    scene.canvas.polygon(s.paint(1), corners);
}

void stars(Scene& scene, const Statement& s) {
    s.expectCount(8, "stars P SEED COUNT X Y W H");
    // A negative seed wraps to a large unsigned value and is as repeatable as any other.
    scene.canvas.scatter(s.paint(1), static_cast<unsigned>(s.integer(2, "SEED")),
                         s.positive(3, "COUNT"), s.integer(4, "X"), s.integer(5, "Y"),
                         s.positive(6, "W"), s.positive(7, "H"));
}

void text(Scene& scene, const Statement& s) {
    s.expectAtLeast(7, "text P X Y SX SY [smooth] \"TEXT\"");
    if (!scene.font)
        s.fail("text needs a font line before it");
    std::string text = quoted(scene.source, scene.line, s);
    // Checked before drawing, because drawText uses the character to compute a position in the
    // font without testing it.
    for (char c : text)
        if (!hasGlyph(c))
            s.fail(std::string("no glyph for '") + c + "'");
    // Quoted text begins with a quote mark, so the text "smooth" is not mistaken for the keyword.
    bool smooth = s.word(6) == "smooth";
    int sx = s.positive(4, "SX"), sy = s.positive(5, "SY");
    // Smoothing doubles the glyph's cells and halves their size, which an odd size would not
    // allow: SX 2 and SY 2 become cells of one pixel.
    if (smooth && (sx % 2 != 0 || sy % 2 != 0))
        s.fail("smooth text needs even SX and SY");
    drawText(scene.canvas, *scene.font, text, s.paint(1), s.integer(2, "X"), s.integer(3, "Y"), sx,
             sy, smooth);
}

void sprite(Scene& scene, const Statement& s) {
    s.expectCount(5, "sprite X Y SX SY");
    int x = s.integer(1, "X"), y = s.integer(2, "Y");
    int sx = s.positive(3, "SX"), sy = s.positive(4, "SY");
    // Each following line is one row, drawn as it is read. Comments are not recognised here, and
    // an empty line is a row that leaves the picture as it is.
    for (int row = 0;; ++row) {
        // Moved on before reading, as the line still points at the sprite statement. If the file
        // runs out, the error names that statement.
        if (++scene.line >= scene.source.size())
            s.fail("a sprite ends with a line \"end\"");
        const std::string& pixels = scene.source.line(scene.line);
        // The line stays on "end", and the loop in renderScene steps past it.
        if (pixels == "end")
            return;
        // A temporary statement for this row, so that a bad character is reported with the row's
        // own line.
        Statement(scene.source, scene.line).checkPixels(pixels);
        for (size_t col = 0; col < pixels.size(); ++col) {
            int c = colourOf(pixels[col]);
            // '.' gives -1 and draws nothing. With sprite 10 20 2 3, the character at row 1,
            // column 4 fills 2 x 3 pixels from (18, 23).
            if (c >= 0)
                scene.canvas.rect({c, c}, x + static_cast<int>(col) * sx, y + row * sy, sx, sy);
        }
    }
}

// Keyed by a line's first word. A new statement needs a function of this signature and an entry
// here.
const std::map<std::string, void (*)(Scene&, const Statement&)> kStatements = {
    {"font", font}, {"clip", clip},   {"clear", clear}, {"rect", rect},     {"disc", disc},
    {"ring", ring}, {"arc", arc},     {"wall", wall},   {"bricks", bricks}, {"line", line},
    {"poly", poly}, {"stars", stars}, {"text", text},   {"sprite", sprite}};

} // namespace

// Runs the statements from top to bottom, so later ones paint over earlier ones, and font and clip
// affect only what comes after them. The first error leaves by exception, and no image is
// returned.
std::vector<unsigned char> renderScene(const std::string& path) {
    Source source(path);
    size_t n = 0;
    Scene scene{source, n, Canvas(), nullptr};
    for (; n < source.size(); ++n) {
        // Blank lines have no first word, so they must be gone before word(0) is read below.
        if (source.skippable(n))
            continue;
        Statement s(source, n);
        auto statement = kStatements.find(s.word(0));
        if (statement == kStatements.end())
            s.fail("unknown statement '" + s.word(0) + "'");
        statement->second(scene, s);
    }
    return scene.canvas.packed();
}
