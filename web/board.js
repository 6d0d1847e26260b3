// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page and the board that serves it (zarvok-board, docs/board.md). On any other host this
// changes nothing: the page opens as it always does, and window.zarvokBoard says there is no
// board here.
//
// Watch: the page opened as /?run=ID plays run ID of the board, as "Play a recording" plays a
// file: its recording is fetched from the page's own origin (the path is made here from the
// number alone, and a redirect is refused), given to the program as the file it plays, and the
// program starts once it is there.
//
// Submit: window.zarvokBoard.available() resolves whether the page's origin is a board (its
// host.json says so: the web build's own says no, and a board answers it itself), and
// submit(bytes, name) uploads a run under the player's name. The first upload under a name
// claims it and the board gives its secret once: the page keeps it in localStorage, under the
// name, and sends it with the name's later uploads.
//
// Load this after recording.js and before zarvok.js.
(function () {
  'use strict';
  const secretsKey = 'zarvok-board-secrets';

  // The board's words, as a sentence.
  function sentence(words) {
    const text = String(words).trim();
    return text.charAt(0).toUpperCase() + text.slice(1) + (/[.!?]$/.test(text) ? '' : '.');
  }

  function recordingOf(run) {
    if (!/^[1-9][0-9]{0,15}$/.test(run)) return Promise.reject(new Error(`there is no run ${run}`));
    return fetch(`/api/runs/${run}/recording`, { redirect: 'error', credentials: 'same-origin' })
      .catch(() => { throw new Error('the board cannot be reached'); })
      .then((response) => {
        if (response.status === 404) throw new Error(`the board has no run ${run}`);
        if (!response.ok) throw new Error(`the board answered ${response.status}`);
        return response.arrayBuffer();
      })
      .then((buffer) => new Uint8Array(buffer));
  }

  const watched = new URLSearchParams(location.search).get('run');
  if (watched !== null && !Module.arguments) { // (a recording chosen in the page goes first)
    const file = '/watched.zrec';
    Module.arguments = ['--play', file];
    Module.preRun = [].concat(Module.preRun || [], [() => {
      addRunDependency('zarvok-board-run');
      recordingOf(watched).then((bytes) => {
        FS.writeFile(file, bytes);
        removeRunDependency('zarvok-board-run');
      }, (problem) => cannotStart(`${problem.message}.`));
    }]);
    const bar = document.getElementById('recordings');
    if (bar) {
      bar.querySelector('#save-recording').hidden = true;
      const note = document.createElement('span');
      note.textContent = `Watching run ${watched} of the board: Esc ends it`;
      bar.appendChild(note);
    }
  }

  function secrets() {
    try {
      const kept = JSON.parse(localStorage.getItem(secretsKey) || '{}');
      return kept && typeof kept === 'object' ? kept : {};
    } catch (e) {
      return {}; // no storage here (a private window may have none)
    }
  }

  // A name is the same name whatever its case, as the board tells names apart.
  const keyOf = (name) => String(name).toLowerCase();

  function keep(name, secret) {
    const all = secrets();
    all[keyOf(name)] = secret;
    try {
      localStorage.setItem(secretsKey, JSON.stringify(all));
      return true;
    } catch (e) {
      return false;
    }
  }

  let isBoard = null; // a promise, once it has said yes

  window.zarvokBoard = {
    available() {
      if (isBoard) return isBoard;
      const asked = fetch('host.json', { redirect: 'error', cache: 'no-store' })
        .then((response) => (response.ok ? response.json() : null))
        .then((body) => !!body && body.board === true)
        .catch(() => false);
      asked.then((yes) => { if (yes) isBoard = asked; });
      return asked;
    },

    async submit(bytes, name) {
      const form = new FormData();
      form.append('recording', new Blob([bytes], { type: 'application/octet-stream' }), 'run.zrec');
      form.append('name', name);
      const secret = secrets()[keyOf(name)];
      if (typeof secret === 'string') form.append('secret', secret);
      let response;
      try {
        response = await fetch('/api/runs', { method: 'POST', body: form, redirect: 'error',
                                              cache: 'no-store' });
      } catch (e) {
        return { ok: false, message: 'The board cannot be reached: send the run again later.' };
      }
      const body = await response.json().catch(() => null);
      if (response.status === 201 && body && typeof body.page === 'string') {
        let message = `On the board: run ${body.id}.`;
        if (typeof body.secret === 'string' && !keep(body.player, body.secret))
          message += ` The name ${body.player} is yours, but this browser could not keep its` +
                     ' secret: its next upload will be refused.';
        return { ok: true, message, url: body.page };
      }
      let message = body && typeof body.error === 'string' ? body.error
                                                           : `the board answered ${response.status}`;
      const retry = response.headers.get('Retry-After');
      if (retry) message += ` (send it again in ${retry} s)`;
      return { ok: false, message: sentence(message) };
    },
  };
})();
