// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A picture source: a scene of shapes and large text drawn in order onto a black 320x199
// picture of the 16 standard colours. One statement a line; '#' starts a comment line.
//
//   font FILE                          the tile sheet whose glyphs `text` draws (relative to
//                                      the scene's own directory)
//   clip X Y W H                       confines the drawing that follows to a rectangle
//   clip off                           lifts it
//   clear P                            the whole picture
//   rect P X Y W H
//   disc P CX CY R                     round shapes: radii in horizontal pixels (see canvas.h)
//   ring P CX CY R1 R2
//   arc P CX CY R1 R2 A0 A1            part of a ring, from angle A0 counter-clockwise to A1
//   wall CX CY R1 R2 START GAP PATTERN [RIM]
//                                      a ring of segments from angle START, one per pattern
//                                      character: a colour 0..9, A..F, or '.' for an empty
//                                      place; GAP pixels apart; RIM: a colour 0..15 for
//                                      their outer edges
//   bricks FACE EDGE MORTAR X Y W H BW BH
//                                      a brick wall over a rectangle: bricks BW x BH with
//                                      their mortar, courses shifted by half a brick, each
//                                      brick's top and left edge in EDGE
//   line P X1 Y1 X2 Y2
//   poly P X1 Y1 X2 Y2 X3 Y3 ...       a filled polygon
//   stars P SEED COUNT X Y W H         COUNT dots scattered over a rectangle, placed by SEED
//   text P X Y SX SY [smooth] "TEXT"   glyphs of the font, each glyph pixel SX x SY pixels,
//                                      one glyph every 6 x SX pixels; smooth: with rounded
//                                      diagonals (SX and SY even)
//   sprite X Y SX SY                   rows of pixels follow, one colour 0..9, A..F or '.'
//   ...                                (left as it is) per character, up to a line "end"
//
// P is a colour 0..15, or two colours "C/D" laid as a checkerboard.
#include <string>
#include <vector>

// Draws a scene source into a screen image; a malformed one is a SourceError naming the line.
std::vector<unsigned char> renderScene(const std::string& path);
