// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The hit test: which slot of a ring lies under an angle.
#include "field/p1class.h"

namespace {

struct RingSlots {
    int first, last, halfWidth;
};

// Slots and half-widths of the ring at each of the eight ring ranges; other ranges have none.
RingSlots ringAt(int r) {
    switch (r) {
    case 12:
        return {0, 7, 32};
    case 22:
        return {8, 23, 16};
    case 32:
        return {24, 45, 12};
    case 42:
        return {46, 77, 8};
    case 52:
        return {78, 109, 8};
    case 62:
        return {110, 155, 6};
    case 72:
        return {156, 201, 6};
    case 82:
        return {202, 247, 6};
    default:
        return {0, -1, 0};
    }
}

} // namespace

// Only the slots' angles count, never their values. A coverage that crosses the point between
// 511 and 0 is shifted clear of it by 64 together with the angle, so the answer is the lowest
// slot whose coverage, taken around the circle, holds the angle. 249 is no slot.
int Segments::chkhit(int a, int r) {
    const RingSlots ring = ringAt(r);
    for (int j = ring.first; j <= ring.last; ++j) {
        int hi = angle[j] + ring.halfWidth;
        int lo = angle[j] - ring.halfWidth + 1;
        int b = a;
        if (lo < 0) {
            lo += 64;
            hi += 64;
            b += 64;
            if (b > 511)
                b -= 512;
        } else if (hi > 511) {
            hi -= 64;
            lo -= 64;
            b -= 64;
            if (b < 0)
                b += 512;
        }
        if (lo <= b && b <= hi)
            return j;
    }
    return 249;
}
