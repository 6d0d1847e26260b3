// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/pages.h"

#include <cstddef>

namespace {

constexpr int kTileColours = -1; // the glyphs in their own colours

struct Line {
    const char* text;
    int x, y;
    int colour;
};

const Line howToPlay1[] = {
    {"Z A R V O K   ", 102, 0, 9},
    {"RULES FOR GAME PLAY", 97, 10, 28},
    {"   THE OBJECT OF THIS GAME IS TO LAND AS", 23, 20, 26},
    {"MANY FALLING SEGMENTS AROUND THE FORT AS", 23, 28, 26},
    {"POSSIBLE.  IT IS IMPORTANT NOT TO LET   ", 23, 36, 26},
    {"ANY SEGMENTS LAND OUTSIDE THE MAIN GAME ", 23, 44, 26},
    {"SCREEN, AS THIS WOULD END THE GAME.     ", 23, 52, 26},
    {"LUCKILY, THERE ARE TWO MAIN WAYS TO KEEP", 23, 60, 26},
    {"THIS FROM HAPPENING.  THE FIRST WAY IS  ", 23, 68, 26},
    {"TO ROTATE THE ZARV AND ALL PREVIOUSLY  ", 23, 76, 26},
    {"LANDED SEGMENTS CLOCKWISE AND COUNTER   ", 23, 84, 26},
    {"CLOCKWISE.  THIS WILL ALLOW YOU TO PLACE", 23, 92, 26},
    {"INCOMING SEGMENTS IN MORE ADVANTAGEOUS  ", 23, 100, 26},
    {"SPOTS.  THE SECOND WAY, IS TO COMPLETELY", 23, 108, 26},
    {"FILL A RING AROUND YOUR ZARV.  WHEN THIS", 23, 116, 26},
    {"HAPPENS, THE RING DISAPEARS AND ALL THE ", 23, 124, 26},
    {"LANDED SEGMENTS BEING SUPPORTED BY IT   ", 23, 132, 26},
    {"FALL INWARD.  THIS DOES TWO THINGS. IT  ", 23, 140, 26},
    {"GREATLY IMPROVES YOUR SCORE AS WELL AS  ", 23, 148, 26},
    {"OFFERS YOU MORE BREATHING ROOM.         ", 23, 156, 26},
    {"                                        ", 23, 164, kTileColours},
    {"                                        ", 23, 172, kTileColours},
    {"     - PRESS ANY KEY TO CONTINUE -      ", 23, 180, 28},
};
const Line howToPlay2[] = {
    {"Z A R V O K   ", 102, 0, 9},
    {"RULES FOR GAME PLAY", 97, 10, 28},
    {"KEYBOARD COMMANDS:                      ", 23, 20, 26},
    {"  LEFT AND RIGHT SHIFT KEYS ROTATE THE  ", 23, 40, 26},
    {"   FORT COUNTER-CLOCKWISE AND CLOCKWISE.", 23, 48, 26},
    {"  THE CTL KEY DOUBLES THIS WHEN HELD    ", 23, 56, 26},
    {"   DOWN.                                ", 23, 64, 26},
    {"  CTL-END ABORTS THE GAME.              ", 23, 72, 26},
    {"  ESC BRINGS UP IN-GAME OPTIONS FOR     ", 23, 80, 26},
    {"   MOUSE SENSITIVITY AND SOUND.         ", 23, 88, 26},
    {"                                        ", 23, 96, 26},
    {"MOUSE :                                 ", 23, 104, 26},
    {"  SLIDING MOUSE LEFT AND RIGHT ROTATES  ", 23, 114, 26},
    {"    THE FORT COUNTER-CLOCKWISE AND      ", 23, 122, 26},
    {"    CLOCKWISE.                          ", 23, 130, 26},
    {"  PRESSING THE LEFT BUTTON WILL DOUBLE  ", 23, 138, 26},
    {"    THE RATE OF ROTATION.               ", 23, 146, 26},
    {"     - PRESS ANY KEY TO CONTINUE -      ", 23, 180, 28},
};
const Line readThis1[] = {
    {"Z A R V O K", 102, 0, 9},
    {"A WORD FROM THE ZARVOK CREW ", 65, 10, 2},
    {"THANK YOU FOR PLAYING ZARVOK.  THIS COPY", 23, 18, 26},
    {"IS FREE: PLAY IT, SHARE IT, BUILD ON IT.", 23, 26, 26},
    {"                                        ", 23, 34, kTileColours},
    {"COMING NEXT: ZARVOK II, THE SIEGE YEARS.", 23, 42, 2},
    {"  - SPLIT SEGMENTS THAT BREAK IN TWO    ", 23, 50, 3},
    {"  - HEAVY SEGMENTS THAT CRACK A RING    ", 23, 58, 3},
    {"  - GHOST SEGMENTS THAT PASS THE WALL   ", 23, 66, 3},
    {"  - GOLDEN SEGMENTS WORTH TRIPLE POINTS ", 23, 74, 3},
    {"                                        ", 23, 82, kTileColours},
    {"IT WILL COST YOU NOTHING BUT A FEW HOURS", 23, 90, 26},
    {"OF SLEEP.  WHEN IT IS READY, EVERY COPY ", 23, 98, 26},
    {"OF ZARVOK BUILT FROM OUR SOURCES WILL BE", 23, 106, 26},
    {"ABLE TO BECOME THE NEW ONE, WITH ITS OWN", 23, 114, 26},
    {"TILES, PICTURES AND SOUNDS INCLUDED.    ", 23, 122, 26},
    {"                                        ", 23, 130, 26},
    {"SEND YOUR IDEAS AND YOUR HIGH SCORES TO:", 23, 138, 26},
    {"      THE ZARVOK PORT TEAM              ", 23, 146, 6},
    {"      THE WORKSHOP BEHIND THE FORT      ", 23, 154, 6},
    {"      WHEREVER THIS COPY WAS BUILT      ", 23, 162, 6},
    {"THE NEXT EDITION SPREADS AS THIS ONE:   ", 23, 170, 26},
    {"FROM ONE PLAYER'S HANDS TO THE NEXT.    ", 23, 178, 26},
    {"     - PRESS ANY KEY TO CONTINUE -      ", 23, 190, 28},
};
const Line readThis2[] = {
    {"Z A R V O K", 102, 0, 9},
    {"ADDITIONAL INFORMATION", 86, 10, 3},
    {"ZARVOK RUNS ON TODAY'S MACHINES WITH THE", 23, 18, 26},
    {"SAME RULES, PICTURES AND SOUNDS AS EVER.", 23, 26, 26},
    {"                                        ", 23, 34, kTileColours},
    {"THE KEYBOARD, THE MOUSE AND A GAME PAD  ", 23, 42, 26},
    {"PLAY IT WHEREVER THE MACHINE HAS THEM.  ", 23, 50, 26},
    {"                                        ", 23, 58, kTileColours},
    {"ITS WINDOW, A BROWSER OR A FRONTEND ADDS", 23, 66, 26},
    {"KEYS, NAMED IN THE PORT'S DOCUMENTATION.", 23, 74, 26},
    {"                                        ", 23, 82, kTileColours},
    {"EVERY RUN CAN BE KEPT AS A RECORDING    ", 23, 90, 26},
    {"THAT PLAYS BACK EXACTLY, MOVE FOR MOVE. ", 23, 98, 26},
    {"THE WALLS ARE ONLY AS STRONG AS THE     ", 23, 106, 26},
    {"HANDS THAT BUILT THEM.  GOOD LUCK!      ", 23, 114, 26},
    {"     - PRESS ANY KEY TO CONTINUE -      ", 23, 190, 28},
};

template <std::size_t N> void writePage(Painter& p, const Line (&page)[N]) {
    for (const Line& line : page) {
        if (line.colour == kTileColours)
            p.Write(line.x, line.y, line.text);
        else
            p.Write(line.x, line.y, line.text, static_cast<char>(line.colour));
    }
}

// The screen before fades out, the page is written and waits; a click counts as a key.
template <std::size_t N, std::size_t M>
void showPages(Painter& p, Keyboard& k, const Line (&first)[N], const Line (&second)[M]) {
    p.FadeOut();
    writePage(p, first);
    k.WaitKey();
    p.FadeOut();
    writePage(p, second);
    k.WaitKey();
    p.FadeOut();
}

} // namespace

void HowToPlay(Painter& p, Keyboard& k) {
    showPages(p, k, howToPlay1, howToPlay2);
}

void ReadThis(Painter& p, Keyboard& k) {
    showPages(p, k, readThis1, readThis2);
}
