// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// What gives each of the game's keys: the game's own keys and pad table by default, what a
// binding, a replacement and a taking away make a key or a pad control hold, what is refused,
// the keyboard through the bindings, the player's steps and what they say, and the text the
// settings file and the page keep, read back and read damaged.
#include <string>
#include <vector>

#include "machine/controls/bindings.h"
#include "machine/controls/bound_keyboard.h"
#include "machine/controls/control_names.h"
#include "machine/controls/device_keys.h"
#include "machine/controls/keys.h"
#include "machine/controls/padmap.h"
#include "machine/controls/rebinding.h"
#include "machine_fixture.h"
#include "typed_keys.h"

namespace {
namespace key = machine::key;
using machine::Bindings;
using machine::Control;
using machine::GameKey;
using machine::PadControl;
using Bound = Bindings::Bound;

Control k(int key) {
    return Control::key(key);
}
Control p(PadControl control) {
    return Control::pad(control);
}

// Asks the bindings which game keys a control holds down and returns them in order. Two slots are
// enough for the largest answer tested here, Ctrl and End together. Only the first n slots are
// copied, so a control that holds nothing gives an empty vector.
std::vector<int> keysOf(const Bindings& b, Control control) {
    int out[2];
    int n = b.keysOf(control, out);
    return std::vector<int>(out, out + n);
}

// Returns the codes of a game key's controls in the order the bindings keep them, so comparing two
// results checks each control's place as well as its presence.
std::vector<std::string> names(const Bindings& b, GameKey what) {
    std::vector<std::string> out;
    for (Control control : b.controlsOf(what))
        out.push_back(machine::controlCode(control));
    return out;
}

} // namespace

// As the game had it: every key of the keyboard is itself, every pad control holds what the pad
// table says.
TEST(BindingsTest, TheDefaultsAreTheKeyboardAndThePadTable) {
    Bindings b;
    EXPECT_TRUE(b.isDefault());
    for (const machine::KeyRow& row : machine::keyRows())
        EXPECT_EQ(keysOf(b, k(row.key)), std::vector<int>{row.key}) << row.key;
    for (const machine::PadRow& row : machine::padRows()) {
        // A 0 in the pad table's row is an empty slot. Leaving zeros out makes the expected list
        // match what keysOf reports, down to an empty list for a control whose row has no keys.
        std::vector<int> table;
        for (int key : row.keys)
            if (key)
                table.push_back(key);
        EXPECT_EQ(keysOf(b, p(row.control)), table) << static_cast<int>(row.control);
    }
    // These four controls sit at places 0 to 3. Later tests rely on that count: place 0 of Turn
    // left means the left Shift, and place 4 is the first free one.
    EXPECT_EQ(names(b, GameKey::TurnLeft),
              (std::vector<std::string>{"ShiftLeft", "PadLB", "PadLeft", "PadStickLeft"}));
    // The name depends on the game key as well as the control: End is shown with Ctrl because the
    // game key it stands for here needs both.
    EXPECT_EQ(machine::controlName(k(key::End), GameKey::EndGame), "Ctrl+End");
}

