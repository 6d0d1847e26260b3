// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page's game pads: the Gamepad API's pads of the standard layout. A pad sends no events of
// its own, so the page reads them in the program's waits: every 8 ms while a pad is in use (it
// holds something, or pressed or let go of something within the last second), every VGA frame
// while the pads rest, once a second while it knows of none. What each control means is the C++ side's table (machine/controls/padmap.h): the
// page reports the buttons pressed and how far the stick and the triggers are pushed.

mergeInto(LibraryManager.library, {
  $ZarvokPads__deps: ['$ZarvokPage'],
  $ZarvokPads: {
    known: false,      // a pad is plugged in: the waits read it
    able: false,       // the page may ask for pads
    inUse: 8,          // ms between two reads while a pad is in use
    atRest: 14,        // and while they rest: a frame
    probe: 1000,       // and while no pad is known: a look now and then
    lastPoll: 0,
    lastNews: -1e9,    // when a pad last pressed or let go of something
    states: null,      // pad index -> {buttons, analog} as last reported (a Map)
    rest: 20 | 20 << 6 | 20 << 12 | 20 << 18, // the analog report of a pad at rest

    // Browsers tell a document of a pad once, when one of its buttons is first pressed where the
    // document may see it: a pad announced before the program started (a button pressed while
    // the page loaded) is only found by asking. So the page asks at the start and, while it
    // knows of no pad, once a second in the program's waits, besides listening.
    open: function() {
      ZarvokPads.states = new Map();
      if (!navigator.getGamepads) return;
      ZarvokPads.able = true;
      window.addEventListener('gamepadconnected', () => {
        ZarvokPads.known = true;
        ZarvokPads.poll();
      });
      window.addEventListener('gamepaddisconnected', () => ZarvokPads.poll());
      ZarvokPads.poll();
    },

    // How long the page may leave the pads unread.
    every: function() {
      const pads = ZarvokPads;
      let holding = false;
      pads.states.forEach((state) => {
        holding = holding || state.buttons !== 0 || state.analog !== pads.rest;
      });
      return holding || performance.now() - pads.lastNews < 1000 ? pads.inUse : pads.atRest;
    },

    due: function() {
      const pads = ZarvokPads;
      if (!pads.able) return false;
      return performance.now() - pads.lastPoll >= (pads.known ? pads.every() : pads.probe);
    },

    // The page lost the keyboard, and the C++ side let go of what the pads held: they are
    // reported afresh at the next poll.
    forget: function() {
      ZarvokPads.states.clear();
    },

    // The left stick's x and y and the triggers, in twentieths of their travel (+ 20), six bits
    // each: steps that a resting stick's noise does not cross, so it does not wake the program.
    analog: function(pad) {
      const value = (i) => (pad.buttons[i] ? pad.buttons[i].value : 0);
      const twentieths = (v) =>
        (Number.isFinite(v) ? Math.round(Math.max(-1, Math.min(1, v)) * 20) : 0);
      let packed = 0;
      [pad.axes[0], pad.axes[1], value(6), value(7)].forEach((v, i) => {
        packed |= (twentieths(v) + 20) << (6 * i);
      });
      return packed;
    },

    poll: function() {
      ZarvokPads.lastPoll = performance.now();
      if (ZarvokPage.ended) return;
      let pads = [];
      try {
        pads = navigator.getGamepads() || [];
      } catch (e) {
        return; // a page the browser will not let see pads
      }
      const seen = new Set();
      for (const pad of pads) {
        if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
        if (!(pad.index >= 0 && pad.index < 16)) continue;
        seen.add(pad.index);
        let buttons = 0;
        for (let i = 0; i < Math.min(pad.buttons.length, 17); ++i)
          if (pad.buttons[i] && pad.buttons[i].pressed) buttons |= 1 << i;
        const analog = ZarvokPads.analog(pad);
        const last = ZarvokPads.states.get(pad.index) || {buttons: 0, analog: ZarvokPads.rest};
        // The whole pad in one event, so that controls pressed together arrive together.
        if (buttons !== last.buttons || analog !== last.analog) {
          ZarvokPage.push(8, pad.index, buttons, analog);
          ZarvokPads.lastNews = ZarvokPads.lastPoll;
        }
        ZarvokPads.states.set(pad.index, {buttons: buttons, analog: analog});
        if (buttons) ZarvokPage.padPressed();
      }
      for (const index of Array.from(ZarvokPads.states.keys())) {
        if (seen.has(index)) continue;
        ZarvokPads.states.delete(index);
        ZarvokPage.push(9, index);
      }
      ZarvokPads.known = seen.size > 0;
    },
  },
});
