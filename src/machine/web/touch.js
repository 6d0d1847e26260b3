// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page on a touch screen: on-screen buttons beside the picture, each holding its PC keys for
// as long as a finger is on it, and the picture as a touchpad for the game's mouse: a finger
// sliding on it moves the mouse, a tap is a click of the left button, and a second finger held
// down holds the left button. The page's #controls hold the buttons; data-keys names their keys
// as KeyboardEvent.code does.

mergeInto(LibraryManager.library, {
  $ZarvokTouch__deps: ['$ZarvokPage'],
  $ZarvokTouch: {
    on: false,
    finger: null,      // the finger that moves the mouse: {id, x, y, x0, y0, at, sliding, tap}
    more: null,        // more fingers on the picture (a Set): while any is down, the left
                       // button is held
    held: null,        // button -> the fingers on it (a Map)
    clickTimer: 0,
    restX: 0,
    restY: 0,          // motion not yet a whole mickey
    slop: 8,           // CSS pixels a finger moves before it slides: a tap's wobble moves nothing
    tapMs: 300,        // a touch shorter than this that did not slide is a tap
    clickMs: 110,      // a tap holds the button for two ticks, so that every loop sees it

    open: function() {
      ZarvokTouch.more = new Set();
      ZarvokTouch.held = new Map();
      for (const button of document.querySelectorAll('#controls button[data-keys]'))
        ZarvokTouch.wire(button);
      const canvas = ZarvokPage.element('canvas');
      canvas.addEventListener('pointerdown', ZarvokTouch.onDown);
      canvas.addEventListener('pointermove', ZarvokTouch.onMove);
      for (const type of ['pointerup', 'pointercancel'])
        canvas.addEventListener(type, ZarvokTouch.onUp);
      // A device with a touch screen shows the controls at once; any other the moment it is
      // touched.
      if (navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches)
        ZarvokTouch.start();
      document.addEventListener('pointerdown', (e) => {
        if (e.pointerType === 'touch') ZarvokTouch.start();
      }, true);
    },

    start: function() {
      if (ZarvokTouch.on) return;
      ZarvokTouch.on = true;
      document.body.classList.add('touch');
      ZarvokPage.element('controls').hidden = false;
      ZarvokPage.overlayText('Tap to play');
      // No scrolling, zooming, text selection, long-press menu or mouse events made up from
      // touches (which would take the mouse): touches work through pointer events alone.
      document.addEventListener('touchstart', (e) => e.preventDefault(), {passive: false});
      document.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});
      document.addEventListener('contextmenu', (e) => e.preventDefault());
    },

    // An on-screen button holds its keys while any finger (or the mouse) is on it.
    wire: function(button) {
      const fingers = new Set();
      ZarvokTouch.held.set(button, fingers);
      const keys = () => button.dataset.keys.split(' ').map((code) => ZarvokPage.codes.get(code))
                                                      .filter((key) => key);
      button.addEventListener('pointerdown', (e) => {
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        e.preventDefault();
        // A touch holds the element it began on (Chromium takes hold once pointerdown is over,
        // unless the page has taken and let go of it first): let go, so that a finger sliding
        // off the button leaves it and lets go of its keys.
        try {
          button.setPointerCapture(e.pointerId);
          button.releasePointerCapture(e.pointerId);
        } catch (error) {
          // a pointer that is gone already
        }
        ZarvokPage.gesture();
        if (!fingers.size) {
          for (const key of keys()) ZarvokPage.push(6, key);
          button.classList.add('held');
        }
        fingers.add(e.pointerId);
      });
      const up = (e) => {
        if (!fingers.delete(e.pointerId) || fingers.size) return;
        for (const key of keys().reverse()) ZarvokPage.push(7, key);
        button.classList.remove('held');
      };
      for (const type of ['pointerup', 'pointercancel', 'pointerleave'])
        button.addEventListener(type, up);
    },

    // The page lost the keyboard: the C++ side lets go of every key, the buttons forget their
    // fingers.
    forget: function() {
      ZarvokTouch.held.forEach((fingers, button) => {
        fingers.clear();
        button.classList.remove('held');
      });
    },

    setLeft: function(down) {
      const buttons = ZarvokPage.buttons;
      ZarvokPage.setButtons(down ? buttons | 1 : buttons & ~1);
    },

    onDown: function(e) {
      if (e.pointerType !== 'touch') return;
      e.preventDefault();
      ZarvokTouch.start();
      const finger = ZarvokTouch.finger;
      if (finger) {
        finger.tap = false;
        ZarvokTouch.more.add(e.pointerId);
        ZarvokTouch.setLeft(true);
        return;
      }
      ZarvokTouch.finger = {id: e.pointerId, x: e.clientX, y: e.clientY, x0: e.clientX,
                            y0: e.clientY, at: e.timeStamp, sliding: false, tap: true};
    },

    onMove: function(e) {
      const finger = ZarvokTouch.finger;
      if (e.pointerType !== 'touch' || !finger || e.pointerId !== finger.id) return;
      if (!finger.sliding) {
        if (Math.hypot(e.clientX - finger.x0, e.clientY - finger.y0) < ZarvokTouch.slop) return;
        finger.sliding = true;
        finger.tap = false;
      }
      ZarvokTouch.move(e.clientX - finger.x, e.clientY - finger.y);
      finger.x = e.clientX;
      finger.y = e.clientY;
    },

    onUp: function(e) {
      if (e.pointerType !== 'touch') return;
      const finger = ZarvokTouch.finger;
      if (finger && e.pointerId === finger.id) {
        ZarvokTouch.finger = null;
        if (finger.tap && e.type === 'pointerup' && e.timeStamp - finger.at < ZarvokTouch.tapMs) {
          ZarvokPage.gesture();
          ZarvokTouch.click();
        }
      } else if (ZarvokTouch.more.delete(e.pointerId) && !ZarvokTouch.more.size) {
        ZarvokTouch.setLeft(false);
      }
    },

    // One mickey per pixel of the 320-wide picture as it is drawn, as with the mouse.
    move: function(dx, dy) {
      const width = ZarvokPage.element('canvas').clientWidth;
      if (width <= 0) return;
      ZarvokTouch.restX += dx * 320 / width;
      ZarvokTouch.restY += dy * 320 / width;
      const x = Math.trunc(ZarvokTouch.restX), y = Math.trunc(ZarvokTouch.restY);
      ZarvokTouch.restX -= x;
      ZarvokTouch.restY -= y;
      if (x || y) ZarvokPage.push(4, x, y);
    },

    click: function() {
      ZarvokTouch.setLeft(true);
      clearTimeout(ZarvokTouch.clickTimer);
      ZarvokTouch.clickTimer = setTimeout(() => {
        if (!ZarvokTouch.more.size) ZarvokTouch.setLeft(false);
      }, ZarvokTouch.clickMs);
    },
  },
});