// One call to bind on fresh bindings, the answer it must give, and what some controls must hold
// afterwards. The held keys are checked after a refusal too.
struct BindCase {
    const char* name;
    GameKey what;
    // A place counted from 0 among the game key's controls. A place in use is replaced, and the
    // place just past the last one adds a control: for Turn left, 0 replaces the left Shift and 4
    // adds a fifth.
    size_t at;
    Control control;
    Bound bound;
    // What keys then hold, as (control, keys) pairs.
    std::vector<std::pair<Control, std::vector<int>>> holds;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as the struct. A failure then shows the case's name instead of its raw bytes.
void PrintTo(const BindCase& c, std::ostream* os) {
    *os << c.name;
}

class BindTable : public ::testing::TestWithParam<BindCase> {};

TEST_P(BindTable, BindsOrRefusesAndTheKeysFollow) {
    Bindings b;
    const BindCase& c = GetParam();
    // The copy has to be made before bind runs, because it is what a refused call is compared
    // with.
    Bindings before = b;
    EXPECT_EQ(b.bind(c.what, c.at, c.control), c.bound);
    // The opposite is not checked for Done, since binding a control to the place it already has
    // succeeds and leaves the bindings equal to what they were.
    if (c.bound != Bound::Done) {
        EXPECT_EQ(b, before) << "a refusal changes nothing";
    }
    for (const auto& hold : c.holds)
        EXPECT_EQ(keysOf(b, hold.first), hold.second) << machine::controlCode(hold.first);
}

// Each case starts from the defaults. Sound and End the game have two controls each, so place 2
// adds to them. F1 + 4 is F5, as the function keys are numbered in a row. Taken also covers the
// same game key: Pad LB is already at place 1 of Turn left, so putting it at place 0 is refused.
// The function at the end turns each case's name into its test name, which must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, BindTable,
    ::testing::Values(
        // Z beside the left Shift: both turn left; Z no longer types z.
        BindCase{"ZBesideLeftShift",
                 GameKey::TurnLeft,
                 4,
                 k(key::Z),
                 Bound::Done,
                 {{k(key::Z), {key::LeftShift}}, {k(key::LeftShift), {key::LeftShift}}}},
        // Z in the left Shift's place: the left Shift, a game key's own, gives nothing.
        BindCase{"ZInPlaceOfLeftShift",
                 GameKey::TurnLeft,
                 0,
                 k(key::Z),
                 Bound::Done,
                 {{k(key::Z), {key::LeftShift}}, {k(key::LeftShift), {}}}},
        // Ending the game holds Ctrl and End, the modifier first.
        BindCase{"F5EndsTheGame",
                 GameKey::EndGame,
                 2,
                 k(key::F1 + 4),
                 Bound::Done,
                 {{k(key::F1 + 4), {key::LeftCtrl, key::End}}, {k(key::End), {key::End}}}},
        BindCase{"AFreePadControl",
                 GameKey::Sound,
                 2,
                 p(PadControl::LeftStickPress),
                 Bound::Done,
                 {{p(PadControl::LeftStickPress), {key::S}}, {p(PadControl::X), {key::S}}}},
        BindCase{"TheSameControlInItsOwnPlace",
                 GameKey::Select,
                 0,
                 k(key::Enter),
                 Bound::Done,
                 {{k(key::Enter), {key::Enter}}}},
        BindCase{"AKeyOfAnotherGameKey",
                 GameKey::TurnRight,
                 4,
                 k(key::LeftShift),
                 Bound::Taken,
                 {{k(key::LeftShift), {key::LeftShift}}}},
        BindCase{"APadControlOfAnotherGameKey",
                 GameKey::TurnLeft,
                 4,
                 p(PadControl::X),
                 Bound::Taken,
                 {{p(PadControl::X), {key::S}}}},
        BindCase{"AControlItHasElsewhere",
                 GameKey::TurnLeft,
                 0,
                 p(PadControl::LeftShoulder),
                 Bound::Taken,
                 {}},
        BindCase{"BackAlone",
                 GameKey::TurnLeft,
                 4,
                 p(PadControl::Back),
                 Bound::Reserved,
                 {{p(PadControl::Back), {}}}},
        BindCase{"NoKeyOfAPcKeyboard", GameKey::TurnLeft, 4, k(0x1FF), Bound::Unknown, {}},
        BindCase{"NoControl", GameKey::TurnLeft, 4, Control{}, Bound::Unknown, {}},
        BindCase{"APadControlBeyondThePad",
                 GameKey::TurnLeft,
                 4,
                 Control{Control::Kind::Pad, static_cast<int>(PadControl::Count)},
                 Bound::Unknown,
                 {}}),
    [](const ::testing::TestParamInfo<BindCase>& info) { return std::string(info.param.name); });

