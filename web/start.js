// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page before the program: where the program's text goes, what the page says when it cannot
// start, the place of the buttons, the footer and the Best runs panel, and the service worker. Load
// this first, before recording.js, best.js and zarvok.js.
'use strict';

// What the game prints goes to the text screen, as on the console it was written for.
var Module = {
  print: function (line) {
    document.getElementById('text').textContent += line + '\n';
  },
  // As on a console: a recording it cannot play is said there, before any picture.
  printErr: function (line) {
    console.error(line);
    document.getElementById('text').textContent += line + '\n';
  },
  onAbort: cannotStart,
};

function cannotStart(what) {
  const note = document.getElementById('ended');
  note.textContent = 'Zarvok could not start: ' + what;
  note.hidden = false;
  document.getElementById('overlay').hidden = true;
}

// Browsers load no wasm into a page opened from disk.
if (location.protocol === 'file:') cannotStart('the page needs a web server (see docs/browser.md).');

// The buttons and the footer go beside the picture where the window leaves them room at its
// sides (a wide window), else in a row below it; the Best runs panel, while it is open (best.js),
// takes its place first, at the right of a landscape window, else below the picture (zarvok.css).
function arrangePage() {
  const side = 150, panel = 380; // zarvok.css's --side and --panel
  const body = document.body;
  const open = body.classList.contains('best-open');
  const panelSide = open && innerWidth > innerHeight;
  body.classList.toggle('best-side', panelSide);
  body.classList.toggle('beside', (innerWidth - (panelSide ? panel : 0) - innerHeight * 4 / 3) / 2 >= side);
}
addEventListener('resize', arrangePage);
arrangePage();

// After one visit the game starts without a network: the service worker keeps the page's files.
// It is asked for once the page has loaded, so that its copies do not slow the first start. A new
// build is a new worker, which the browser finds when the page is visited again: it takes over at
// once, and a page that an older build's worker served reloads into the new build, unless the
// player has begun. (The page compares the worker that served it with the one in place, which
// may have taken over before this script ran.)
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  const servedBy = navigator.serviceWorker.controller;
  let reloading = false;
  const intoNewBuild = function () {
    const begun = typeof ZarvokPage !== 'undefined' && ZarvokPage.played;
    if (!servedBy || begun || reloading) return;
    reloading = true;
    location.reload();
  };
  const follow = function (worker) {
    if (!worker) return;
    worker.addEventListener('statechange', function () {
      if (worker.state === 'activated') intoNewBuild();
    });
  };
  addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      if (registration.active && registration.active !== servedBy) intoNewBuild();
      follow(registration.installing);
      follow(registration.waiting);
      registration.addEventListener('updatefound', function () {
        follow(registration.installing);
      });
    }).catch(function (e) {
      console.warn('Zarvok will not play offline:', e);
    });
  });
}
