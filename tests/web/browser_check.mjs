// The browser build played in Debian's Chromium: the page is served on 127.0.0.1 from the built folder, and a
// player's keys, clicks and mouse drags go to the game. Prints one line per check and exits 1 if any failed.
//
//   node browser_check.mjs PAGE_FOLDER [NATIVE_GAME]
//
// NATIVE_GAME, the desktop game's binary in its run folder, proves with --verify-replay a game the page recorded:
// the browser and the desktop play the same game from the same inputs.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const folder = process.argv[2];
const nativeGame = process.argv[3] ? resolve(process.argv[3]) : null;
if (!folder) {
  console.error('usage: node browser_check.mjs PAGE_FOLDER [NATIVE_GAME]');
  process.exit(2);
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// A plain file server for the page's folder, on the loopback interface only.
function serve() {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    if (!file.startsWith(normalize(folder))) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let failures = 0;
function check(name, ok, detail = '') {
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${name}${detail ? ` (${detail})` : ''}`);
  if (!ok) {
    failures += 1;
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The game's picture as the browser shows it, reduced to one pixel in four each way: [r, g, b, ...] row by row.
// With PARVOX_WEB_SHOTS set to a folder, every picture taken is kept there too, numbered.
let shots = 0;
async function picture(page) {
  const png = await page.locator('#canvas').screenshot();
  if (process.env.PARVOX_WEB_SHOTS) {
    shots += 1;
    await writeFile(join(process.env.PARVOX_WEB_SHOTS, `shot${String(shots).padStart(2, '0')}.png`), png);
  }
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = 256;
    canvas.height = 192;
    const context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(image, 0, 0, 256, 192);
    const rgba = context.getImageData(0, 0, 256, 192).data;
    const rgb = [];
    for (let i = 0; i < rgba.length; i += 4) {
      rgb.push(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    return rgb;
  }, png.toString('base64'));
}

// The places in a reduced picture of the pixels inside a box in the game's coordinates.
function* pixelsIn(box) {
  for (let y = Math.floor(box[1] / 4); y < Math.ceil(box[3] / 4); y += 1) {
    for (let x = Math.floor(box[0] / 4); x < Math.ceil(box[2] / 4); x += 1) {
      yield (y * 256 + x) * 3;
    }
  }
}

// The share of a box's pixels for which test(i) holds.
function shareOfBox(box, test) {
  let count = 0;
  let total = 0;
  for (const i of pixelsIn(box)) {
    total += 1;
    count += test(i) ? 1 : 0;
  }
  return count / total;
}

// The share of reduced pixels (in the game's coordinates' box, if given) that differ between two pictures.
const changed = (a, b, box = [0, 0, 1024, 768]) =>
  shareOfBox(box, (i) => Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 48);

function share(rgb, test) {
  let count = 0;
  for (let i = 0; i < rgb.length; i += 3) {
    count += test(rgb[i], rgb[i + 1], rgb[i + 2]) ? 1 : 0;
  }
  return count / (rgb.length / 3);
}

async function waitFor(what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await test()) {
      check(what, true);
      return true;
    }
    await sleep(100);
  }
  check(what, false, `not within ${seconds} s`);
  return false;
}

// The screens told apart by their texts, in the reduced picture (boxes in the game's coordinates). Each check waits
// for the screen it needs before the next key, however slowly a busy machine runs the page: a key sent to a screen
// that has not come yet would go to the wrong one.
const yellow = (r, g, b) => r > 200 && g > 200 && b < 90;
const shareIn = (rgb, box, test) => shareOfBox(box, (i) => test(rgb[i], rgb[i + 1], rgb[i + 2]));
const screens = {
  // The title's blue letters above the menu's lines, the longer of which reach further right than anything on the
  // other screens under the same title (the high scores, the lose screen).
  menu: (rgb) => shareIn(rgb, [0, 0, 1024, 160], (r, g, b) => b > 180 && b > r + 60) > 0.02 &&
    shareIn(rgb, [690, 340, 830, 640], (r, g, b) => r > 180 && g > 180 && b > 180) > 0.003,
  // The yellow "Press ENTER to Start" low down (its row depends on the story's length; the title above fades in),
  // and no heads-up label.
  introduction: (rgb) => shareIn(rgb, [280, 600, 620, 745], yellow) > 0.01 && shareIn(rgb, [140, 25, 240, 70], yellow) < 0.02,
  // The heads-up display's yellow "Lives" at the top left.
  play: (rgb) => shareIn(rgb, [140, 25, 240, 70], yellow) > 0.05,
  // The win screen's yellow first line, which starts low and scrolls up, on black with no heads-up display.
  win: (rgb) => shareIn(rgb, [0, 170, 1024, 768], yellow) > 0.001 && shareIn(rgb, [140, 25, 240, 70], yellow) < 0.02 &&
    shareIn(rgb, [0, 170, 1024, 768], (r, g, b) => r + g + b < 40) > 0.8,
  // The high scores' row for a new score: its yellow score right of the initials.
  scoreEntry: (rgb) => shareIn(rgb, [540, 255, 640, 295], yellow) > 0.05,
  // A kept game or the demo played back: level play with the yellow overlay line at the foot ("REPLAY ...",
  // "DEMO  Press any key").
  watching: (rgb) => shareIn(rgb, [140, 25, 240, 70], yellow) > 0.05 && shareIn(rgb, [40, 720, 600, 760], yellow) > 0.01,
};
async function waitForScreen(page, what, name, seconds = 60) {
  let shown = null;
  await waitFor(what, async () => {
    shown = await picture(page);
    return screens[name](shown);
  }, seconds);
  return shown;
}

// A key as the player presses it: down, a moment held, up.
async function tap(page, key) {
  await page.keyboard.down(key);
  await sleep(60);
  await page.keyboard.up(key);
  await sleep(60);
}

// Game coordinates to the page's, through the canvas's place and size on the page.
async function toPage(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return [box.x + (x * box.width) / 1024, box.y + (y * box.height) / 768];
}

// A page of the game in a browser (or a browser context, which can give the page a language of its own).
async function openGame(browser, size) {
  const page = await browser.newPage({ viewport: size });
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(message.text());
    }
    if (process.env.PARVOX_WEB_LOG) {
      console.log(`  [page ${message.type()}] ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(address);
  await page.waitForSelector('#gate:not([hidden])', { timeout: 120000 });
  return { page, errors };
}

// Opens the gate with a click, or with a key (which must not reach the game as well).
async function start(page, key = null) {
  if (key) {
    await tap(page, key);
    await sleep(1500);
  } else {
    await page.locator('#gate').click();
  }
  let menu = null;
  await waitFor('the menu shows', async () => {
    menu = await picture(page);
    return share(menu, (r, g, b) => r + g + b > 60) > 0.05;
  });
  return menu;
}

// The desktop game proves a replay the page recorded: its exit status and what it said.
async function verifyNatively(text) {
  const work = await mkdtemp(join(tmpdir(), 'parvox-web-replay-'));
  try {
    const file = join(work, 'browser.replay');
    await writeFile(file, text);
    const env = { ...process.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const run = spawnSync(nativeGame, ['--verify-replay', file], { cwd: dirname(nativeGame), env, encoding: 'utf8', timeout: 120000 });
    return { status: run.status, said: `${run.stdout}${run.stderr}`.trim() };
  } finally {
    await rm(work, { recursive: true, force: true });
  }
}

// Reading the game's own files in the browser's file system.
const gameFile = (page, name) =>
  page.evaluate((file) => {
    try {
      return new TextDecoder().decode(Module.FS.readFile(`/data/${file}`));
    } catch {
      return null;
    }
  }, name);

const server = await serve();
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});

const englishMenus = [];
try {
  // Two window shapes: the picture fills the window's width or height and keeps its own 4:3.
  for (const size of [{ width: 1280, height: 800 }, { width: 800, height: 600 }]) {
    const label = `${size.width}x${size.height}`;
    const { page, errors } = await openGame(browser, size);
    const box = await page.locator('#canvas').boundingBox();
    check(`${label}: the picture keeps its shape and fits the window`,
      Math.abs(box.width / box.height - 4 / 3) < 0.01 && box.width <= size.width + 0.5 && box.height <= size.height + 0.5 &&
        (Math.abs(box.width - size.width) < 1 || Math.abs(box.height - size.height) < 1),
      `${box.width.toFixed(0)}x${box.height.toFixed(0)}`);
    // The key that opens the gate starts nothing in the game: the menu stays.
    const menu = await start(page, size.width === 800 ? 'Enter' : null);
    // The title's blue letters above, the menu's white lines below.
    const title = menu.filter((_, i) => Math.floor(i / 3 / 256) < 40);
    const lines = menu.filter((_, i) => Math.floor(i / 3 / 256) >= 45);
    check(`${label}: the menu shows the title and its lines`,
      share(title, (r, g, b) => b > 180 && b > r + 60) > 0.02 && share(lines, (r, g, b) => r > 180 && g > 180 && b > 180) > 0.005);
    const audio = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    check(`${label}: sound runs after the first key`, audio === 'running', audio);
    await tap(page, 'Enter');
    await waitForScreen(page, `${label}: Enter on the menu leads through the zoom to the first level`, 'introduction');
    await tap(page, 'Enter');
    const play = await waitForScreen(page, `${label}: Enter starts the level`, 'play');
    // Held until the ship has moved, however long that takes the page, and let go at once.
    await page.keyboard.down('ArrowLeft');
    await page.keyboard.down('ArrowUp');
    await waitFor(`${label}: the arrows fly the ship`,
      async () => changed(play, await picture(page), [300, 200, 700, 560]) > 0.002);
    await page.keyboard.up('ArrowUp');
    await page.keyboard.up('ArrowLeft');
    if (size.width === 1280) {
      // A moment of firing and turning, then Q gives up: the game is kept as a replay in the page's storage, and
      // the desktop game, given the file, plays the same game to the same end.
      await page.keyboard.down('Space');
      await page.keyboard.down('ArrowRight');
      await sleep(1500);
      await page.keyboard.up('ArrowRight');
      await page.keyboard.up('Space');
      await tap(page, 'q');
      let replay = null;
      await waitFor(`${label}: Q keeps the game given up as a replay`, async () => {
        replay = await gameFile(page, 'replays/last.replay');
        return replay !== null && /^ending gave up$/m.test(replay);
      });
      if (replay !== null && nativeGame) {
        const proof = await verifyNatively(replay);
        check(`${label}: the desktop game proves the game the page recorded`,
          proof.status === 0 && /^start new$/m.test(replay), `status ${proof.status}: ${proof.said.split('\n').join(' / ')}`);
      }
    }
    check(`${label}: no error on the console`, errors.length === 0, errors.slice(0, 3).join(' | '));
    await page.close();
  }

  // A controller through the browser's Gamepad support: a standard pad whose A button starts a new game.
  {
    const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    await page.addInitScript(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                    timestamp: 1, axes: [0, 0, 0, 0], buttons };
      window.__pad = pad;
      navigator.getGamepads = () => [pad, null, null, null];
    });
    await page.goto(address);
    await page.waitForSelector('#gate:not([hidden])', { timeout: 120000 });
    const menu = await start(page);
    // The English menu at the size the French one below is taken at, twice: its keys glow meanwhile.
    englishMenus.push(menu);
    await sleep(700);
    englishMenus.push(await picture(page));
    await page.evaluate(() => {
      const event = new Event('gamepadconnected');
      Object.defineProperty(event, 'gamepad', { value: window.__pad });
      window.dispatchEvent(event);
    });
    await sleep(500);
    const press = (down) => page.evaluate((held) => {
      const pad = window.__pad;
      pad.buttons[0] = { pressed: held, touched: held, value: held ? 1 : 0 };
      pad.timestamp += 1;
    }, down);
    // Held until the picture leaves the menu: a page that runs no frame while the button is down would miss it.
    await press(true);
    await waitFor('a controller\'s A button starts a game', async () => !screens.menu(await picture(page)));
    await press(false);
    await page.close();
  }

  // The game in the browser's language: French from the browser's list, then German chosen on the Options screen,
  // which holds from the next page load. The menu's lines are told apart from the English ones by more than two
  // pictures of the English menu a moment apart differ (its keys glow).
  {
    const context = await browser.newContext({ locale: 'fr-FR', viewport: { width: 1024, height: 768 } });
    const { page, errors } = await openGame(context, { width: 1024, height: 768 });
    const gateText = () => page.locator('#gate div:not(.title)').textContent();
    check('a French browser: the page is in French', (await gateText()) === 'Cliquez ou appuyez sur une touche pour commencer' &&
      (await page.evaluate(() => document.documentElement.lang)) === 'fr', await gateText());
    const lines = [0, 300, 1024, 768];
    const noise = changed(englishMenus[0], englishMenus[1], lines);
    const french = await start(page);
    check('a French browser: the game speaks French', changed(englishMenus[0], french, lines) > 2 * noise + 0.01,
      `${changed(englishMenus[0], french, lines).toFixed(3)} of the menu's lines differ from English, ${noise.toFixed(3)} between two English menus`);
    // O, down to the language line, and right three times: the desktop's, English, French, German.
    await tap(page, 'o');
    await sleep(500);
    for (let i = 0; i < 6; i += 1) {
      await tap(page, 'ArrowDown');
    }
    for (let i = 0; i < 3; i += 1) {
      await tap(page, 'ArrowRight');
    }
    await waitFor('the Options screen keeps German as the language', async () =>
      /^language = de$/m.test((await gameFile(page, 'settings.txt')) || ''), 20);
    await tap(page, 'Escape');
    await waitForScreen(page, 'Esc goes back to the menu', 'menu');
    await sleep(800);
    check('no error on the console in French', errors.length === 0, errors.slice(0, 3).join(' | '));
    await page.reload();
    await page.waitForSelector('#gate:not([hidden])', { timeout: 120000 });
    check('after a reload the page is in German', (await gateText()) === 'Klicken oder eine Taste drücken, um zu beginnen' &&
      (await page.evaluate(() => document.documentElement.lang)) === 'de', await gateText());
    const german = await start(page);
    check('after a reload the game speaks German',
      changed(englishMenus[0], german, lines) > 2 * noise + 0.01 && changed(french, german, lines) > 2 * noise + 0.01,
      `${changed(french, german, lines).toFixed(3)} differ from French`);
    await context.close();
  }

  // The menu left alone: after its idle time the demo that ships with the page plays under "DEMO", to its end
  // with no step where the page's game parts from the one the desktop game recorded, then the table, and a key
  // brings the menu back and does nothing else.
  {
    const { page, errors } = await openGame(browser, { width: 1024, height: 768 });
    const said = [];
    page.on('console', (message) => said.push(message.text()));
    await start(page);
    const demo = await waitForScreen(page, 'the menu left alone plays the demo', 'watching', 150);
    check('the demo plays the level from its start', demo !== null && screens.play(demo));
    await waitFor('the demo plays to its end', async () => !screens.watching(await picture(page)), 150);
    check('the page plays the demo the desktop game made, step for step',
      !said.some((text) => /no longer matches/.test(text)), said.filter((text) => /replay/i.test(text)).join(' | '));
    await tap(page, 'Enter');
    const menu = await waitForScreen(page, 'a key during the attract mode brings back the menu', 'menu');
    await sleep(1000);
    const after = await picture(page);
    check('the key that ended it started nothing', screens.menu(after) && changed(menu, after, [0, 300, 1024, 768]) < 0.05,
      `${changed(menu, after, [0, 300, 1024, 768]).toFixed(3)} of the menu's lines changed`);
    check('no error on the console during the attract mode', errors.length === 0, errors.slice(0, 3).join(' | '));
    await page.close();
  }

  // A whole game from a kept save: a mine dragged, a save, all four levels with N, the win screen and initials in
  // the table; then a reload finds the save and the score. The save the game starts from puts one slow virus far
  // below the ship, so nothing meets the ship or the mine by chance.
  {
    const { page, errors } = await openGame(browser, { width: 1024, height: 768 });
    const quietField = '0 3 500 470 340 0 0 0 1 0 0 -49 700 1073 700 60000 0 0 \n';
    await page.evaluate((text) => Module.FS.writeFile('/data/SavedGame.txt', text), quietField);
    await start(page);
    await tap(page, 'l');
    const loaded = await waitForScreen(page, 'L on the menu loads the game to start from', 'play');
    await tap(page, 'm');
    let laid = null;
    await waitFor('M lays a mine', async () => {
      laid = await picture(page);
      return changed(loaded, laid, [498, 376, 520, 394]) > 0.15;
    });
    const [fromX, fromY] = await toPage(page, 507, 382);
    const [toX, toY] = await toPage(page, 150, 300);
    await page.mouse.move(fromX, fromY);
    await page.mouse.down();
    await page.mouse.move(toX, toY, { steps: 12 });
    await page.mouse.up();
    await waitFor('a mine dragged with the mouse moves there', async () => {
      const dragged = await picture(page);
      return changed(laid, dragged, [138, 288, 162, 312]) > 0.15 && changed(laid, dragged, [498, 376, 520, 394]) > 0.15;
    });
    await tap(page, 's');
    await waitFor('S writes the game over the one it started from', async () => {
      const text = await gameFile(page, 'SavedGame.txt');
      return text !== null && text !== quietField;
    }, 10);
    const saved = await gameFile(page, 'SavedGame.txt');
    // Levels 2 to 4 are started and ended at once: the viruses there are real, and a page that takes seconds to
    // look at its own picture on a busy machine would let them end the game in between. The next introduction
    // shows that the level started and ended.
    for (let level = 2; level <= 5; level += 1) {
      await tap(page, 'n');
      if (level <= 4) {
        await waitForScreen(page, `N leads through the zoom to level ${level}`, 'introduction');
        await tap(page, 'Enter');
      }
    }
    await waitForScreen(page, 'after four levels the win screen shows', 'win');
    await tap(page, 'Enter');
    const entry = await waitForScreen(page, 'Enter leads to the high scores, which offer a row for the score', 'scoreEntry');
    for (const key of ['w', 'e', 'b']) {
      await tap(page, key);
    }
    // Typed before the screen drew them or not, the three initials must show before Enter.
    await waitFor('the initials typed show in the row', async () => changed(entry, await picture(page), [350, 255, 450, 295]) > 0.1);
    await tap(page, 'Enter');
    // Back to the menu is the game's sign that the score is in the file: it stays to say so when it is not.
    await waitForScreen(page, 'Enter keeps the score and leads to the menu', 'menu');
    check('the high scores are written', ((await gameFile(page, 'HighScores.txt')) || '').includes('WEB'));
    await sleep(800);
    check('no error on the console during the game', errors.length === 0, errors.slice(0, 3).join(' | '));

    await page.reload();
    await page.waitForSelector('#gate:not([hidden])', { timeout: 120000 });
    check('the saved game survives a reload', (await gameFile(page, 'SavedGame.txt')) === saved);
    check('the high score survives a reload', ((await gameFile(page, 'HighScores.txt')) || '').includes('WEB'));
    await start(page);
    await tap(page, 'l');
    const kept = await waitForScreen(page, 'L on the menu loads the kept game', 'play');
    await tap(page, 'q');
    await waitFor('Q ends the game', async () => {
      const shown = await picture(page);
      return !screens.play(shown) && changed(kept, shown) > 0.2;
    });
    await tap(page, 'Enter');
    await waitForScreen(page, 'Enter after the end leads to the menu', 'menu');
    // The table's best game watched: H, DOWN chooses it, Enter plays it back under its overlay, Esc goes back.
    await tap(page, 'h');
    await sleep(800);
    await tap(page, 'ArrowDown');
    await sleep(300);
    await tap(page, 'Enter');
    await waitForScreen(page, 'the high score chosen on the table plays back under its overlay', 'watching');
    await tap(page, 'Escape');
    await waitFor('Esc leaves the game watched', async () => !screens.watching(await picture(page)));
    await tap(page, 'Escape');
    await waitForScreen(page, 'Esc leaves the table for the menu', 'menu');
    await tap(page, 'Escape');
    await waitFor('Esc on the menu says goodbye', () => page.isVisible('#goodbye'), 10);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}

console.log(failures === 0 ? 'All browser checks passed' : `${failures} browser check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
