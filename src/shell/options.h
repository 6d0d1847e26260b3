#pragma once

// The in-game options line: mouse sensitivity and sound, until ESC.
void Options(char* i);
