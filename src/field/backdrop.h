#pragma once

// Draws the play screen's backdrop: the main band and the two dials.
void Setup(float* cn, float* sn);
