// The browser game on a phone: Chromium's emulation of a phone with a touch screen, held upright and turned
// sideways, played with touches alone through the browser's own touch events, several fingers at once; then the
// same page on a desktop, where no touch control ever shows. Prints one line per check and exits 1 if any failed.
//
//   node touch_check.mjs PAGE_FOLDER
// With PARVOX_WEB_SHOTS set to a folder, the phone's whole screen is kept there at each step (touch-*.png).
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { chromium, devices } from 'playwright-core';

const root = resolve(process.argv[2] || '');
if (!process.argv[2]) {
  console.error('usage: node touch_check.mjs PAGE_FOLDER');
  process.exit(2);
}

const mimeTypes = new Map([['.html', 'text/html'], ['.js', 'text/javascript'], ['.wasm', 'application/wasm']]);
const server = createServer(async (request, response) => {
  const wanted = decodeURIComponent(new URL(request.url, 'http://page').pathname);
  const file = resolve(root, `.${wanted === '/' ? '/index.html' : wanted}`);
  const inside = file.startsWith(root + sep);
  if (!inside || !(await stat(file).then((s) => s.isFile(), () => false))) {
    response.writeHead(inside ? 404 : 403).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': mimeTypes.get(extname(file)) || 'application/octet-stream' });
  createReadStream(file).pipe(response);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const address = `http://127.0.0.1:${server.address().port}/`;

let failed = 0;
function verdict(name, ok, detail = '') {
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${name}${detail ? ` (${detail})` : ''}`);
  failed += ok ? 0 : 1;
  return ok;
}
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Waits, however slowly a busy machine runs the page, until test() gives a true value; the check fails after the
// seconds given. Returns that value.
async function until(name, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value || Date.now() > end) {
      verdict(name, Boolean(value), value ? '' : `not within ${seconds} s`);
      return value;
    }
    await pause(100);
  }
}

// The game's picture as the page shows it, in the game's own 1024 x 768 coordinates at one pixel in four:
// { at(x, y) -> [r, g, b] } for x, y in game pixels.
async function gamePicture(page) {
  const png = await page.locator('#canvas').screenshot();
  const rgba = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const small = new OffscreenCanvas(256, 192);
    const context = small.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(bitmap, 0, 0, 256, 192);
    return Array.from(context.getImageData(0, 0, 256, 192).data);
  }, png.toString('base64'));
  return { at: (x, y) => rgba.slice(((y >> 2) * 256 + (x >> 2)) * 4, ((y >> 2) * 256 + (x >> 2)) * 4 + 3) };
}

// The share of a game-coordinate box's sampled pixels for which test(colour) or test(colour, other) holds.
function shareOf(picture, [left, top, right, bottom], test, other = null) {
  let hits = 0;
  let all = 0;
  for (let y = top; y < bottom; y += 4) {
    for (let x = left; x < right; x += 4) {
      all += 1;
      hits += test(picture.at(x, y), other && other.at(x, y)) ? 1 : 0;
    }
  }
  return hits / all;
}
const unlike = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 48;
const yellowish = ([r, g, b]) => r > 200 && g > 200 && b < 90;
const missileColour = ([r, g, b]) => Math.abs(r - 0xd2) < 40 && Math.abs(g - 0xa6) < 40 && b > 215;
const whole = [0, 0, 1024, 768];
// On a phone the picture is small and its letters thin: a few of them in a box tell a screen.
const screenTests = {
  // The banner's blue title, and the white label of the menu's first row (other screens share the banner).
  menu: (p) => shareOf(p, [0, 0, 1024, 160], ([r, , b]) => b > 180 && b > r + 60) > 0.02 &&
    shareOf(p, [520, 335, 760, 375], ([r, g, b]) => r > 180 && g > 180 && b > 180) > 0.02,
  introduction: (p) => shareOf(p, [280, 600, 620, 745], yellowish) > 0.01 && shareOf(p, [140, 25, 240, 70], yellowish) < 0.01,
  play: (p) => shareOf(p, [140, 25, 240, 70], yellowish) > 0.02,
  paused: (p) => shareOf(p, [330, 340, 700, 400], yellowish) > 0.01,
};
// Waits for the screen and returns its picture (the last one taken, when it never came).
async function showsScreen(page, name, label) {
  let picture = null;
  await until(label, async () => {
    picture = await gamePicture(page);
    return screenTests[name](picture);
  });
  return picture;
}

// Where a game position lies on the page, through the canvas's place and size.
async function onPage(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return [box.x + (x * box.width) / 1024, box.y + (y * box.height) / 768];
}
async function middleOf(page, selector) {
  const box = await page.locator(selector).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

// Fingers on the emulated touch screen, through the browser's touch events: each finger goes down, moves and
// lifts on its own while the others stay down.
class Fingers {
  constructor(session) {
    this.session = session;
    this.down = new Map();
  }
  async send(type) {
    await this.session.send('Input.dispatchTouchEvent', { type, touchPoints: [...this.down.values()] });
  }
  async press(id, [x, y]) {
    this.down.set(id, { id, x, y, radiusX: 4, radiusY: 4, force: 1 });
    await this.send('touchStart');
  }
  async move(id, [x, y]) {
    Object.assign(this.down.get(id), { x, y });
    await this.send('touchMove');
  }
  // The browser lifts only the fingers a touch end names.
  async lift(id) {
    const finger = this.down.get(id);
    this.down.delete(id);
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
  }
  async tap(at) {
    await this.press(99, at);
    await pause(50);
    await this.lift(99);
    await pause(50);
  }
  async tapGame(page, x, y) {
    await this.tap(await onPage(page, x, y));
  }
}

let shots = 0;
async function keepShot(page, name) {
  if (process.env.PARVOX_WEB_SHOTS) {
    shots += 1;
    await page.screenshot({ path: join(process.env.PARVOX_WEB_SHOTS, `touch-${String(shots).padStart(2, '0')}-${name}.png`) });
  }
}

const readGameFile = (page, name) => page.evaluate((file) => {
  try {
    return new TextDecoder().decode(Module.FS.readFile(`/data/${file}`));
  } catch {
    return null;
  }
}, name);
const writeGameFile = (page, name, text) => page.evaluate(([file, content]) => Module.FS.writeFile(`/data/${file}`, content), [name, text]);

// The page's size as it shows now (the full screen, once the browser grants it, may be larger than the window).
const shownArea = (page) => page.evaluate(() => ({ width: window.innerWidth, height: window.innerHeight }));

// The picture: whole inside the page, its shape 4:3, as large as the page allows one way.
async function pictureFits(page, label) {
  const box = await page.locator('#canvas').boundingBox();
  const view = await shownArea(page);
  return verdict(`${label}: the picture is whole, 4:3 and as large as the screen allows`,
    Math.abs(box.width / box.height - 4 / 3) < 0.01 && box.x >= -0.5 && box.y >= -0.5 &&
      box.x + box.width <= view.width + 0.5 && box.y + box.height <= view.height + 0.5 &&
      (Math.abs(box.width - view.width) < 1 || Math.abs(box.height - view.height) < 1),
    `${box.width.toFixed(0)}x${box.height.toFixed(0)} in ${view.width}x${view.height}`);
}

// The shown controls: each at least 48 CSS pixels, inside the screen, none over the heads-up display along the
// picture's top.
async function controlsFit(page, label, selectors) {
  const canvas = await page.locator('#canvas').boundingBox();
  const view = await shownArea(page);
  const hudBottom = canvas.y + (110 * canvas.height) / 768;
  const problems = [];
  for (const selector of selectors) {
    const box = await page.locator(selector).boundingBox();
    if (!box) {
      problems.push(`${selector} not shown`);
      continue;
    }
    if (box.width < 47.5 || box.height < 47.5) {
      problems.push(`${selector} ${box.width}x${box.height}`);
    }
    if (box.x < 0 || box.y < 0 || box.x + box.width > view.width + 0.5 || box.y + box.height > view.height + 0.5) {
      problems.push(`${selector} off the screen`);
    }
    const overHud = box.y < hudBottom && box.y + box.height > canvas.y && box.x < canvas.x + canvas.width &&
      box.x + box.width > canvas.x;
    if (overHud) {
      problems.push(`${selector} over the heads-up display`);
    }
  }
  return verdict(`${label}: the controls are large enough for a thumb, on the screen and clear of the heads-up display`,
    problems.length === 0, problems.join('; '));
}

const visibleControls = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#touch, #touch *')].filter((e) => e.checkVisibility && e.checkVisibility()).length);

// A saved game's numbers: level, lives, score, ship x, y, angle, ..., then the viruses, missiles and mines.
function savedGame(text) {
  const n = (text || '').trim().split(/\s+/).map(Number);
  const [viruses, missiles] = [n[8], n[9]];
  const mines = [];
  for (let i = 11 + viruses * 7 + missiles * 3; i + 1 < n.length; i += 2) {
    mines.push([n[i], n[i + 1]]);
  }
  return { level: n[0], lives: n[1], score: n[2], x: n[3], y: n[4], angle: n[5], mines };
}

async function openPhone(browser, profile) {
  // The phone's own profile; one device pixel to a CSS pixel keeps the emulated screen cheap on a small machine.
  const context = await browser.newContext({ ...devices[profile], deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(message.text());
    }
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(address);
  await page.waitForSelector('#gate:not([hidden])', { timeout: 120000 });
  const fingers = new Fingers(await context.newCDPSession(page));
  return { context, page, errors, fingers };
}

// Pause, then save on the pause screen, and read what was written.
async function saveByTouch(page, fingers, label, before) {
  await fingers.tap(await middleOf(page, '#pause'));
  await page.waitForSelector('#save', { state: 'visible', timeout: 30000 });
  await fingers.tap(await middleOf(page, '#save'));
  return until(label, async () => {
    const text = await readGameFile(page, 'SavedGame.txt');
    return text !== null && text !== before ? text : null;
  }, 20);
}

// A game with one virus that never shows (far outside the window and standing still), so nothing meets the ship.
const quietGame = '0 3 500 470 340 0 0 0 1 0 0 -300 -300 -300 -300 600000 0 0 \n';
// The last level with one virus standing right above the ship, where the first missile meets it.
const lastVirusGame = '3 3 500 470 340 0 0 0 1 0 0 466 150 466 150 600000 0 0 \n';

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});

try {
  // Held upright: the menu, the screens and a game by taps; the controls with several fingers; save and load;
  // then the phone turned sideways.
  {
    const { context, page, errors, fingers } = await openPhone(browser, 'Pixel 5');
    const label = 'phone upright';
    verdict(`${label}: no touch control before the first touch`, (await visibleControls(page)) === 0);
    const gateText = await page.locator('#gate').innerText();
    const gate = await page.locator('#gate').boundingBox();
    verdict(`${label}: the start gate asks for a tap and fits the screen`, gateText.includes('Tap to start') &&
      gate.width <= 393.5 && gate.height <= 727.5, gateText.replace(/\s+/g, ' '));
    await keepShot(page, 'gate');
    await fingers.tap(await middleOf(page, '#gate'));
    await showsScreen(page, 'menu', `${label}: a tap on the gate shows the menu`);
    await pictureFits(page, label);
    const canvas = await page.locator('#canvas').boundingBox();
    verdict(`${label}: the picture sits at the top, leaving the room below for the thumbs`, Math.abs(canvas.y) < 1);
    verdict(`${label}: the menu shows no controls`, (await visibleControls(page)) === 0);
    await keepShot(page, 'menu');

    await fingers.tapGame(page, 600, 340);
    await until(`${label}: a tap on "Instructions" leaves the menu`, async () => !screenTests.menu(await gamePicture(page)));
    await fingers.tapGame(page, 512, 400);
    await showsScreen(page, 'menu', `${label}: a tap on the instructions goes back to the menu`);
    await fingers.tapGame(page, 600, 470);
    await showsScreen(page, 'introduction', `${label}: a tap on "Start New Game" leads to the first level`);
    await fingers.tapGame(page, 512, 400);
    await showsScreen(page, 'play', `${label}: a tap starts the level`);
    await page.waitForSelector('#stick', { state: 'visible', timeout: 30000 });
    await controlsFit(page, label, ['#stick', '#fire', '#mine', '#pause']);
    await keepShot(page, 'play');

    await fingers.tap(await middleOf(page, '#pause'));
    await showsScreen(page, 'paused', `${label}: the pause button pauses`);
    await controlsFit(page, `${label}, paused`, ['#resume', '#save', '#load']);
    await keepShot(page, 'paused');
    await fingers.tap(await middleOf(page, '#resume'));
    await showsScreen(page, 'play', `${label}: resume goes back to the level`);

    // A game to start from, loaded on the pause screen.
    await writeGameFile(page, 'SavedGame.txt', quietGame);
    await fingers.tap(await middleOf(page, '#pause'));
    await page.waitForSelector('#load', { state: 'visible', timeout: 30000 });
    await fingers.tap(await middleOf(page, '#load'));
    await fingers.tap(await middleOf(page, '#resume'));
    const loaded = await showsScreen(page, 'play', `${label}: the loaded game plays on`);

    // Three fingers: the stick pushed left and up, fire held, and the mine button while both are held.
    const [stickX, stickY] = await middleOf(page, '#stick');
    const reach = (await page.locator('#stick').boundingBox()).width * 0.4;
    await fingers.press(1, [stickX, stickY]);
    await fingers.move(1, [stickX - reach, stickY - reach]);
    await fingers.press(2, await middleOf(page, '#fire'));
    await fingers.tap(await middleOf(page, '#mine'));
    await until(`${label}: steering and firing at once turn and move the ship and launch missiles`, async () => {
      const now = await gamePicture(page);
      return shareOf(now, [300, 200, 700, 560], unlike, loaded) > 0.002 && shareOf(now, whole, missileColour) > 0;
    });
    await fingers.lift(2);
    await fingers.lift(1);
    const afterFlight = savedGame(await saveByTouch(page, fingers, `${label}: save on the pause screen writes the game`, quietGame));
    verdict(`${label}: the game saved is the one loaded by touch (lives 3, score 500 and up)`,
      afterFlight.lives === 3 && afterFlight.score >= 500, JSON.stringify(afterFlight));
    verdict(`${label}: the ship turned and moved`, afterFlight.angle !== 0 &&
      (afterFlight.x !== 470 || afterFlight.y !== 340), JSON.stringify(afterFlight));
    verdict(`${label}: the mine button laid a mine while the other fingers steered and fired`, afterFlight.mines.length === 1);

    // The mine dragged with a finger on the picture, to a corner of the field the ship seldom crosses.
    await fingers.tap(await middleOf(page, '#resume'));
    await showsScreen(page, 'play', `${label}: resumed to drag the mine`);
    const [mineX, mineY] = afterFlight.mines[0] || [0, 0];
    await fingers.press(3, await onPage(page, mineX + 12, mineY + 12));
    for (let step = 1; step <= 8; step += 1) {
      await fingers.move(3, await onPage(page, mineX + 12 + ((150 - mineX) * step) / 8, mineY + 12 + ((650 - mineY) * step) / 8));
    }
    await fingers.lift(3);
    const dragged = savedGame(await saveByTouch(page, fingers, `${label}: saved after the drag`,
      await readGameFile(page, 'SavedGame.txt')));
    const [draggedX, draggedY] = dragged.mines[0] || [0, 0];
    verdict(`${label}: a finger drags the laid mine`, Math.abs(draggedX - 150) < 12 && Math.abs(draggedY - 650) < 12,
      `from ${mineX},${mineY} to ${draggedX},${draggedY}`);

    // Turned sideways during play: the game pauses, the picture stays whole and 4:3 and the controls move beside it.
    await fingers.tap(await middleOf(page, '#resume'));
    await showsScreen(page, 'play', `${label}: resumed before turning the phone`);
    await page.setViewportSize(devices['Pixel 5 landscape'].viewport);
    await showsScreen(page, 'paused', 'phone turned: the game pauses');
    await pictureFits(page, 'phone turned');
    await controlsFit(page, 'phone turned, paused', ['#resume', '#save', '#load']);
    await keepShot(page, 'turned-paused');
    await fingers.tap(await middleOf(page, '#resume'));
    const sideways = await showsScreen(page, 'play', 'phone turned: resume plays on');
    verdict('phone turned: the controls sit beside the picture', await page.evaluate(() => document.getElementById('touch').dataset.room === 'sides'));
    await controlsFit(page, 'phone turned', ['#stick', '#fire', '#mine', '#pause']);
    await keepShot(page, 'turned-play');
    const [sideX, sideY] = await middleOf(page, '#stick');
    await fingers.press(1, [sideX, sideY]);
    await fingers.move(1, [sideX + reach, sideY - reach]);
    await until('phone turned: the stick flies the ship', async () =>
      shareOf(await gamePicture(page), [0, 110, 1024, 768], unlike, sideways) > 0.0005);
    await fingers.lift(1);
    await page.setViewportSize(devices['Pixel 5'].viewport);
    await showsScreen(page, 'paused', 'phone upright again: the game pauses');
    await pictureFits(page, 'phone upright again');
    verdict(`${label}: no error on the console`, errors.length === 0, errors.slice(0, 3).join(' | '));
    await context.close();
  }

  // Sideways from the start: the last level from a kept save by a tap on the menu, its last virus shot, the win
  // screen, and the initials of the high score picked by touch.
  {
    const { context, page, errors, fingers } = await openPhone(browser, 'Pixel 5 landscape');
    const label = 'phone sideways';
    await writeGameFile(page, 'SavedGame.txt', lastVirusGame);
    await fingers.tap(await middleOf(page, '#gate'));
    await showsScreen(page, 'menu', `${label}: a tap on the gate shows the menu`);
    await pictureFits(page, label);
    await fingers.tapGame(page, 600, 520);
    await showsScreen(page, 'play', `${label}: a tap on "Load Saved Game" loads the last level`);
    await fingers.press(1, await middleOf(page, '#fire'));
    await until(`${label}: the fire button shoots the last virus and the level ends`, async () =>
      !(await page.isVisible('#stick')), 60);
    await fingers.lift(1);
    await until(`${label}: the win screen shows`, async () => {
      // Lines scrolling up a black screen, the first of them yellow.
      const picture = await gamePicture(page);
      const black = shareOf(picture, [0, 160, 1024, 768], ([r, g, b]) => r + g + b < 30);
      return black > 0.8 && shareOf(picture, [0, 160, 1024, 768], yellowish) > 0.001;
    });
    await fingers.tapGame(page, 512, 400);
    await page.waitForSelector('#letters-panel', { state: 'visible', timeout: 60000 });
    verdict(`${label}: the high scores offer a row and the letters show`, true);
    await controlsFit(page, label, ['#letters-panel button >> nth=0', '#letters-done', '#rub-out']);
    await keepShot(page, 'letters');
    for (const letter of ['T', 'X', '⌫', 'C', 'H']) {
      await fingers.tap(await middleOf(page, `#letters-panel button:text-is("${letter}")`));
    }
    await fingers.tap(await middleOf(page, '#letters-done'));
    await until(`${label}: the initials picked by touch are in the high scores`, async () =>
      /^TCH \d+$/m.test(await readGameFile(page, 'HighScores.txt') || ''), 20);
    await showsScreen(page, 'menu', `${label}: then the menu`);
    verdict(`${label}: the letters are gone with the table`, (await visibleControls(page)) === 0);
    verdict(`${label}: no error on the console`, errors.length === 0, errors.slice(0, 3).join(' | '));
    await context.close();
  }

  // A desktop: mouse and keys only, through a game; the touch controls never show.
  {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    await page.goto(address);
    await page.waitForSelector('#gate:not([hidden])', { timeout: 120000 });
    let shown = 0;
    const look = async () => {
      shown += await visibleControls(page);
    };
    verdict('desktop: the start gate asks for a click or a key',
      (await page.locator('#gate').innerText()).includes('Click or press a key to start'));
    await page.locator('#gate').click();
    await showsScreen(page, 'menu', 'desktop: the menu shows');
    await look();
    await page.mouse.click(...(await onPage(page, 600, 470)));
    await pause(500);
    verdict('desktop: a click on a menu row does nothing, as before', screenTests.menu(await gamePicture(page)));
    await page.keyboard.press('Enter', { delay: 60 });
    await showsScreen(page, 'introduction', 'desktop: Enter leads to the first level');
    await look();
    await page.keyboard.press('Enter', { delay: 60 });
    await showsScreen(page, 'play', 'desktop: Enter starts the level');
    await page.mouse.click(...(await onPage(page, 200, 600)));
    await look();
    await page.keyboard.press('p', { delay: 60 });
    await showsScreen(page, 'paused', 'desktop: P pauses');
    await look();
    verdict('desktop: no touch control was ever shown', shown === 0 &&
      !(await page.evaluate(() => document.body.classList.contains('touch'))));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

console.log(failed === 0 ? 'All touch checks passed' : `${failed} touch check(s) failed`);
process.exit(failed === 0 ? 0 : 1);
