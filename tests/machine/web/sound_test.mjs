// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// When the page's audio context rests between sounds (src/machine/web/sound.js), run in node on a
// virtual clock with an audio context whose wakes take as long as each case says: a browser that
// wakes quickly rests after every sound, one slow wake now and then (in the trial or in a game)
// does not stop it, a browser slow most of the time runs its context through the sounds, and one
// that was slow for a while rests again once its wakes after long silences are quick.
//   node tests/machine/web/sound_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const source = readFileSync(join(dirname(fileURLToPath(import.meta.url)),
                                 '../../../src/machine/web/sound.js'), 'utf8');

// The page around ZarvokSound: a virtual clock and its timers, and an audio context whose wakes
// take the times of `wakes` in turn (5 ms once they run out).
function page(wakes) {
  let now = 0, ids = 0;
  const timers = new Map();
  const sandbox = {
    console,
    performance: { now: () => now },
    setTimeout: (f, ms = 0) => {
      timers.set(++ids, { at: now + Math.max(0, ms), f });
      return ids;
    },
    clearTimeout: (id) => timers.delete(id),
    ZarvokPage: { ended: false },
    _zarvok_audio_start: () => {},
  };
  const contexts = [];
  class Context {
    constructor() {
      this.state = 'running';
      this.sampleRate = 48000;
      this.outputLatency = 0.02;
      this.destination = {};
      this.audioWorklet = { addModule: () => Promise.resolve() };
      this.suspends = 0;
      this.listeners = [];
      contexts.push(this);
    }
    addEventListener(type, f) { this.listeners.push(f); }
    become(state) {
      this.state = state;
      for (const f of this.listeners) f();
    }
    suspend() {
      return new Promise((done) => sandbox.setTimeout(() => {
        if (this.state === 'running') ++this.suspends;
        this.become('suspended');
        done();
      }, 1));
    }
    resume() {
      if (this.state === 'running') return Promise.resolve();
      this.waking ||= new Promise((done) => sandbox.setTimeout(() => {
        this.waking = null;
        this.become('running');
        done();
      }, wakes.length ? wakes.shift() : 5));
      return this.waking;
    }
    close() {
      this.state = 'closed';
      return Promise.resolve();
    }
    createBuffer() { return {}; }
    createBufferSource() { return { connect() {}, start() {} }; }
  }
  class Node {
    constructor(context) {
      this.context = context;
      this.port = { postMessage() {}, onmessage: null };
    }
    connect() {}
  }
  sandbox.window = sandbox;
  sandbox.AudioContext = Context;
  sandbox.AudioWorkletNode = Node;
  sandbox.mergeInto = (library, parts) => { sandbox.ZarvokSound = parts.$ZarvokSound; };
  sandbox.LibraryManager = { library: {} };
  vm.createContext(sandbox);
  vm.runInContext(source, sandbox);
  const sound = sandbox.ZarvokSound;

  // Virtual time goes on by `ms`, each timer run at its time, and every promise settled between.
  const settle = () => new Promise((done) => setImmediate(done));
  async function pass(ms) {
    const end = now + ms;
    for (;;) {
      await settle();
      let next = null;
      for (const [id, t] of timers) if (!next || t.at < next[1].at) next = [id, t];
      if (!next || next[1].at > end) break;
      timers.delete(next[0]);
      now = next[1].at;
      next[1].f();
    }
    now = end;
    await settle();
  }
  // A sound of 20 ms, which the worklet has played out (and says so) 30 ms after it came.
  async function sounds(count, apart) {
    for (let i = 0; i < count; ++i) {
      sound.play(new Float32Array(960));
      await pass(30);
      sound.node.port.onmessage({ data: sound.sent });
      await pass(apart - 30);
    }
  }
  return { sound, context: () => contexts[0], pass, sounds };
}

// The first click, and the trial the context's first run starts, over.
async function started(wakes) {
  const p = page(wakes);
  p.sound.start();
  await p.pass(8000);
  assert.notEqual(p.sound.rests, undefined, 'the trial is over');
  return p;
}

const cases = [
  {
    what: 'a browser that wakes quickly rests after every sound',
    wakes: [5],
    async run(p) {
      const before = p.context().suspends;
      await p.sounds(10, 1000);
      assert.equal(p.sound.rests, true);
      assert.equal(p.context().suspends - before, 10, 'a rest after each of 10 sounds');
    },
  },
  {
    what: 'one slow wake in a game leaves it resting',
    wakes: [5, 5, 5, 600, 5, 5, 5, 5],
    async run(p) {
      await p.sounds(4, 1000);
      assert.equal(p.sound.rests, true, `after the wakes ${p.sound.wakes}`);
      const before = p.context().suspends;
      await p.sounds(6, 1000);
      assert.equal(p.context().suspends - before, 6, 'it rested after every sound since');
    },
  },
  {
    what: 'a slow wake in the trial leaves it resting',
    wakes: [700, 5],
    async run(p) {
      assert.equal(p.sound.rests, true);
      const before = p.context().suspends;
      await p.sounds(5, 1000);
      assert.equal(p.context().suspends - before, 5);
    },
  },
  {
    what: 'slow wakes now and then, one in four, leave it resting',
    wakes: [5, 600, 5, 5, 5, 600, 5, 5, 5, 600, 5, 5, 5, 600, 5, 5, 5],
    async run(p) {
      await p.sounds(16, 1000);
      assert.equal(p.sound.rests, true, `after the wakes ${p.sound.wakes}`);
    },
  },
  {
    what: 'a browser slow to wake most of the time runs its context through the sounds',
    wakes: [1460, 1460, 1460],
    async run(p) {
      assert.equal(p.sound.rests, false);
      const before = p.context().suspends;
      await p.sounds(10, 1000);
      assert.equal(p.context().suspends - before, 0, 'no rest between sounds a second apart');
      await p.pass(6000);
      assert.equal(p.context().suspends - before, 1, 'a rest after a long silence');
    },
  },
  {
    what: 'a browser slow for a while runs on, and rests again once its wakes are quick',
    wakes: [5, 600, 600, 600],
    async run(p) {
      await p.sounds(5, 1000);
      assert.equal(p.sound.rests, false, `after the wakes ${p.sound.wakes}`);
      // Long silences: the context rests after each, and each quick wake is judged.
      for (let i = 0; i < 4; ++i) await p.sounds(1, 7000);
      assert.equal(p.sound.rests, true, `after the wakes ${p.sound.wakes}`);
      const before = p.context().suspends;
      await p.sounds(5, 1000);
      assert.equal(p.context().suspends - before, 5, 'it rests after every sound again');
    },
  },
];

let failed = 0;
for (const c of cases) {
  try {
    await c.run(await started([...c.wakes]));
    console.log(`ok: ${c.what}`);
  } catch (error) {
    console.log(`FAIL: ${c.what}: ${error.message}`);
    failed = 1;
  }
}
process.exit(failed);
