// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page's runs worker (zarvok-runs.js: emscripten's script of the program of worker.cpp, this
// one put in before its own code). It keeps the page's runs in IndexedDB and works out what they
// prove with its program, a machine of its own: the page's machine plays the live game. The page
// asks (web/best.js), each ask a message {id, ask, ...}; the answer is {id, value} or {id, error},
// one ask after another:
//   keep {name, began, bytes}  the run, whole (a new one, named by `began`, ms since 1970, when
//                              `name` is null); gives its name
//   look {}                    what the runs prove: {best, warnings} (runs/look.h), once the
//                              runs the table does not keep are removed
//   bytes {name}               the run's bytes, or null
//   results {bytes}            what a recording proves, as `zarvok --results FILE --json` says
//
// A run is one record {name, bytes} of the store "runs", written whole by one transaction, so a
// tab that reads it finds one version or the other of it; the cache of what the runs proved is
// the text of one record of "cache". Two tabs at once lose nothing: a run is removed only if it is
// still the one the look proved, and a look that missed a run another tab added meanwhile
// removes nothing it would have kept with it (a run not kept among some runs is not kept among
// more of them).
'use strict';

// What the replays print (a playback's farewell) is nobody's.
Module.print = () => {};
// The program, once it runs; a program that cannot (a browser without WebAssembly's exceptions)
// fails every ask that needs it.
const ready = new Promise((done, fail) => {
  Module.onRuntimeInitialized = done;
  Module.onAbort = (what) => fail(new Error(`the runs worker's program stopped: ${what}`));
});
ready.catch(() => {}); // said by the asks

const database = new Promise((done, fail) => {
  const open = indexedDB.open('zarvok-runs', 1);
  open.onupgradeneeded = () => {
    open.result.createObjectStore('runs', { keyPath: 'name' });
    open.result.createObjectStore('cache');
  };
  open.onsuccess = () => done(open.result);
  open.onerror = () => fail(open.error);
});

// One transaction on `stores`: `work(stores, out)` makes its requests, whose callbacks fill
// `out`; gives `out` once the transaction has committed. A request's error that its own callback
// handles (a name taken) leaves the transaction be; any other aborts it.
function transact(db, names, mode, work) {
  return new Promise((done, fail) => {
    const t = db.transaction(names, mode);
    const stores = {};
    for (const name of names) stores[name] = t.objectStore(name);
    const out = {};
    t.oncomplete = () => done(out);
    t.onabort = () => fail(t.error || new Error('the transaction was aborted'));
    work(stores, out);
  });
}

// Calls `f` with the bytes (a Uint8Array) or the text (a string, null for "") in the program's
// memory, and frees them afterwards.
function inMemory(value, f) {
  const bytes = typeof value === 'string' ? new TextEncoder().encode(value + '\0') : value;
  const pointer = _malloc(Math.max(bytes.length, 1));
  try {
    HEAPU8.set(bytes, pointer);
    return f(pointer, bytes.length);
  } finally {
    _free(pointer);
  }
}

// A record of the store as this worker writes it; any other is passed over.
const isRun = (record) => record && typeof record.name === 'string' &&
                          record.bytes instanceof Uint8Array;

const sameBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);

async function keep({ name, began, bytes }) {
  const db = await database;
  if (name) {
    await transact(db, ['runs'], 'readwrite', (s) => s.runs.put({ name, bytes }));
    return name;
  }
  await ready;
  for (let n = 0; ; ++n) {
    const candidate = UTF8ToString(_zarvok_runs_name(Math.floor(began / 1000), n));
    if (!candidate) throw new Error('every name of a run begun then is taken');
    // Another tab may have taken the name: the next number then.
    const added = await transact(db, ['runs'], 'readwrite', (s, out) => {
      const request = s.runs.add({ name: candidate, bytes });
      request.onsuccess = () => { out.added = true; };
      request.onerror = (e) => {
        if (request.error.name === 'ConstraintError') e.preventDefault();
      };
    });
    if (added.added) return candidate;
  }
}

async function look() {
  const db = await database;
  await ready;
  const read = await transact(db, ['runs', 'cache'], 'readonly', (s, out) => {
    s.runs.getAll().onsuccess = (e) => { out.runs = e.target.result.filter(isRun); };
    s.cache.get('results').onsuccess = (e) => { out.cache = e.target.result; };
  });
  inMemory(typeof read.cache === 'string' ? read.cache : '', (text) => _zarvok_runs_look(text));
  for (const run of read.runs)
    inMemory(run.name, (name) => inMemory(run.bytes, (bytes, size) => _zarvok_runs_add(name, bytes, size)));
  const found = JSON.parse(UTF8ToString(_zarvok_runs_found()));
  const cache = UTF8ToString(_zarvok_runs_cache());
  const proven = new Map(read.runs.map((run) => [run.name, run.bytes]));
  await transact(db, ['runs', 'cache'], 'readwrite', (s) => {
    if (cache) s.cache.put(cache, 'results');
    for (const name of found.not_kept) {
      s.runs.get(name).onsuccess = (e) => {
        const now = e.target.result;
        if (isRun(now) && sameBytes(now.bytes, proven.get(name))) s.runs.delete(name);
      };
    }
  });
  return { best: found.best, warnings: found.warnings };
}

async function bytesOf({ name }) {
  const db = await database;
  const read = await transact(db, ['runs'], 'readonly', (s, out) => {
    s.runs.get(name).onsuccess = (e) => { out.run = e.target.result; };
  });
  return isRun(read.run) ? read.run.bytes : null;
}

async function results({ bytes }) {
  await ready;
  return inMemory(bytes, (pointer, size) => UTF8ToString(_zarvok_runs_results(pointer, size)));
}

const asks = { keep, look, bytes: bytesOf, results };
let queue = Promise.resolve();
self.onmessage = (event) => {
  const { id, ask } = event.data;
  queue = queue.then(() => asks[ask](event.data)).then(
    (value) => self.postMessage({ id, value }),
    (error) => self.postMessage({ id, error: String(error && error.message || error) }));
};
