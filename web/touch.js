// The touch controls of the browser game: in level play a stick (turn and thrust) and fire, mine and pause buttons;
// on the pause screen resume, save and load; on the high scores the letters for a player's initials. They appear
// once the player touches the screen, never before, so a player with a mouse and keyboard never sees them. Each
// control sends the game the key its action stands for (Module._parvoxPageKey), which the game takes as it takes
// a player's key; the game says which controls its screen wants (Module.showTouchPanel). Taps on the picture go to
// the game itself, which answers them on its menu-like screens.
'use strict';

(function () {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const touch = document.getElementById('touch');
  const stick = document.getElementById('stick');
  const knob = document.getElementById('knob');
  const playButtons = document.getElementById('play-buttons');
  const lettersPanel = document.getElementById('letters-panel');
  // The game's panels, by the number it sends: 0 none, 1 level play, 2 paused, 3 initials.
  const panels = [null, document.getElementById('play-panel'), document.getElementById('paused-panel'), lettersPanel];

  // The game's own keys for what the controls do (SDL key codes).
  const keyLeft = 0x40000050;
  const keyRight = 0x4000004f;
  const keyUp = 0x40000052;
  const keyBackspace = 8;
  const keyEnter = 13;

  let seen = false;
  let panel = 0;
  const held = new Set();
  const letGoes = [];

  function send(key, down) {
    if (typeof Module._parvoxPageKey === 'function') {
      Module._parvoxPageKey(key, down ? 1 : 0);
    }
  }
  function press(key) {
    if (!held.has(key)) {
      held.add(key);
      send(key, true);
    }
  }
  function release(key) {
    if (held.delete(key)) {
      send(key, false);
    }
  }

  // A control held by one finger: down starts it, and the finger's lift (or its loss) ends it.
  function holdWith(element, begin, move, end) {
    let finger = null;
    const stop = () => {
      if (finger !== null) {
        finger = null;
        end();
      }
    };
    element.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      finger = event.pointerId;
      element.setPointerCapture(event.pointerId);
      begin(event);
    });
    element.addEventListener('pointermove', (event) => {
      if (event.pointerId === finger) {
        move(event);
      }
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      element.addEventListener(type, (event) => {
        if (event.pointerId === finger) {
          stop();
        }
      });
    }
    letGoes.push(stop);
  }

  // The stick: pushed left or right it turns the ship, pushed up it thrusts, each key held while it is pushed so.
  const stickPush = 0.3;
  function moveStick(event) {
    const box = stick.getBoundingClientRect();
    const radius = box.width / 2;
    let dx = (event.clientX - box.left - radius) / radius;
    let dy = (event.clientY - box.top - radius) / radius;
    const length = Math.hypot(dx, dy);
    if (length > 1) {
      dx /= length;
      dy /= length;
    }
    knob.style.transform = `translate(${dx * radius * 0.55}px, ${dy * radius * 0.55}px)`;
    (dx < -stickPush ? press : release)(keyLeft);
    (dx > stickPush ? press : release)(keyRight);
    (dy < -stickPush ? press : release)(keyUp);
  }
  holdWith(stick, moveStick, moveStick, () => {
    knob.style.transform = '';
    release(keyLeft);
    release(keyRight);
    release(keyUp);
  });

  for (let letter = 0; letter < 26; letter += 1) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = String.fromCharCode(65 + letter);
    button.dataset.keys = String(97 + letter);
    lettersPanel.append(button);
  }
  for (const [text, key, id] of [['⌫', keyBackspace, 'rub-out'], ['OK', keyEnter, 'letters-done']]) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = id;
    button.textContent = text;
    button.dataset.keys = String(key);
    lettersPanel.append(button);
  }

  // Buttons: fire is held as long as the finger stays; the others press and let go of their keys in turn at once
  // (save and load on the pause screen resume, save or load, and pause again, as a player's keys would).
  for (const button of touch.querySelectorAll('button[data-keys]')) {
    const keys = button.dataset.keys.split(' ').map(Number);
    if (button.hasAttribute('data-hold')) {
      holdWith(button, () => {
        button.classList.add('held');
        press(keys[0]);
      }, () => {}, () => {
        button.classList.remove('held');
        release(keys[0]);
      });
    } else {
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        for (const key of keys) {
          send(key, true);
          send(key, false);
        }
      });
    }
  }
  touch.addEventListener('contextmenu', (event) => event.preventDefault());

  function place(element, x, y) {
    element.style.left = `${Math.round(x)}px`;
    element.style.top = `${Math.round(y)}px`;
  }

  // Where the controls go: beside the picture where the screen leaves room at its sides (a phone held sideways),
  // below it where there is room below (held upright; the picture then sits at the top), otherwise faintly over the
  // picture's lower corners, clear of the heads-up display along its top. Nothing is smaller than 48 CSS pixels.
  const letterGap = 4;
  function layout() {
    if (touch.hidden) {
      return;
    }
    const width = stage.clientWidth;
    const height = stage.clientHeight;
    const stageBox = stage.getBoundingClientRect();
    const box = canvas.getBoundingClientRect();
    const picture = { left: box.left - stageBox.left, top: box.top - stageBox.top, right: box.right - stageBox.left,
                      bottom: box.bottom - stageBox.top };
    const unit = Math.round(Math.max(48, Math.min(72, Math.min(width, height) * 0.14)));
    const gap = Math.round(unit * 0.2);
    const stickSize = Math.round(unit * 2.2);
    const sides = picture.left;
    const below = height - picture.bottom;
    const room = sides >= stickSize + 2 * gap ? 'sides' : below >= stickSize + 2 * gap ? 'below' : 'over';
    touch.style.setProperty('--unit', `${unit}px`);
    touch.style.setProperty('--gap', `${gap}px`);
    touch.style.setProperty('--stick', `${stickSize}px`);
    touch.style.setProperty('--letter', '48px');
    touch.style.setProperty('--letter-gap', `${letterGap}px`);
    touch.classList.toggle('faint', room === 'over');
    touch.dataset.room = room;

    const fit = (y, size) => Math.max(gap, Math.min(height - size - gap, y));
    if (panel === 1) {
      playButtons.style.flexDirection = room === 'sides' ? 'column-reverse' : 'row';
      const across = playButtons.offsetWidth;
      const down = playButtons.offsetHeight;
      if (room === 'sides') {
        const middle = height * 0.6;
        place(stick, (sides - stickSize) / 2, fit(middle - stickSize / 2, stickSize));
        place(playButtons, picture.right + (width - picture.right - across) / 2, fit(middle - down / 2, down));
      } else if (room === 'below') {
        const middle = picture.bottom + below * 0.55;
        place(stick, 2 * gap, fit(middle - stickSize / 2, stickSize));
        place(playButtons, width - across - 2 * gap, fit(middle - down / 2, down));
      } else {
        place(stick, picture.left + 2 * gap, picture.bottom - stickSize - 2 * gap);
        place(playButtons, picture.right - across - 2 * gap, picture.bottom - down - 2 * gap);
      }
    } else if (panel === 2) {
      const pausedPanel = panels[2];
      pausedPanel.style.flexDirection = room === 'sides' ? 'column' : 'row';
      const across = pausedPanel.offsetWidth;
      const down = pausedPanel.offsetHeight;
      if (room === 'sides') {
        place(pausedPanel, picture.right + (width - picture.right - across) / 2, (height - down) / 2);
      } else if (room === 'below') {
        place(pausedPanel, (width - across) / 2, fit(picture.bottom + (below - down) / 2, down));
      } else {
        place(pausedPanel, (width - across) / 2, picture.bottom - down - 2 * gap);
      }
    } else if (panel === 3) {
      // As few rows as the width allows, so that the table above stays in sight.
      const columns = Math.max(1, Math.min(28, Math.floor((width - 16) / (48 + letterGap))));
      lettersPanel.style.setProperty('--columns', String(columns));
      const across = lettersPanel.offsetWidth;
      const down = lettersPanel.offsetHeight;
      const y = room === 'below' && below >= down + 2 * gap ? picture.bottom + (below - down) / 2 : height - down - gap;
      place(lettersPanel, (width - across) / 2, y);
    }
  }

  function showPanel() {
    for (const letGo of letGoes) {
      letGo();
    }
    for (const key of [...held]) {
      release(key);
    }
    touch.hidden = !seen || panel === 0;
    panels.forEach((element, number) => {
      if (element) {
        element.hidden = number !== panel;
      }
    });
    layout();
  }

  Module.showTouchPanel = (shown) => {
    panel = shown;
    showPanel();
  };
  const ended = Module.onGameEnded;
  Module.onGameEnded = () => {
    panel = 0;
    showPanel();
    ended();
  };

  // The first touch anywhere shows the controls from then on; its lift asks for the full screen, which a browser
  // allows only on the lift of a touch.
  let fullscreenAsked = false;
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch' && !seen) {
      seen = true;
      document.body.classList.add('touch');
      showPanel();
    }
  }, true);
  window.addEventListener('pointerup', (event) => {
    if (event.pointerType !== 'touch' || fullscreenAsked || !document.fullscreenEnabled) {
      return;
    }
    fullscreenAsked = true;
    if (!document.fullscreenElement && stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }, true);
  window.addEventListener('resize', layout);

  // A page hidden or a phone turned pauses level play, as a window losing the focus does.
  const turnAway = () => {
    if (seen && typeof Module._parvoxPageAway === 'function') {
      Module._parvoxPageAway();
    }
  };
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      turnAway();
    }
  });
  window.matchMedia('(orientation: portrait)').addEventListener('change', () => {
    turnAway();
    layout();
  });

  if (window.matchMedia('(pointer: coarse)').matches) {
    // In English here; the page puts them in the player's language with its other texts.
    for (const [selector, text] of [['#gate div:last-child', 'Tap to start'], ['#goodbye div:last-child', 'Tap to play again']]) {
      const line = document.querySelector(selector);
      line.dataset.text = text;
      line.textContent = text;
    }
  }
})();