// The steps build on each other: Turn left starts with four controls, the pad's X makes five and Z
// makes six, which is the limit.
TEST(BindingsTest, TakenAwayAControlIsFreeAndAKeyHasSixAtMost) {
    Bindings b;
    ASSERT_TRUE(b.unbind(GameKey::Sound, 1)); // the pad's X
    EXPECT_EQ(keysOf(b, p(PadControl::X)), std::vector<int>{});
    // The same call is refused as Taken in the table above; it succeeds here because Sound has
    // given X up.
    EXPECT_EQ(b.bind(GameKey::TurnLeft, 4, p(PadControl::X)), Bound::Done);
    EXPECT_EQ(keysOf(b, p(PadControl::X)), std::vector<int>{key::LeftShift});
    // A place past the end is no error. With five controls there, place 9 puts Z at place 5.
    EXPECT_EQ(b.bind(GameKey::TurnLeft, 9, k(key::Z)), Bound::Done); // beside them, wherever asked
    EXPECT_EQ(b.bind(GameKey::TurnLeft, 6, k(key::X)), Bound::Full);
    EXPECT_EQ(b.controlsOf(GameKey::TurnLeft).size(), machine::kMostControls);
    // Six controls fill places 0 to 5, so there is nothing at place 6 to take away.
    EXPECT_FALSE(b.unbind(GameKey::TurnLeft, 6));
    // The left Shift moved to turn right holds the right Shift.
    ASSERT_TRUE(b.unbind(GameKey::TurnLeft, 0));
    // Only possible once Turn left has let go of the left Shift. Turn right still has its own four
    // controls, so place 4 adds this one beside them.
    EXPECT_EQ(b.bind(GameKey::TurnRight, 4, k(key::LeftShift)), Bound::Done);
    EXPECT_EQ(keysOf(b, k(key::LeftShift)), std::vector<int>{key::RightShift});
    b.reset();
    EXPECT_TRUE(b.isDefault());
}

// The keyboard through the bindings: a PC key two keys hold stays down until both are let go,
// a release lets go of what the press held whatever the bindings say by then, and a repeat
// presses the last of its keys again.
class BoundKeyboardTest : public MachineTest {
  protected:
    // Declared before the keyboard because members are built in this order and the keyboard is
    // built from it. The keyboard follows later changes, so a test can bind or reset after both
    // exist.
    Bindings bindings;
    machine::BoundKeyboard keyboard{bindings};
};

TEST_F(BoundKeyboardTest, HoldsWhatItsBindingGaveUntilLetGo) {
    ASSERT_EQ(bindings.bind(GameKey::TurnLeft, 4, k(key::Z)), Bound::Done);
    // The last argument says whether this is a repeat; false is a first press. Z now holds the
    // left Shift, and the real left Shift then holds the same key a second time.
    keyboard.press(key::Z, key::Z, false);
    keyboard.press(key::LeftShift, key::LeftShift, false);
    // 2 is the left Shift's bit in the BIOS shift state. It has to stay set until both PC keys
    // that hold it are up, whichever goes first.
    EXPECT_EQ(dos::shiftState(), 2);
    keyboard.release(key::Z);
    EXPECT_EQ(dos::shiftState(), 2) << "the left Shift still holds it";
    keyboard.press(key::Z, key::Z, false);
    keyboard.release(key::LeftShift);
    EXPECT_EQ(dos::shiftState(), 2) << "Z still holds it";
    // Changed while Z is down on purpose. The release that follows must let go of the left Shift
    // that the press held, not of Z, which is what the bindings now say; otherwise the Shift would
    // stay down.
    bindings.reset();
    keyboard.release(key::Z);
    EXPECT_EQ(dos::shiftState(), 0);
    EXPECT_EQ(typedKeys(), std::vector<int>{}) << "Z typed nothing while it turned";

    keyboard.press(key::Z, key::Z, false);
    EXPECT_EQ(typedKeys(), std::vector<int>{'z'}) << "back to itself";
    keyboard.release(key::Z);
}

