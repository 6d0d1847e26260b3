// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The PC speaker in the page: an audio context with the worklet that plays the samples the
// program sends (web/speaker.js). Browsers start sound only in a gesture of the player (a key, a
// click, a touch's end): the first makes the context. A running context costs much CPU even when
// it plays nothing (a thread woken hundreds of times a second, and the system's sound stream), so
// where the browser wakes it quickly it runs only while there is sound: it rests as soon as the
// worklet has played out what it was sent (and the system has played what it was given), and
// wakes with the next samples, which wait for it in the worklet. The first sound after a rest
// comes later by the moment the browser takes to wake it, about 10 ms. A browser that is slow to
// wake now and then (WebKitGTK here, a wake in eight) still rests: the wakes are judged over the
// last few, and only one that is slow most of the time runs its context through a game.

mergeInto(LibraryManager.library, {
  $ZarvokSound__deps: ['$ZarvokPage'],
  $ZarvokSound: {
    context: null,    // the audio context, once the player's first gesture has made it
    node: null,       // its worklet, once loaded
    ran: false,       // the browser has let a context run: the sound is on
    rests: undefined, // whether it rests between sounds; unknown at first
    trying: false,    // the trial that tells is under way
    sent: 0,          // chunks of samples sent to the worklet
    lastPlay: 0,
    dryAt: 0,         // when the worklet last ran dry having played them all; 0 while it plays
    resting: 0,       // the timer that puts it to rest
    waking: false,    // a wake asked for, not yet done
    quickWake: 50,    // ms: a wake sooner than this has made no sound late
    wakes: [],        // how long the last wakes took, in ms, the latest last
    judgedOver: 8,    // wakes

    // The player's gesture: the context is made, or woken, here. A one-frame silence played in
    // it unlocks the sound of older iPhones. Audio worklets exist only on secure pages (https,
    // or 127.0.0.1 and localhost); elsewhere the game plays silent.
    start: function() {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (ZarvokSound.context) {
        ZarvokSound.run();
        return;
      }
      if (!Context || !window.AudioWorkletNode) {
        console.warn('Zarvok plays without sound: this page has no audio worklets.');
        return;
      }
      const context = ZarvokSound.open(Context);
      const silence = context.createBufferSource();
      silence.buffer = context.createBuffer(1, 1, context.sampleRate);
      silence.connect(context.destination);
      silence.start();
      ZarvokSound.run();
    },

    // The context and its worklet, which tells the program the rate to render at.
    open: function(Context) {
      const sound = ZarvokSound;
      const context = new Context({latencyHint: 'interactive'});
      sound.context = context;
      const ran = () => {
        if (context.state !== 'running') return;
        sound.ran = true;
        sound.restSoon();
      };
      context.addEventListener('statechange', ran);
      ran();
      context.audioWorklet.addModule('speaker.js').then(() => {
        if (ZarvokPage.ended) return;
        const node = new AudioWorkletNode(context, 'zarvok-speaker',
                                          {numberOfInputs: 0, outputChannelCount: [1]});
        node.connect(context.destination);
        node.port.onmessage = (e) => {
          if (e.data === sound.sent) sound.dryAt = performance.now();
        };
        sound.node = node;
        _zarvok_audio_start(context.sampleRate);
      }).catch((e) => console.warn('Zarvok plays without sound:', e));
      return context;
    },

    // Samples of the speaker, after those sent before.
    play: function(chunk) {
      const sound = ZarvokSound;
      sound.node.port.postMessage(chunk, [chunk.buffer]);
      ++sound.sent;
      sound.lastPlay = performance.now();
      sound.dryAt = 0;
      sound.run();
    },

    // The context runs: one put to rest (or that the system interrupted: a call on a phone) is
    // woken. The browser may refuse, when the page is going or has no sound device: the game
    // plays on, and the samples wait for the next try. Each wake is timed from its first try,
    // and judged with the last few (woke).
    run: function() {
      const sound = ZarvokSound, context = sound.context;
      if (ZarvokPage.ended) return;
      if (context.state === 'running') {
        sound.restSoon();
      } else if (context.state !== 'closed') {
        const first = !sound.waking, asked = performance.now();
        sound.waking = true;
        context.resume().then(() => {
          if (!first) return;
          sound.waking = false;
          if (!sound.trying) sound.woke(performance.now() - asked);
        }).catch(() => {
          if (first) sound.waking = false;
        });
      }
    },

    // A wake took `ms`. A wake slower than a sound may wait has made one sound late; the context
    // rests between sounds unless most of the last wakes were slow (and at least three: the
    // trial's), where it rests only after a long silence. The wakes after those silences are
    // judged too, so a browser that was slow for a while rests again once it is quick again.
    woke: function(ms) {
      const sound = ZarvokSound;
      sound.wakes.push(ms);
      if (sound.wakes.length > sound.judgedOver) sound.wakes.shift();
      if (sound.rests !== undefined) sound.judge();
    },
    judge: function() {
      const sound = ZarvokSound;
      const slow = sound.wakes.filter((ms) => ms >= sound.quickWake).length;
      sound.rests = !(slow >= 3 && 2 * slow > sound.wakes.length);
    },

    // When the context first runs it is put to rest and woken, to learn how long this browser
    // takes to wake it. Where that is longer than a sound may wait in the worklet (Firefox ESR
    // here: about a second), a sound after a rest would lose its start: the context then rests
    // only after a long silence (the menu, the sound switched off), not between the sounds of a
    // game. A wake may be slow once because the machine is busy: it is tried up to three times,
    // until one is quick, and all are judged as the game's wakes are (woke); but not again once
    // sound has come (a game's sound would wait), and then the game's wakes tell.
    tryResting: function() {
      const sound = ZarvokSound, context = sound.context, tries = 3, sent = sound.sent;
      const after = (ms) => new Promise((done) => setTimeout(done, ms));
      const wake = (tried) => context.suspend().then(() => after(500)).then(() => {
        const asked = performance.now();
        return context.resume().then(() => {
          const ms = performance.now() - asked;
          sound.woke(ms);
          const again = tried + 1 < tries && sound.sent === sent && !ZarvokPage.ended;
          if (ms >= sound.quickWake && again) return wake(tried + 1);
        });
      });
      sound.trying = true;
      wake(0).then(() => {
        sound.judge();
        sound.trying = false;
        sound.restSoon();
      }).catch(() => {
        sound.rests = false;
        sound.trying = false;
      });
    },

    // A running context is put to rest once the worklet has played all it was sent and the
    // system's output has had time to play it out (the context's latency, and a margin), or
    // after a long silence where it wakes slowly; and a second after the last samples, which the
    // worklet keeps if they were too few to start.
    restSoon: function() {
      const sound = ZarvokSound;
      if (sound.rests === undefined && !sound.trying) sound.tryResting();
      if (sound.rests === undefined || sound.trying || sound.resting) return;
      const context = sound.context;
      const playOut = sound.rests ? 1000 * (context.outputLatency || context.baseLatency || 0.05) + 20
                                  : 5000;
      const rest = () => {
        sound.resting = 0;
        if (ZarvokPage.ended || context.state !== 'running') return;
        const now = performance.now();
        const dry = sound.sent === 0 ? Infinity : sound.dryAt ? now - sound.dryAt : 0;
        if (dry >= playOut || now - sound.lastPlay > Math.max(playOut, 1000))
          context.suspend().catch(() => {});
        else sound.resting = setTimeout(rest, sound.dryAt ? playOut - dry : playOut);
      };
      sound.resting = setTimeout(rest, playOut);
    },

    // The program has ended: its sound with it.
    end: function() {
      const context = ZarvokSound.context;
      if (context && context.state !== 'closed') context.close().catch(() => {});
    },
  },
});
