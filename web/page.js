// The page around the game: the loading bar, the gate that starts the game (and with it the sound, which a
// browser only allows after the player has clicked or pressed a key), full screen, the player's saved game and
// high scores kept in the browser, and a goodbye when the game ends.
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
  }

  function showProgress(text) {
    const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (parts) {
      fill.style.width = Math.min(100, (100 * Number(parts[1])) / Number(parts[2])) + '%';
      status.textContent = 'Loading ' + Math.round(Number(parts[2]) / 1048576) + ' MB…';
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
    preRun: [mountKeptFiles],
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
