// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The picture's look in the page: sharp pixels (the 320x200 canvas, which the browser enlarges)
// or the VGA monitor's, which the machine makes at the canvas's size on the screen in the
// screen's own pixels (web/vga_canvas.cpp) and the canvas shows one to one. The "VGA look" button
// switches it; the page's storage keeps it for the next visit.

mergeInto(LibraryManager.library, {
  $ZarvokLook__deps: ['$ZarvokPage'],
  $ZarvokLook: {
    stored: 'zarvok-look',
    vga: false,
    width: 0,
    height: 0,  // the canvas's size on the screen, in the screen's pixels
    toldWidth: 0,
    toldHeight: 0, // what the machine was told the last time it asked (0, 0: sharp)

    open: function() {
      const button = ZarvokPage.element('look');
      ZarvokLook.vga = ZarvokLook.kept();
      ZarvokLook.show();
      // The button never keeps the focus, so every key stays the game's.
      button.addEventListener('click', (e) => {
        e.currentTarget.blur();
        ZarvokLook.vga = !ZarvokLook.vga;
        ZarvokLook.keep();
        ZarvokLook.show();
        ZarvokLook.changed();
      });
      new ResizeObserver(ZarvokLook.measure).observe(ZarvokPage.element('screen'));
      addEventListener('resize', ZarvokLook.measure); // a zoom changes the screen's pixels alone
      ZarvokLook.measure();
    },

    // A browser that keeps nothing for the page (its storage turned off) switches the look for
    // the visit alone.
    kept: function() {
      try {
        return localStorage.getItem(ZarvokLook.stored) === 'vga';
      } catch (e) {
        return false;
      }
    },
    keep: function() {
      try {
        localStorage.setItem(ZarvokLook.stored, ZarvokLook.vga ? 'vga' : 'sharp');
      } catch (e) {
        // for this visit only
      }
    },

    show: function() {
      document.body.classList.toggle('vga', ZarvokLook.vga);
      ZarvokPage.element('look').setAttribute('aria-pressed', ZarvokLook.vga ? 'true' : 'false');
    },

    measure: function() {
      const box = ZarvokPage.element('screen').getBoundingClientRect();
      ZarvokLook.width = Math.round(box.width * devicePixelRatio);
      ZarvokLook.height = Math.round(box.height * devicePixelRatio);
      ZarvokLook.changed();
    },

    // What the machine is to be told: the canvas's size in the VGA look, 0 when sharp.
    shownWidth: function() {
      return ZarvokLook.vga && ZarvokLook.height > 0 ? ZarvokLook.width : 0;
    },
    shownHeight: function() {
      return ZarvokLook.vga && ZarvokLook.width > 0 ? ZarvokLook.height : 0;
    },
    untold: function() {
      return ZarvokLook.shownWidth() !== ZarvokLook.toldWidth ||
             ZarvokLook.shownHeight() !== ZarvokLook.toldHeight;
    },

    // The machine draws the picture anew once it hears of it: its wait ends.
    changed: function() {
      if (ZarvokLook.untold() && ZarvokPage.wake) ZarvokPage.wake();
    },
  },

  zarvok_page_look__deps: ['$ZarvokLook'],
  zarvok_page_look: function(size, changed) {
    HEAP32[changed >> 2] = ZarvokLook.untold() ? 1 : 0;
    ZarvokLook.toldWidth = HEAP32[size >> 2] = ZarvokLook.shownWidth();
    ZarvokLook.toldHeight = HEAP32[(size >> 2) + 1] = ZarvokLook.shownHeight();
    return ZarvokLook.toldWidth ? 1 : 0;
  },

  zarvok_page_look_changed__deps: ['$ZarvokLook'],
  zarvok_page_look_changed: function() {
    return ZarvokLook.untold() ? 1 : 0;
  },

  zarvok_page_present_rows__deps: ['$ZarvokPage'],
  zarvok_page_present_rows: function(rgba, width, height, first, count) {
    const canvas = ZarvokPage.element('canvas');
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba + first * width * 4, count * width * 4);
    ZarvokPage.context.putImageData(new ImageData(bytes, width, count), 0, first);
  },
});
