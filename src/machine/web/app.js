// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page as an app on a phone: a fullscreen button, and the screen kept awake from the
// player's first tap or click until the program ends, so that it does not dim mid-game.

mergeInto(LibraryManager.library, {
  $ZarvokApp__deps: ['$ZarvokPage'],
  $ZarvokApp: {
    wanted: false, // the screen is to stay awake
    lock: null,
    asking: false,

    open: function() {
      const full = document.documentElement.requestFullscreen ? document.fullscreenEnabled : false;
      for (const button of document.querySelectorAll('button.fullscreen')) {
        // Where a page cannot go fullscreen (an iPhone), it has no such button.
        button.hidden = !full;
        ZarvokPage.onActivate(button, ZarvokApp.toggleFullscreen);
      }
      document.addEventListener('fullscreenchange', () => {
        for (const button of document.querySelectorAll('button.fullscreen'))
          button.setAttribute('aria-pressed', document.fullscreenElement ? 'true' : 'false');
      });
      // The browser lets the lock go while the page is hidden; it is taken again on its return.
      document.addEventListener('visibilitychange', ZarvokApp.askForLock);
    },

    toggleFullscreen: function() {
      ZarvokPage.gesture();
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
        return;
      }
      document.documentElement.requestFullscreen({navigationUI: 'hide'}).then(() => {
        // A phone turns to landscape where it can.
        if (screen.orientation && screen.orientation.lock)
          screen.orientation.lock('landscape').catch(() => {});
      }).catch(() => {});
    },

    keepAwake: function() {
      ZarvokApp.wanted = true;
      ZarvokApp.askForLock();
    },

    askForLock: function() {
      const app = ZarvokApp;
      if (!app.wanted || app.lock || app.asking || ZarvokPage.ended || !navigator.wakeLock) return;
      if (document.visibilityState !== 'visible') return;
      app.asking = true;
      navigator.wakeLock.request('screen').then((lock) => {
        app.asking = false;
        if (ZarvokPage.ended) {
          lock.release();
          return;
        }
        app.lock = lock;
        lock.addEventListener('release', () => {
          if (app.lock === lock) app.lock = null;
        });
      }).catch(() => {
        app.asking = false; // a page that may not keep the screen awake dims as it would
      });
    },

    // The program ended: the screen may dim again.
    end: function() {
      ZarvokApp.wanted = false;
      if (ZarvokApp.lock) ZarvokApp.lock.release();
      ZarvokApp.lock = null;
    },
  },
});
