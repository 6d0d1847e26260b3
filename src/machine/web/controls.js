// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page's Controls dialog, beside the picture (never over it): each of the game's keys with
// the keys and pad controls that give it, a click on one (or on Add) to have the next key or
// button pressed give it instead (or as well), a cross to take one away, and back to the game's
// own keys. The bindings are the C++ side's (machine/controls/bindings.h, through
// machine/web/controls.cpp), which says what each step did; the page's local storage keeps them,
// a line each, for the next visit. The touch screen's buttons are keys of their own, which no
// binding changes.

mergeInto(LibraryManager.library, {
  $ZarvokControls__deps: ['$ZarvokPage'],
  $ZarvokControls: {
    prefix: 'zarvok-',  // before each line's key (controls.turn_left) in the storage
    warning: '',

    dialog: function() {
      return ZarvokPage.element('controls-dialog');
    },

    open: function() {
      const dialog = ZarvokControls.dialog();
      if (!dialog) return;
      for (const button of document.querySelectorAll('button.controls'))
        button.addEventListener('click', (e) => {
          e.currentTarget.blur(); // every key stays the game's
          ZarvokControls.show(dialog.hidden);
        });
      dialog.addEventListener('click', (e) => {
        const button = e.target.closest('button');
        if (!button || ZarvokPage.ended) return;
        button.blur();
        const row = Number(button.dataset.row), at = Number(button.dataset.at);
        if (button.classList.contains('bind')) _zarvok_controls_await(row, at);
        else if (button.classList.contains('take')) _zarvok_controls_remove(row, at);
        else if (button.classList.contains('cancel')) _zarvok_controls_cancel();
        else if (button.classList.contains('own')) _zarvok_controls_reset();
        else if (button.classList.contains('close')) ZarvokControls.show(false);
      });
    },

    show: function(on) {
      const dialog = ZarvokControls.dialog();
      if (!on && !dialog.hidden) _zarvok_controls_cancel();
      dialog.hidden = !on;
      document.body.classList.toggle('controls-open', on);
      for (const button of document.querySelectorAll('button.controls'))
        button.setAttribute('aria-pressed', on ? 'true' : 'false');
      // The picture takes the room the dialog leaves it.
      window.dispatchEvent(new Event('resize'));
      if (on) ZarvokControls.draw();
    },

    button: function(text, kind, row, at, label) {
      const button = document.createElement('button');
      button.textContent = text;
      button.className = kind;
      button.dataset.row = row;
      button.dataset.at = at;
      if (label) button.setAttribute('aria-label', label);
      return button;
    },

    // Draws the dialog as the C++ side has it now.
    draw: function() {
      const dialog = ZarvokControls.dialog();
      if (!dialog || dialog.hidden) return;
      const state = JSON.parse(UTF8ToString(_zarvok_controls_state()));
      const rows = dialog.querySelector('tbody');
      rows.textContent = '';
      state.rows.forEach((row, r) => {
        const line = document.createElement('tr');
        const label = document.createElement('th');
        label.scope = 'row';
        label.textContent = row.label;
        const cell = document.createElement('td');
        const places = row.controls.length + (row.controls.length < state.most ? 1 : 0);
        for (let at = 0; at < places; ++at) {
          const awaited = state.waiting && state.waiting[0] === r && state.waiting[1] === at;
          const name = row.controls[at];
          const span = document.createElement('span');
          span.className = 'control';
          if (awaited) {
            span.append(ZarvokControls.button('Press a key or button\u2026', 'awaited', r, at));
            span.append(ZarvokControls.button('Cancel', 'cancel', r, at));
          } else if (name !== undefined) {
            span.append(ZarvokControls.button(name, 'bind', r, at,
                                              'Change ' + name + ' of ' + row.label));
            span.append(ZarvokControls.button('\u00d7', 'take', r, at,
                                              'Take ' + name + ' away from ' + row.label));
          } else {
            span.append(ZarvokControls.button('Add', 'bind add', r, at,
                                              'Add a key or button to ' + row.label));
          }
          cell.append(span);
        }
        line.append(label, cell);
        rows.append(line);
      });
      const said = dialog.querySelector('.said');
      said.textContent = state.said;
      said.classList.toggle('refused', state.refused);
      dialog.querySelector('.warning').textContent = ZarvokControls.warning;
      dialog.querySelector('button.own').disabled = state.own;
    },

    // The program has ended: there is nothing to bind any more.
    end: function() {
      if (!ZarvokControls.dialog()) return;
      ZarvokControls.show(false);
      for (const button of document.querySelectorAll('button.controls')) button.disabled = true;
    },
  },

  zarvok_page_kept__deps: ['$ZarvokControls'],
  zarvok_page_kept: function(name, buffer, size) {
    let value = null;
    try {
      value = localStorage.getItem(ZarvokControls.prefix + UTF8ToString(name));
    } catch (e) {
      // storage switched off: the game's own keys
    }
    if (value === null) return -1;
    stringToUTF8(value, buffer, size);
    return lengthBytesUTF8(value);
  },

  zarvok_page_keep__deps: ['$ZarvokControls'],
  zarvok_page_keep: function(name, value) {
    const key = ZarvokControls.prefix + UTF8ToString(name);
    try {
      if (value) localStorage.setItem(key, UTF8ToString(value));
      else localStorage.removeItem(key);
    } catch (e) {
      // kept for this visit only
    }
  },

  zarvok_page_controls_warn__deps: ['$ZarvokControls'],
  zarvok_page_controls_warn: function(text) {
    ZarvokControls.warning = UTF8ToString(text);
    console.warn('Zarvok: ' + ZarvokControls.warning);
  },

  zarvok_page_controls_changed__deps: ['$ZarvokControls'],
  zarvok_page_controls_changed: function() {
    ZarvokControls.draw();
  },
});