TEST_F(BoundKeyboardTest, RepeatsItsLastKeyAndNothingItNeverPressed) {
    ASSERT_EQ(bindings.bind(GameKey::EndGame, 2, k(key::F1 + 4)), Bound::Done);
    keyboard.press(key::F1 + 4, key::F1 + 4, false);
    keyboard.press(key::F1 + 4, key::F1 + 4, true);
    // Each Ctrl+End arrives as two bytes, 0 and then 117. Getting the same pair from the repeat
    // shows that End was pressed again while Ctrl was still down: End without Ctrl gives 0 and 79.
    EXPECT_EQ(typedKeys(), (std::vector<int>{0, 117, 0, 117})) << "Ctrl+End, twice";
    // 4 is the Ctrl bit. The repeat neither lets go of Ctrl nor adds a hold that a single release
    // could not undo.
    EXPECT_EQ(dos::shiftState(), 4);
    keyboard.release(key::F1 + 4);
    EXPECT_EQ(dos::shiftState(), 0);

    // A repeat with no press before it holds nothing and types no q, and the release after it has
    // nothing to let go of.
    keyboard.press(key::Q, key::Q, true); // held before the machine had the keyboard
    keyboard.release(key::Q);
    keyboard.press(key::LeftShift, key::LeftShift, false);
    keyboard.forget(); // the machine let go of everything
    keyboard.press(key::LeftShift, key::LeftShift, true);
    keyboard.release(key::LeftShift);
    EXPECT_EQ(typedKeys(), std::vector<int>{});
}

// Each of the player's steps, and the line it leaves.
TEST(RebindingTest, SaysWhatEachStepDid) {
    Bindings b;
    // Works directly on b, so what the steps change can be read from b afterwards.
    machine::Rebinding r(b);
    // Names the game key and the place that the next offered control will go to, and leaves the
    // prompt as the line to show.
    r.await(GameKey::TurnLeft, 4);
    EXPECT_TRUE(r.waiting());
    EXPECT_EQ(r.said(), "Press the key or button for Turn left");
    struct Step {
        GameKey what;
        size_t at;
        Control control;
        bool changed;
        const char* said;
        bool refused;
    };
    // The steps share one set of bindings, so their order matters: the second is refused only
    // because the first gave Z to Turn left. End is refused for Quit under its full name,
    // Ctrl+End, because End the game has it.
    const Step steps[] = {
        {GameKey::TurnLeft, 4, k(key::Z), true, "Z now gives Turn left", false},
        {GameKey::TurnRight, 4, k(key::Z), false, "Not bound twice: Z already gives Turn left",
         true},
        {GameKey::Quit, 0, k(key::End), false,
         "Not bound twice: Ctrl+End already gives End the game", true},
        {GameKey::Double, 4, p(PadControl::Back), false,
         "Not bound alone: Pad Back, held, then Start, ends the game", true},
        {GameKey::Double, 4, k(0), false, "Not bound: that key is not one of a PC keyboard's",
         true},
        {GameKey::Select, 0, p(PadControl::RightStickPress), true, "Pad R3 now gives Select",
         false},
    };
    // Any offer ends the waiting, a refused one too, so each step has to await again before it
    // offers.
    for (const Step& s : steps) {
        r.await(s.what, s.at);
        EXPECT_EQ(r.offer(s.control), s.changed) << s.said;
        EXPECT_FALSE(r.waiting());
        EXPECT_EQ(r.said(), s.said);
        EXPECT_EQ(r.refused(), s.refused) << s.said;
    }
    EXPECT_FALSE(r.offer(k(key::X))) << "nothing is awaited";
    // An offer nobody awaited must leave the bindings alone: X still types itself.
    EXPECT_EQ(keysOf(b, k(key::X)), std::vector<int>{key::X});
    EXPECT_EQ(keysOf(b, k(key::Enter)), std::vector<int>{}) << "R3 took its place";

    r.await(GameKey::TurnLeft, 0);
    // For a key that cannot be offered as a control. The caller passes its name and its owner, and
    // both are put into the line.
    r.refuse("F12", "the window's");
    EXPECT_EQ(r.said(), "Not taken: F12 is the window's own key");
    EXPECT_TRUE(r.refused());
    r.await(GameKey::TurnLeft, 0);
    r.cancel();
    EXPECT_EQ(r.said(), "Nothing changed");
    // Z is still at place 4 from the first step, as the refusals since then changed nothing. Once
    // it is gone Turn left has four controls again, so the second removal finds no such place.
    EXPECT_TRUE(r.remove(GameKey::TurnLeft, 4));
    EXPECT_EQ(r.said(), "Z no longer gives Turn left");
    EXPECT_FALSE(r.remove(GameKey::TurnLeft, 4));
    // Still has something to undo, because R3 stands in Enter's place for Select. The second call
    // finds the defaults and reports no change.
    EXPECT_TRUE(r.reset());
    EXPECT_EQ(r.said(), "Every key is the game's own again");
    EXPECT_FALSE(r.reset()) << "nothing to put back";
}

