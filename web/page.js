// The page around the game: the loading bar, the gate that starts the game (and with it the sound, which a
// browser only allows after the player has clicked or pressed a key), full screen, the player's saved game and
// high scores kept in the browser, a goodbye when the game ends, and the player's language for the game and the page.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const gate = document.getElementById('gate');
  const goodbye = document.getElementById('goodbye');

  // The game runs in /data beside its pictures and sounds; its own files are kept in the browser's storage in
  // /saves and copied back and forth, so the pictures never go into that storage.
  const gameFolder = '/data';
  const keptFolder = '/saves';
  // The replays: the last game, the one kept beside the save, and one for each row of the high scores.
  const replayFiles = ['last', 'saved', 'best1', 'best2', 'best3', 'best4', 'best5'].map((n) => 'replays/' + n + '.replay');
  const playerFiles = ['SavedGame.txt', 'HighScores.txt', 'settings.txt'].concat(replayFiles);
  const keptStamps = {};

  // The page's own texts in the languages the game speaks; the game's come from its catalogues.
  const pageTexts = {
    fr: {
      'Loading…': 'Chargement…',
      'Loading {size} MB…': 'Chargement de {size} Mo…',
      'Click or press a key to start': 'Cliquez ou appuyez sur une touche pour commencer',
      'Thanks for playing': 'Merci d\'avoir joué',
      'Press a key to play again': 'Appuyez sur une touche pour rejouer',
      'Full screen': 'Plein écran',
      'Full screen (F11)': 'Plein écran (F11)',
      'FIRE': 'TIR',
      'MINE': 'MINE',
      'PAUSE': 'PAUSE',
      'RESUME': 'REPRENDRE',
      'SAVE': 'SAUVER',
      'LOAD': 'CHARGER',
      'Tap to start': 'Touchez pour commencer',
      'Tap to play again': 'Touchez pour rejouer',
    },
    de: {
      'Loading…': 'Wird geladen…',
      'Loading {size} MB…': '{size} MB werden geladen…',
      'Click or press a key to start': 'Klicken oder eine Taste drücken, um zu beginnen',
      'Thanks for playing': 'Danke fürs Spielen',
      'Press a key to play again': 'Eine Taste drücken, um noch einmal zu spielen',
      'Full screen': 'Vollbild',
      'Full screen (F11)': 'Vollbild (F11)',
      'FIRE': 'FEUER',
      'MINE': 'MINE',
      'PAUSE': 'PAUSE',
      'RESUME': 'WEITER',
      'SAVE': 'SPEICHERN',
      'LOAD': 'LADEN',
      'Tap to start': 'Zum Starten tippen',
      'Tap to play again': 'Tippen, um noch einmal zu spielen',
    },
    es: {
      'Loading…': 'Cargando…',
      'Loading {size} MB…': 'Cargando {size} MB…',
      'Click or press a key to start': 'Haz clic o pulsa una tecla para empezar',
      'Thanks for playing': 'Gracias por jugar',
      'Press a key to play again': 'Pulsa una tecla para volver a jugar',
      'Full screen': 'Pantalla completa',
      'Full screen (F11)': 'Pantalla completa (F11)',
      'FIRE': 'DISPARO',
      'MINE': 'MINA',
      'PAUSE': 'PAUSA',
      'RESUME': 'SEGUIR',
      'SAVE': 'GUARDAR',
      'LOAD': 'CARGAR',
      'Tap to start': 'Toca para empezar',
      'Tap to play again': 'Toca para volver a jugar',
    },
  };
  const languageNames = { english: 'en', 'français': 'fr', deutsch: 'de', 'español': 'es' };
  let pageLanguage = 'en';

  // The browser's languages, most wanted first, as the game reads them: "fr-CA" becomes "fr_CA".
  function browserLanguages() {
    const listed = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    return listed.filter(Boolean).map((language) => language.replace(/-/g, '_'));
  }

  // The language the game will speak: the one chosen on its Options screen, else the first of the browser's
  // that the game speaks (English among them).
  function chooseLanguage(setting) {
    const chosen = (setting || '').toLowerCase();
    if (chosen === 'en' || pageTexts[chosen]) {
      return chosen;
    }
    if (languageNames[chosen]) {
      return languageNames[chosen];
    }
    for (const language of browserLanguages()) {
      const primary = language.split(/[_.@]/)[0].toLowerCase();
      if (primary === 'en' || pageTexts[primary]) {
        return primary;
      }
    }
    return 'en';
  }

  function say(english, values = {}) {
    const text = (pageTexts[pageLanguage] && pageTexts[pageLanguage][english]) || english;
    return text.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? values[name] : whole));
  }

  function translatePage() {
    document.documentElement.lang = pageLanguage;
    for (const element of document.querySelectorAll('[data-text]')) {
      element.dataset.text = element.dataset.text || element.textContent;
      element.textContent = say(element.dataset.text);
    }
    const button = document.getElementById('fullscreen');
    button.dataset.title = button.dataset.title || button.title;
    button.title = say(button.dataset.title);
  }

  // The language setting of the kept settings file, as the game reads it ("desktop" leaves it to the browser).
  function keptLanguageSetting() {
    try {
      const settings = new TextDecoder().decode(Module.FS.readFile(gameFolder + '/settings.txt'));
      const line = /^\s*language\s*=\s*([^#\s]+)/im.exec(settings);
      return line ? line[1] : '';
    } catch (e) {
      return '';
    }
  }

  // A file in a folder (the replays) needs its folder first.
  function writeWithFolder(fs, path, data) {
    fs.mkdirTree(path.substring(0, path.lastIndexOf('/')));
    fs.writeFile(path, data);
  }

  function fileStamp(fs, path) {
    try {
      const stat = fs.stat(path);
      return stat.mtime.getTime() + ':' + stat.size;
    } catch (e) {
      return null;
    }
  }

  function keepPlayerFiles() {
    const fs = Module.FS;
    let changed = false;
    for (const name of playerFiles) {
      const stamp = fileStamp(fs, gameFolder + '/' + name);
      if (stamp === null || stamp === keptStamps[name]) {
        continue;
      }
      writeWithFolder(fs, keptFolder + '/' + name, fs.readFile(gameFolder + '/' + name));
      keptStamps[name] = stamp;
      changed = true;
    }
    if (changed) {
      fs.syncfs(false, (error) => { if (error) console.warn('Parvox: the browser did not keep the files:', error); });
    }
  }

  function mountKeptFiles() {
    const fs = Module.FS;
    fs.mkdir(keptFolder);
    fs.mount(fs.filesystems.IDBFS, {}, keptFolder);
    Module.addRunDependency('kept files');
    fs.syncfs(true, (error) => {
      if (error) {
        console.warn('Parvox: the browser gave back no kept files:', error);
      }
      Module.removeRunDependency('kept files');
    });
  }

  function restoreKeptFiles() {
    const fs = Module.FS;
    for (const name of playerFiles) {
      if (fileStamp(fs, keptFolder + '/' + name) !== null) {
        writeWithFolder(fs, gameFolder + '/' + name, fs.readFile(keptFolder + '/' + name));
      }
      keptStamps[name] = fileStamp(fs, gameFolder + '/' + name);
    }
    fs.chdir(gameFolder);
    pageLanguage = chooseLanguage(keptLanguageSetting());
    translatePage();
  }

  // The game chooses its language as on a desktop: its setting first, else this list, as LANGUAGE gives it.
  function tellLanguages() {
    Module.ENV.LANGUAGE = browserLanguages().join(':');
  }

  function showProgress(text) {
    const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (parts) {
      fill.style.width = Math.min(100, (100 * Number(parts[1])) / Number(parts[2])) + '%';
      status.textContent = say('Loading {size} MB…', { size: Math.round(Number(parts[2]) / 1048576) });
    } else if (text) {
      status.textContent = text;
    }
  }

  function start() {
    gate.hidden = true;
    canvas.focus();
    Module.callMain([]);
    // A save or a new score is kept in the browser within a moment of being written.
    setInterval(keepPlayerFiles, 250);
  }

  function waitForPlayer() {
    loading.hidden = true;
    gate.hidden = false;
    // The key or click that opens the gate is the page's own: it never reaches the game, which starts listening
    // while the same key is still on its way.
    const go = (event) => {
      event.preventDefault();
      event.stopImmediatePropagation();
      window.removeEventListener('keydown', go, true);
      gate.removeEventListener('pointerdown', go);
      start();
    };
    window.addEventListener('keydown', go, true);
    gate.addEventListener('pointerdown', go);
  }

  pageLanguage = chooseLanguage('');
  translatePage();

  document.getElementById('fullscreen').addEventListener('click', () => {
    (stage.requestFullscreen ? stage.requestFullscreen() : Promise.resolve()).catch(() => {});
    canvas.focus();
  });

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    // What the game reports on its error stream is news for the player's log, not a fault of the page.
    printErr: (text) => console.warn(text),
    setStatus: showProgress,
    preRun: [mountKeptFiles, tellLanguages],
    onRuntimeInitialized: () => {
      restoreKeptFiles();
      waitForPlayer();
    },
    persistPlayerFiles: keepPlayerFiles,
    onGameEnded: () => {
      keepPlayerFiles();
      goodbye.hidden = false;
      const again = () => location.reload();
      window.addEventListener('keydown', again);
      goodbye.addEventListener('pointerdown', again);
    },
  };
  window.addEventListener('pagehide', () => { if (Module.FS) keepPlayerFiles(); });
})();
