// What the touch controls cost a phone player, measured in Debian's Chromium emulating a phone held upright:
// the browser frames from a touch of the pause and resume buttons to the frame whose picture shows it, beside the
// same for the P key; the browser's frame rate and the game's part of a frame in the last level with the controls
// shown and without (the same page, opened by a click instead of a touch); and the bytes the page adds for them.
//
//   node bench/touch_bench.mjs PAGE_FOLDER [SECONDS] [ROUNDS]
// Needs playwright-core (installed in tests/web by tests/web/run_browser_checks.sh).
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { extname, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(fileURLToPath(new URL('../tests/web/package.json', import.meta.url)));
const { chromium, devices } = require('playwright-core');

const folder = resolve(process.argv[2] || '.');
const seconds = Number(process.argv[3] || 5);
const rounds = Number(process.argv[4] || 8);

const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://page').pathname);
  const file = resolve(folder, `.${path === '/' ? '/index.html' : path}`);
  let ok = false;
  try {
    ok = file.startsWith(folder + sep) && statSync(file).isFile();
  } catch {
    ok = false;
  }
  if (!ok) {
    response.writeHead(404).end();
    return;
  }
  const wasm = extname(file) === '.wasm';
  response.writeHead(200, { 'Content-Type': wasm ? 'application/wasm' : extname(file) === '.js' ? 'text/javascript' : 'text/html' });
  createReadStream(file).pipe(response);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const address = `http://127.0.0.1:${server.address().port}/`;
const wait = (ms) => new Promise((done) => setTimeout(done, ms));

// Numbers every animation frame and notes which drew on the canvas, when an input arrived (the number of the frame
// that can first answer it) and in which frame the game told the page of a new panel (pause or play).
const frameLog = () => {
  const log = { frame: 0, busy: 0, drawn: [], inputs: [], panels: [] };
  window.__log = log;
  let drew = false;
  for (const proto of [WebGLRenderingContext.prototype, window.WebGL2RenderingContext && WebGL2RenderingContext.prototype,
    CanvasRenderingContext2D.prototype]) {
    for (const name of ['drawArrays', 'drawElements', 'putImageData']) {
      const original = proto && proto[name];
      if (original) {
        proto[name] = function (...args) {
          drew = true;
          return original.apply(this, args);
        };
      }
    }
  }
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const begin = performance.now();
    drew = false;
    callback(time);
    log.busy += performance.now() - begin;
    log.drawn.push(drew);
    log.frame += 1;
  });
  for (const type of ['pointerdown', 'keydown']) {
    window.addEventListener(type, () => log.inputs.push(log.frame), true);
  }
};

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const lastLevel = '3 3 0 470 340 0 0 0 4 0 0 -49 600 1073 650 60000 0 0.03 1073 450 -49 760 60000 1 -0.025 ' +
  '60 130 900 130 60000 0.1 0.02 -49 300 1073 200 60000 0.5 0.01 \n';

async function openPhone(byTouch) {
  const context = await browser.newContext({ ...devices['Pixel 5'], deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.addInitScript(frameLog);
  await page.goto(address);
  await page.waitForSelector('#gate:not([hidden])', { timeout: 120000 });
  await page.evaluate((text) => Module.FS.writeFile('/data/SavedGame.txt', text), lastLevel);
  const session = await context.newCDPSession(page);
  const touchAt = async ([x, y]) => {
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const box = await page.locator('#gate').boundingBox();
  if (byTouch) {
    await touchAt([box.x + box.width / 2, box.y + box.height / 2]);
  } else {
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }
  await wait(3000);
  await page.keyboard.press('l');
  await wait(1500);
  await page.evaluate(() => {
    const told = Module.showTouchPanel;
    Module.showTouchPanel = (panel) => {
      window.__log.panels.push({ panel, frame: window.__log.frame });
      told(panel);
    };
  });
  return { context, page, touchAt };
}

// Frames from an input to the frame in which the game shows its answer: 1 is the very next frame.
async function framesToAnswer(page, act, panel) {
  const before = await page.evaluate(() => ({ inputs: window.__log.inputs.length, panels: window.__log.panels.length }));
  await act();
  for (let tries = 0; tries < 200; tries += 1) {
    const found = await page.evaluate(([from, wanted]) => {
      const log = window.__log;
      const told = log.panels.slice(from.panels).find((p) => p.panel === wanted);
      const input = log.inputs[from.inputs];
      if (!told || input === undefined || log.frame <= told.frame) {
        return null;
      }
      return { frames: told.frame - input + 1, drawn: log.drawn[told.frame] };
    }, [before, panel]);
    if (found) {
      return found;
    }
    await wait(20);
  }
  return { frames: NaN, drawn: false };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

try {
  {
    const { context, page, touchAt } = await openPhone(true);
    const middle = async (selector) => {
      const box = await page.locator(selector).boundingBox();
      return [box.x + box.width / 2, box.y + box.height / 2];
    };
    const touches = [];
    const keys = [];
    for (let round = 0; round < rounds; round += 1) {
      touches.push(await framesToAnswer(page, async () => touchAt(await middle('#pause')), 2));
      touches.push(await framesToAnswer(page, async () => touchAt(await middle('#resume')), 1));
      keys.push(await framesToAnswer(page, () => page.keyboard.press('p'), 2));
      keys.push(await framesToAnswer(page, () => page.keyboard.press('p'), 1));
    }
    const describe = (list) => `median ${median(list.map((m) => m.frames))} (all: ${list.map((m) => m.frames).join(' ')}; ` +
      `the answering frame drew the picture in ${list.filter((m) => m.drawn).length} of ${list.length})`;
    console.log(`Browser frames from a touch of pause or resume to the picture showing it: ${describe(touches)}`);
    console.log(`Browser frames from the P key to the picture showing it:                  ${describe(keys)}`);
    await context.close();
  }

  const frameRate = async (byTouch) => {
    const { context, page } = await openPhone(byTouch);
    const shown = await page.isVisible('#stick');
    const start = await page.evaluate(() => ({ frame: window.__log.frame, busy: window.__log.busy,
      drawn: window.__log.drawn.filter(Boolean).length }));
    await wait(seconds * 1000);
    const end = await page.evaluate(() => ({ frame: window.__log.frame, busy: window.__log.busy,
      drawn: window.__log.drawn.filter(Boolean).length }));
    await context.close();
    const frames = end.frame - start.frame;
    const busy = (end.busy - start.busy) / frames;
    console.log(`Last level, controls ${shown ? 'shown ' : 'hidden'}: ${(frames / seconds).toFixed(1)} browser frames/s, ` +
      `game pictures per frame ${((end.drawn - start.drawn) / frames).toFixed(3)}, the game's part of a frame ` +
      `${busy.toFixed(2)} ms (${(busy / 10).toFixed(3)} of the 10 ms update step)`);
    return frames / seconds;
  };
  const withControls = await frameRate(true);
  const without = await frameRate(false);
  console.log(`Frame rate with the controls against without: ${(withControls / without).toFixed(3)}`);

  const size = (name) => statSync(resolve(folder, name)).size;
  console.log(`The page's touch controls: touch.js ${size('touch.js')} bytes; the whole page loads ` +
    `${['index.html', 'page.js', 'touch.js', 'parvox.js', 'parvox.wasm', 'parvox.data'].map(size).reduce((a, b) => a + b, 0)} bytes`);
} finally {
  await browser.close();
  server.close();
}