// The settings file's lines and the page's storage: read back as they were written, each line
// after a comment.
TEST(BindingsText, ReadsBackWhatItWrites) {
    Bindings b;
    // Only game keys that differ from the defaults are written, so untouched bindings give an
    // empty text.
    EXPECT_EQ(b.lines(), "");
    ASSERT_EQ(b.bind(GameKey::TurnLeft, 0, k(key::Z)), Bound::Done);
    ASSERT_TRUE(b.unbind(GameKey::Sound, 1));
    ASSERT_EQ(b.bind(GameKey::TurnRight, 4, p(PadControl::X)), Bound::Done);
    // Goes from the last place down, so the places still to be removed keep their numbers. Quit
    // ends up with no control at all, which has to be written as none: a missing line would mean
    // the defaults.
    for (size_t at = b.controlsOf(GameKey::Quit).size(); at > 0; --at)
        ASSERT_TRUE(b.unbind(GameKey::Quit, at - 1));
    std::string text = b.lines();
    EXPECT_NE(text.find("\ncontrols.turn_left = KeyZ, PadLB, PadLeft, PadStickLeft\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\ncontrols.quit = none\n"), std::string::npos) << text;
    Bindings read;
    size_t at = 0, lines = 0;
    std::string previous;
    while (at < text.size()) {
        // Relies on each line, the last one included, ending in a newline, so that the search
        // succeeds and at moves on to the start of the next line.
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line[0] == '#') {
            previous = line;
            continue;
        }
        EXPECT_EQ(previous.substr(0, 2), "# ") << line;
        // The separator is three characters long, hence eq + 3: "controls.quit = none" splits into
        // "controls.quit" and "none".
        size_t eq = line.find(" = ");
        EXPECT_EQ(read.readLine(line.substr(0, eq), line.substr(eq + 3)), "") << line;
        ++lines;
    }
    // Turn left, Sound, Turn right and Quit were changed above, one line for each.
    EXPECT_EQ(lines, 4u);
    EXPECT_EQ(read, b);
}

// Lines read in order into one set of bindings, and the state they must leave. The game key looked
// at may be another than the one named, to show what a line took from it.
struct LineCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lines;
    std::string problem; // of the last line; "" for none
    GameKey what;        // and then what gives this game key
    std::vector<std::string> controls;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineTable : public ::testing::TestWithParam<LineCase> {};

// What a line that is wrong says, and that it is left out: its game key keeps what it had.
TEST_P(LineTable, ReadsALineOrLeavesItOut) {
    Bindings b;
    std::string problem;
    // Each line overwrites the problem, so only the last line's answer is compared; earlier lines
    // just prepare the state.
    for (const auto& line : GetParam().lines)
        problem = b.readLine(line.first, line.second);
    EXPECT_EQ(problem, GetParam().problem);
    EXPECT_EQ(names(b, GetParam().what), GetParam().controls);
    // Whatever was read, no control gives two game keys.
    std::vector<Control> seen;
    // Compares each control with all those before it, across all game keys, so a control listed
    // twice under one game key fails as well.
    for (int g = 0; g < machine::kGameKeys; ++g)
        for (Control control : b.controlsOf(static_cast<GameKey>(g))) {
            for (Control other : seen)
                EXPECT_NE(other, control) << machine::controlCode(control);
            seen.push_back(control);
        }
}

// Turn left's default controls, expected wherever a line for it is refused: one bad name drops the
// whole line, including the good names beside it.
const std::vector<std::string> kOwnTurnLeft{"ShiftLeft", "PadLB", "PadLeft", "PadStickLeft"};

