// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page's switch of the speaker's sound: the raw square wave (the default), or the small
// speaker of a PC case, which the program's renderer models. The choice is kept in the page's
// local storage, so it holds at the next visit; a page without storage plays the square wave
// until switched.

mergeInto(LibraryManager.library, {
  $ZarvokSoundChoice: {
    key: 'zarvok-sound', // 'speaker' or 'square'
    speaker: false,

    open: function() {
      let kept = null;
      try {
        kept = localStorage.getItem(ZarvokSoundChoice.key);
      } catch (e) {
        // storage switched off: the default
      }
      ZarvokSoundChoice.set(kept === 'speaker', false);
      for (const button of document.querySelectorAll('button.sound-choice'))
        button.addEventListener('click', (e) => {
          e.currentTarget.blur(); // every key stays the game's
          ZarvokSoundChoice.set(!ZarvokSoundChoice.speaker, true);
        });
    },

    set: function(speaker, keep) {
      ZarvokSoundChoice.speaker = speaker;
      _zarvok_audio_sound(speaker ? 1 : 0);
      for (const button of document.querySelectorAll('button.sound-choice'))
        button.setAttribute('aria-pressed', speaker ? 'true' : 'false');
      if (!keep) return;
      try {
        localStorage.setItem(ZarvokSoundChoice.key, speaker ? 'speaker' : 'square');
      } catch (e) {
        // kept for this visit only
      }
    },
  },
});
