// What a player of the browser build meets, measured in Debian's Chromium on 127.0.0.1: the sizes of what the
// page loads, the time from opening the address to the start gate and from the first key to the game's first
// frame, and on the menu and in level 4 how many of the browser's animation frames the game drew a picture in
// and how long the game's part of a frame took (as a share of a 60 Hz frame).
//
//   node bench/browser_bench.mjs PAGE_FOLDER [SECONDS]
// Needs playwright-core (installed in tests/web by tests/web/run_browser_checks.sh).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(fileURLToPath(new URL('../tests/web/package.json', import.meta.url)));
const { chromium } = require('playwright-core');

const folder = process.argv[2];
const seconds = Number(process.argv[3] || 5);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

const server = createServer(async (request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = join(folder, path === '/' ? 'index.html' : path);
  try {
    const body = await readFile(file);
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' }).end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/`;

console.log('Sizes:');
for (const name of ['parvox.wasm', 'parvox.js', 'parvox.data']) {
  const bytes = (await stat(join(folder, name))).size;
  console.log(`  ${name.padEnd(12)} ${(bytes / 1048576).toFixed(2)} MB`);
}

// Counts every animation frame, the time its callbacks took, and whether anything was drawn on a canvas in it.
const meter = () => {
  const frames = { count: 0, drawn: 0, busy: 0 };
  let drewThisFrame = false;
  window.__frames = frames;
  const mark = (proto, names) => {
    for (const name of names) {
      const original = proto[name];
      if (original) {
        proto[name] = function (...args) {
          drewThisFrame = true;
          return original.apply(this, args);
        };
      }
    }
  };
  mark(WebGLRenderingContext.prototype, ['drawArrays', 'drawElements']);
  if (window.WebGL2RenderingContext) {
    mark(WebGL2RenderingContext.prototype, ['drawArrays', 'drawElements']);
  }
  mark(CanvasRenderingContext2D.prototype, ['putImageData', 'drawImage']);
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const begin = performance.now();
    drewThisFrame = false;
    callback(time);
    frames.count += 1;
    frames.busy += performance.now() - begin;
    frames.drawn += drewThisFrame ? 1 : 0;
  });
};

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
try {
  const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
  await page.addInitScript(meter);
  const opened = Date.now();
  await page.goto(address);
  await page.waitForSelector('#gate:not([hidden])', { timeout: 120000 });
  const gate = Date.now() - opened;
  const before = await page.evaluate(() => window.__frames.drawn);
  const clicked = Date.now();
  await page.locator('#gate').click();
  while ((await page.evaluate(() => window.__frames.drawn)) === before) {
    await sleep(5);
  }
  const firstFrame = Date.now() - clicked;
  console.log(`Opening the address to the start gate: ${gate} ms; the first key to the game's first frame: ${firstFrame} ms`);

  const measure = async (label) => {
    const start = await page.evaluate(() => ({ ...window.__frames }));
    await sleep(seconds * 1000);
    const end = await page.evaluate(() => ({ ...window.__frames }));
    const frames = end.count - start.count;
    const drawn = end.drawn - start.drawn;
    const busy = (end.busy - start.busy) / frames;
    console.log(`${label.padEnd(8)} ${(frames / seconds).toFixed(1)} browser frames/s; game pictures per browser frame ` +
      `${(drawn / frames).toFixed(3)}; the game's part of a frame ${busy.toFixed(2)} ms (${(busy / (1000 / 60)).toFixed(3)} of a 60 Hz frame)`);
  };
  await measure('menu');
  await page.evaluate(() => Module.FS.writeFile('/data/SavedGame.txt',
    '3 3 0 470 340 0 0 0 4 0 0 -49 600 1073 650 60000 0 0.03 1073 450 -49 760 60000 1 -0.025 ' +
    '60 130 900 130 60000 0.1 0.02 -49 300 1073 200 60000 0.5 0.01 \n'));
  await page.keyboard.press('l');
  await sleep(500);
  await measure('level 4');
} finally {
  await browser.close();
  server.close();
}