// A line may take a control from another game key's defaults, but not from one an earlier line
// set: ShiftRight moves over, while KeyZ, given to turn_right first, is refused. When a game key
// is named twice, the first line stands. PadBackStart is accepted only for end_game, which has it
// by default. Seven names are one more than the limit of six. The control character case passes
// the length 5, since a string built from the literal alone would stop before the zero byte, which
// the message shows as \x00.
INSTANTIATE_TEST_SUITE_P(
    Table, LineTable,
    ::testing::Values(
        LineCase{"Spaces",
                 {{"controls.turn_left", "KeyZ ,ShiftLeft,  PadL3"}},
                 "",
                 GameKey::TurnLeft,
                 {"KeyZ", "ShiftLeft", "PadL3"}},
        LineCase{"None", {{"controls.turn_left", "none"}}, "", GameKey::TurnLeft, {}},
        // The right Shift moved to turn left is taken away from turn right, which no line named.
        LineCase{"TakenFromADefault",
                 {{"controls.turn_left", "ShiftRight"}},
                 "",
                 GameKey::TurnRight,
                 {"PadRB", "PadRight", "PadStickRight"}},
        LineCase{"AControlAnEarlierLineGave",
                 {{"controls.turn_right", "KeyZ"}, {"controls.turn_left", "ShiftLeft, KeyZ"}},
                 "KeyZ gives turn_right already",
                 GameKey::TurnLeft,
                 kOwnTurnLeft},
        LineCase{"NoSuchGameKey",
                 {{"controls.jump", "KeyZ"}},
                 "no game key \"jump\"",
                 GameKey::TurnLeft,
                 kOwnTurnLeft},
        LineCase{"NoSuchControl",
                 {{"controls.turn_left", "KeyZ, Shift"}},
                 "\"Shift\" is no key or pad control",
                 GameKey::TurnLeft,
                 kOwnTurnLeft},
        LineCase{"Empty",
                 {{"controls.turn_left", ""}},
                 "\"\" is no key or pad control",
                 GameKey::TurnLeft,
                 kOwnTurnLeft},
        LineCase{"ACommaTooMany",
                 {{"controls.turn_left", "KeyZ,"}},
                 "\"\" is no key or pad control",
                 GameKey::TurnLeft,
                 kOwnTurnLeft},
        LineCase{"AControlTwice",
                 {{"controls.turn_left", "KeyZ, KeyZ"}},
                 "KeyZ is named twice",
                 GameKey::TurnLeft,
                 kOwnTurnLeft},
        LineCase{"AGameKeyTwice",
                 {{"controls.turn_left", "KeyZ"}, {"controls.turn_left", "KeyX"}},
                 "controls.turn_left is named twice",
                 GameKey::TurnLeft,
                 {"KeyZ"}},
        LineCase{"TooMany",
                 {{"controls.turn_left", "KeyZ, KeyX, KeyC, KeyV, KeyB, KeyN, KeyK"}},
                 "more than 6 controls",
                 GameKey::TurnLeft,
                 kOwnTurnLeft},
        LineCase{"BackAlone",
                 {{"controls.turn_left", "PadBack"}},
                 "PadBack cannot be bound",
                 GameKey::TurnLeft,
                 kOwnTurnLeft},
        LineCase{"BackThenStartElsewhere",
                 {{"controls.quit", "PadBackStart"}},
                 "PadBackStart cannot be bound",
                 GameKey::EndGame,
                 {"End", "PadBackStart"}},
        LineCase{"BackThenStartInItsOwnPlace",
                 {{"controls.end_game", "KeyU, PadBackStart"}},
                 "",
                 GameKey::EndGame,
                 {"KeyU", "PadBackStart"}},
        LineCase{"CaseCounts",
                 {{"controls.turn_left", "keyz"}},
                 "\"keyz\" is no key or pad control",
                 GameKey::TurnLeft,
                 kOwnTurnLeft},
        LineCase{"AControlCharacter",
                 {{"controls.turn_left", std::string("KeyZ\0", 5)}},
                 "\"KeyZ\\x00\" is no key or pad control",
                 GameKey::TurnLeft,
                 kOwnTurnLeft}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });
