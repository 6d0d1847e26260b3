// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The player's best runs in the page. The program hands the page its run each time a game of it
// is over (page.js), and the page keeps it, whole, in IndexedDB, unless the player has turned
// keeping off. The Best runs panel shows the ten best games of each difficulty, and a game that
// enters a table is said beside the picture once it is over. Every entry comes from its run's
// replay: the runs worker (zarvok-runs.js, a program of its own with a machine of its own, as the
// page's plays the live game; src/machine/web/runs/) keeps the runs, replays those its cache does
// not know, and works out the table and the runs it no longer keeps, by the rules of the runs
// folder. It runs only after a game and while the panel is open, and goes once it is idle. Where
// the page is served by a zarvok-board, whose script defines window.zarvokBoard, the entries and
// the note have a Submit button. Load this after recording.js, whose bar it joins.
(function () {
  'use strict';
  const keepingKey = 'zarvok-keep-runs'; // 'off' while no run is kept
  const persistKey = 'zarvok-runs-persist-asked';
  const boardNameKey = 'zarvok-board-name';
  const idleMs = 20000; // the worker goes after this long without an ask
  const noteMs = 30000; // how long a new best is said

  function stored(key) {
    try {
      return localStorage.getItem(key);
    } catch (e) {
      return null; // a page without storage keeps its defaults
    }
  }
  function store(key, value) {
    try {
      if (value === null) localStorage.removeItem(key);
      else localStorage.setItem(key, value);
    } catch (e) {
      // kept for this page only
    }
  }
  const keeping = () => stored(keepingKey) !== 'off';

  // ---- The runs worker: one ask at a time, each answered in turn ----
  let worker = null;
  let nextId = 1;
  let idle = 0;
  const waiting = new Map(); // id -> {done, fail}

  // The worker goes: idle, or broken (then what was asked of it fails).
  function letGo(why) {
    for (const { fail } of waiting.values()) fail(new Error(why));
    waiting.clear();
    if (worker) worker.terminate();
    worker = null;
  }

  function ask(what, fields) {
    clearTimeout(idle);
    if (!worker) {
      worker = new Worker('zarvok-runs.js');
      worker.onmessage = (e) => {
        const { id, value, error } = e.data;
        const asked = waiting.get(id);
        waiting.delete(id);
        if (asked) error === undefined ? asked.done(value) : asked.fail(new Error(error));
        if (!waiting.size) idle = setTimeout(() => letGo('idle'), idleMs);
      };
      worker.onerror = (e) => {
        e.preventDefault();
        letGo(e.message || 'the runs worker could not start');
      };
    }
    const id = nextId++;
    return new Promise((done, fail) => {
      waiting.set(id, { done, fail });
      worker.postMessage(Object.assign({ id, ask: what }, fields));
    });
  }

  const trouble = (error) => console.error('Zarvok could not keep or read its runs:', error.message);

  // ---- The run being played ----
  const run = { name: null, began: 0 };
  let kept = Promise.resolve(); // the run's last keep: the next one waits for its name

  // Once, with the first run kept: the browser is asked not to clear the runs when it runs short
  // of room. What it answers changes nothing here.
  function askToPersist() {
    if (stored(persistKey) || !navigator.storage || !navigator.storage.persist) return;
    store(persistKey, 'yes');
    navigator.storage.persist().catch(() => {});
  }

  // A game of the run is over: `bytes` are the run so far (a whole recording), `game` the game's
  // place among its games, `at` the run's clock in ms.
  function gameOver(bytes, game, at) {
    if (!keeping()) return;
    if (!run.began) run.began = Date.now() - at;
    askToPersist();
    kept = kept.then(() => ask('keep', { name: run.name, began: run.began, bytes }))
      .then((name) => {
        run.name = name;
        return look();
      })
      .then((found) => {
        for (const table of found.best) {
          const place = table.entries.findIndex((e) => e.run === run.name && e.game_of_run === game);
          if (place >= 0) sayNewBest(table.difficulty, table.entries[place], place + 1);
        }
      })
      .catch(trouble);
  }

  // What the runs prove now; the panel shows it if it is open.
  let latest = null;
  function look() {
    return ask('look').then((found) => {
      for (const warning of found.warnings) console.warn('Zarvok:', warning);
      latest = found;
      if (panel && !panel.hidden) show(found);
      return found;
    });
  }

  // ---- What an entry offers ----
  function runBytes(name) {
    return ask('bytes', { name }).then((bytes) => {
      if (!bytes) throw new Error(`the run ${name} is no longer kept`);
      return bytes;
    });
  }

  function watch(name) {
    runBytes(name).then((bytes) => ZarvokRecordings.play(bytes), (e) => say(e.message));
  }

  function save(name) {
    runBytes(name).then((bytes) => ZarvokRecordings.download(bytes, name), (e) => say(e.message));
  }

  // The board's Submit, where the page's host is a zarvok-board (its script's window.zarvokBoard
  // says so); else there is no such button. The board is asked once; `boarded` is its answer.
  let boardAsked = null;
  let boarded = false;
  function boardAvailable() {
    const board = window.zarvokBoard;
    if (!board || typeof board.available !== 'function') return Promise.resolve(false);
    if (!boardAsked) {
      boardAsked = Promise.resolve().then(() => board.available())
        .then((yes) => yes === true, () => false)
        .then((yes) => (boarded = yes));
    }
    return boardAsked;
  }

  function submit(name) {
    const player = (stored(boardNameKey) || '').trim();
    if (!player) {
      open();
      say('Write your name for the board first, then Submit again.');
      const field = panel.querySelector('#board-name');
      if (field) field.focus();
      return;
    }
    say('Sending the run to the board…');
    runBytes(name).then((bytes) => window.zarvokBoard.submit(bytes, player))
      .then((answer) => say(String(answer && answer.message || (answer && answer.ok ? 'Sent.' : 'Not sent.')),
                            answer && answer.ok && answer.url),
            (e) => say(`Not sent: ${e.message}`));
  }

  // ---- Beside the picture: the button, the new best, the panel ----
  const bar = document.getElementById('recordings');
  const toggle = button('Best runs', () => (panel.hidden ? open() : close()));
  toggle.id = 'best-runs';
  toggle.className = '';
  toggle.setAttribute('aria-expanded', 'false');
  bar.appendChild(toggle);
  const note = document.createElement('span');
  note.id = 'best-note';
  note.hidden = true;
  bar.appendChild(note);
  let noteTimer = 0;

  // A button that never keeps the focus, so that every key stays the game's.
  function button(text, act) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.className = text.toLowerCase().replace(/ /g, '-');
    b.addEventListener('click', (e) => {
      e.currentTarget.blur();
      act();
    });
    return b;
  }

  const ordinal = (n) => n + (n === 1 ? 'st' : n === 2 ? 'nd' : n === 3 ? 'rd' : 'th');

  function sayNewBest(difficulty, entry, place) {
    note.textContent = `New best on ${difficulty}: ${entry.game.score}, ${ordinal(place)}`;
    note.hidden = false;
    boardAvailable().then((yes) => {
      if (yes && note.textContent.startsWith(`New best on ${difficulty}`))
        note.appendChild(button('Submit', () => submit(entry.run)));
    });
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => { note.hidden = true; }, noteMs);
  }

  const panel = document.createElement('section');
  panel.id = 'best';
  panel.hidden = true;
  panel.setAttribute('aria-label', 'Best runs');
  document.body.appendChild(panel);

  function open() {
    if (!panel.hidden) return;
    panel.hidden = false;
    toggle.setAttribute('aria-expanded', 'true');
    document.body.classList.add('best-open');
    arrangePage();
    show(latest);
    look().catch((e) => {
      trouble(e);
      say('The runs cannot be read here.');
    });
  }

  function close() {
    panel.hidden = true;
    toggle.setAttribute('aria-expanded', 'false');
    document.body.classList.remove('best-open');
    arrangePage();
  }

  function say(text, url) {
    const line = panel.querySelector('.said');
    if (!line) return;
    line.textContent = text;
    if (url) {
      const link = document.createElement('a');
      link.href = url;
      link.textContent = ' See it on the board.';
      line.appendChild(link);
    }
  }

  const two = (n) => String(n).padStart(2, '0');
  function dateText(seconds) {
    const d = new Date(seconds * 1000);
    return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ` +
           `${two(d.getHours())}:${two(d.getMinutes())}`;
  }
  const lengthText = (ms) => `${Math.floor(ms / 60000)}:${two(Math.floor(ms / 1000) % 60)}`;

  function element(tag, text, className) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    if (className) e.className = className;
    return e;
  }

  // The panel as `found` has it (null: not worked out yet). Its head and what it last said stay
  // as they are when the table comes again.
  const working = 'Working out the table…';
  function show(found) {
    if (!panel.firstChild) {
      const head = element('div', undefined, 'head');
      head.appendChild(element('strong', 'Best runs'));
      const switchLabel = element('label');
      const keep = element('input');
      keep.type = 'checkbox';
      keep.id = 'keep-runs';
      keep.addEventListener('change', () => {
        store(keepingKey, keep.checked ? null : 'off');
        keep.blur();
        say(keep.checked ? 'Every run is kept from its first game on.'
                         : 'No new run is kept; the runs kept stay.');
      });
      switchLabel.append(keep, ' Keep every run');
      head.append(switchLabel, button('Close', close));
      panel.append(head, element('p', '', 'said'));
    }
    panel.querySelector('#keep-runs').checked = keeping();
    const said = panel.querySelector('.said');
    if (!found) {
      said.textContent = working;
      return;
    }
    if (said.textContent === working) said.textContent = '';
    fill(found, boarded);
    if (!boarded) {
      boardAvailable().then((yes) => {
        if (yes && !panel.hidden && latest) fill(latest, true);
      });
    }
  }

  function fill(found, board) {
    for (const old of panel.querySelectorAll('.difficulty')) old.remove();
    if (board && !panel.querySelector('.board')) {
      const label = element('label', 'Name on the board ', 'board');
      const field = element('input');
      field.id = 'board-name';
      field.maxLength = 40;
      field.value = stored(boardNameKey) || '';
      // What is typed here is the field's, not the game's.
      for (const type of ['keydown', 'keyup', 'keypress'])
        field.addEventListener(type, (e) => e.stopPropagation());
      field.addEventListener('change', () => store(boardNameKey, field.value.trim() || null));
      label.appendChild(field);
      panel.appendChild(label);
    }
    for (const table of found.best) {
      const part = element('div', undefined, 'difficulty');
      part.appendChild(element('h3', table.difficulty));
      if (!table.entries.length) {
        part.appendChild(element('p', 'No game yet', 'none'));
      } else {
        const t = element('table');
        const row = t.createTHead().insertRow();
        for (const name of ['', 'Date', 'Score', 'Level', 'Length', '']) row.appendChild(element('th', name));
        const body = t.createTBody();
        table.entries.forEach((e, i) => {
          const r = body.insertRow();
          r.dataset.run = e.run;
          r.dataset.game = e.game_of_run;
          for (const text of [String(i + 1), dateText(e.date), String(e.game.score),
                              String(e.game.level_reached), lengthText(e.game.length_ms)])
            r.insertCell().textContent = text;
          const acts = r.insertCell();
          acts.className = 'acts';
          acts.append(button('Watch', () => watch(e.run)), button('Save', () => save(e.run)));
          if (board) acts.appendChild(button('Submit', () => submit(e.run)));
        });
        part.appendChild(t);
      }
      panel.appendChild(part);
    }
  }

  window.ZarvokBest = {
    gameOver: gameOver,
    // What a recording proves, worked out by the runs worker: the text `zarvok --results FILE
    // --json` prints for it.
    results: (bytes) => ask('results', { bytes }),
  };
})();
