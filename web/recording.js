// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Recordings in the page. Every run is recorded by the program; "Save recording" downloads it at
// any time (a copy that ends where the run is) and after the program has ended. A recording
// chosen with "Play a recording" or dropped on the page is played back: the program runs once
// per page, so the page keeps it in sessionStorage and loads itself again, and the program then
// finds it as a file. Load this after start.js's Module and before zarvok.js.
(function () {
  'use strict';
  const stored = 'zarvok-recording-to-play';
  const pending = sessionStorage.getItem(stored);
  const playing = pending !== null;
  if (playing) {
    sessionStorage.removeItem(stored);
    const bytes = Uint8Array.from(atob(pending), (c) => c.charCodeAt(0));
    Module.arguments = ['--play', '/playback.zrec'];
    Module.preRun = (Module.preRun || []).concat([() => FS.writeFile('/playback.zrec', bytes)]);
  }

  function stamp() {
    const d = new Date(), two = (n) => String(n).padStart(2, '0');
    return d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
           two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
  }

  // Downloads `bytes` as a file named `name`.
  function download(bytes, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function save() {
    if (typeof _zarvok_recording_copy !== 'function') return; // not started yet
    const pointer = _zarvok_recording_copy();
    if (!pointer) return;
    download(HEAPU8.slice(pointer, pointer + _zarvok_recording_size()), 'zarvok-' + stamp() + '.zrec');
  }

  // Plays the recording `bytes` (a Uint8Array) in the page, which loads itself again for it.
  function playBytes(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    try {
      sessionStorage.setItem(stored, btoa(text));
    } catch (e) {
      alert('This recording is too large for the page to keep.');
      return;
    }
    location.reload();
  }

  function play(file) {
    if (file) file.arrayBuffer().then((buffer) => playBytes(new Uint8Array(buffer)));
  }

  // For the page's other scripts (best.js): whether a recording is playing, playing one, saving
  // one.
  window.ZarvokRecordings = {playing: playing, play: playBytes, download: download};

  // A small bar in the corner; its buttons never keep the focus, so every key stays the game's.
  const bar = document.createElement('div');
  bar.id = 'recordings';
  bar.innerHTML =
      '<button type="button" id="save-recording">Save recording</button>' +
      '<button type="button" id="play-recording">Play a recording</button>' +
      '<input type="file" id="recording-file" accept=".zrec" hidden>' +
      (playing ? '<span>Playing a recording: Esc ends it</span>' : '');
  document.body.appendChild(bar);
  const chooser = bar.querySelector('#recording-file');
  bar.querySelector('#save-recording').hidden = playing;
  bar.querySelector('#save-recording').addEventListener('click', (e) => {
    e.currentTarget.blur();
    save();
  });
  bar.querySelector('#play-recording').addEventListener('click', (e) => {
    e.currentTarget.blur();
    chooser.click();
  });
  chooser.addEventListener('change', () => play(chooser.files[0]));
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    play(e.dataTransfer.files[0]);
  });
})();
