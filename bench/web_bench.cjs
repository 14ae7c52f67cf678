// Measures the web page in headless Chromium (a benchmark, never a test):
//  - the download: every file of the site folder, plain and gzip -9;
//  - how fast a key is answered: in the Teacher editor of a design with
//    N = 1000 observations, the time from the key press to the last frame
//    of the answer (the editor redrawn with its new mean squares);
//  - a large design and the largest legal designs in Student mode: the time
//    from the last key of the levels dialog to the menu, whether it got
//    there, the frames painted while it computed, and the longest gap between
//    two animation frames of the page meanwhile (the page must stay live);
//  - the maker page: its download (the files make.html loads, gzip -9), and
//    a class set of 300 exercises of W = 1, B = 1 (3 x 2), S = 4 with text,
//    csv-long and moodle, from the click on "Download class set" to the zip
//    (goal: at most 5 s).
//
// Usage (after the web build):
//   node bench/web_bench.cjs --site build-web/site --node-modules build-web/npm/node_modules \
//     [--chromium /usr/bin/chromium]
'use strict';

const fs = require('fs');
const path = require('path');
const {startServer} = require(path.join(__dirname, '..', 'tests', 'web', 'static_server.cjs'));
const zlib = require('zlib');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
const {chromium} = require(path.join(path.resolve(args['node-modules']), 'playwright-core'));
const site = path.resolve(args.site);

function sizes() {
  let plain = 0;
  let packed = 0;
  let program = 0;
  console.log('file                 bytes   gzip -9');
  for (const name of fs.readdirSync(site).sort()) {
    if (fs.statSync(path.join(site, name)).isDirectory()) continue;  // katex/: the maker page's
    const bytes = fs.readFileSync(path.join(site, name));
    const gz = zlib.gzipSync(bytes, {level: 9}).length;
    plain += bytes.length;
    packed += gz;
    if (name === 'kestra.wasm' || name === 'kestra.js') program += gz;
    console.log(`${name.padEnd(18)} ${String(bytes.length).padStart(8)} ${String(gz).padStart(9)}`);
  }
  console.log(`${'all'.padEnd(18)} ${String(plain).padStart(8)} ${String(packed).padStart(9)}`);
  console.log(`kestra.wasm + kestra.js, gzip -9: ${program} bytes`);
}

// Frame arrivals and animation-frame gaps, recorded inside the page.
async function instrument(page) {
  await page.evaluate(() => {
    window.bench = {frames: [], keys: [], maxGap: 0, last: performance.now()};
    worker.addEventListener('message', (e) => {
      if (e.data.type === 'frame') window.bench.frames.push([performance.now(), e.data.data.length]);
    });
    window.addEventListener('keydown', () => window.bench.keys.push(performance.now()), true);
    const tick = (now) => {
      window.bench.maxGap = Math.max(window.bench.maxGap, now - window.bench.last);
      window.bench.last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

function lastRow(rows) {
  for (let i = rows.length - 1; i >= 0; --i) if (rows[i].trim() !== '') return rows[i];
  return '';
}

async function waitPrompt(page, text, timeout) {
  await page.waitForFunction((t) => {
    const rows = window.kestraScreenRows();
    for (let i = rows.length - 1; i >= 0; --i) if (rows[i].trim() !== '') return rows[i].endsWith(t);
    return false;
  }, text, {timeout, polling: 5});
}

async function keyLatency(browser, base) {
  const page = await browser.newPage();
  await page.goto(base + '/?seed=1,2,3');
  await waitPrompt(page, 'or Q to quit :', 15000);
  await page.click('#screen');
  const k = page.keyboard;
  await k.type('t');
  await k.type('b1');
  await k.press('Enter');
  await k.type('s500');
  await k.press('Enter');
  await k.press('Control+KeyQ');
  await page.waitForFunction(() => window.kestraScreenRows().join('\n').includes('Levels Specifications:'));
  await k.press('Control+KeyQ');
  await waitPrompt(page, 'type Ctrl-Q to proceed:', 60000);
  await instrument(page);
  // Enter pressed on the keyboard (through the browser's key events and the
  // terminal component), and the same input handed to the worker directly.
  for (const how of ['keyboard', 'direct']) {
    const times = [];
    for (let round = 0; round < 10; ++round) {
      await k.type('1');
      await page.waitForFunction(() => window.kestraScreenRows().some((r) => r.trim() === 'A1:'));
      await k.type(String(round + 1));
      await page.waitForFunction(() => window.kestraScreenRows().some((r) => /^A1: *\d/.test(r)));
      await page.evaluate(() => { window.bench.frames = []; window.bench.keys = []; });
      if (how === 'keyboard') {
        await k.press('Enter');
      } else {
        await page.evaluate(() => {
          window.bench.keys.push(performance.now());
          worker.postMessage({type: 'input', data: '\r'});
        });
      }
      await waitPrompt(page, 'type Ctrl-Q to proceed:', 10000);
      await page.waitForTimeout(50);  // any later frame of the same answer
      const {frames, keys} = await page.evaluate(() => window.bench);
      times.push(frames[frames.length - 1][0] - keys[0]);
    }
    times.sort((a, b) => a - b);
    console.log(`N = 1000, Teacher editor, a new estimate entered (${how}): key to the last frame of ` +
                `the answer median ${times[5].toFixed(1)} ms, best ${times[0].toFixed(1)} ms, ` +
                `worst ${times[9].toFixed(1)} ms`);
  }
  await page.close();
}

async function designRun(browser, base, name, keys) {
  const page = await browser.newPage();
  await page.goto(base + '/?seed=1,2,3');
  await waitPrompt(page, 'or Q to quit :', 15000);
  await page.click('#screen');
  await instrument(page);
  const k = page.keyboard;
  await k.type('s');
  for (const key of keys.slice(0, -1)) {
    if (key.startsWith('!')) await k.press(key.slice(1)); else await k.type(key);
  }
  await page.evaluate(() => { window.bench.frames = []; window.bench.maxGap = 0; window.bench.last = performance.now(); });
  const start = Date.now();
  await k.press(keys[keys.length - 1].slice(1));
  let outcome = 'reached the Student menu';
  try {
    await page.waitForFunction(() => {
      const text = window.kestraScreenRows().join('\n');
      return text.includes('Ctrl-Q to Quit :') || text.includes('Halting') ||
             /has (ended|stopped)/.test(document.getElementById('status').textContent);
    }, null, {timeout: 280000, polling: 50});
    const text = (await page.evaluate(() => window.kestraScreenRows())).join('\n');
    if (!text.includes('Ctrl-Q to Quit :')) outcome = 'did not finish: ' + lastRow(text.split('\n')).trim() + ' / ' + await page.textContent('#status');
  } catch (e) {
    outcome = 'still computing after 280 s';
  }
  const seconds = (Date.now() - start) / 1000;
  const {frames, maxGap} = await page.evaluate(() => window.bench);
  console.log(`${name}: ${outcome} in ${seconds.toFixed(1)} s; ${frames.length} frames painted meanwhile; ` +
              `longest gap between the page's animation frames ${maxGap.toFixed(0)} ms`);
  await page.close();
}

// The files the maker page loads (the page, its scripts and styles, the
// program, KaTeX with the fonts a browser takes, WOFF2), gzip -9.
function makerSize() {
  const names = ['make.html', 'make_page.js', 'make_worker.js', 'make.css', 'fflate.js',
                 'kestra_make.js', 'kestra_make.wasm', 'katex/katex.min.js', 'katex/katex.min.css'];
  const fonts = fs.readdirSync(path.join(site, 'katex/fonts')).filter((f) => f.endsWith('.woff2'));
  let packed = 0;
  let plain = 0;
  let program = 0;
  let fontBytes = 0;
  for (const name of [...names, ...fonts.map((f) => 'katex/fonts/' + f)]) {
    const bytes = fs.readFileSync(path.join(site, name));
    const gz = zlib.gzipSync(bytes, {level: 9}).length;
    plain += bytes.length;
    packed += gz;
    if (name.startsWith('kestra_make.')) program += gz;
    if (name.startsWith('katex/fonts/')) fontBytes += gz;
  }
  console.log(`maker page: kestra_make.wasm + kestra_make.js, gzip -9: ${program} bytes; ` +
              `KaTeX's WOFF2 fonts: ${fontBytes} bytes`);
  console.log(`maker page: ${names.length + fonts.length} files, ${plain} bytes, gzip -9: ${packed} bytes ` +
              `(KaTeX's fonts as WOFF2, loaded only as a formula needs them)`);
}

async function makerRun(browser, base) {
  const context = await browser.newContext({acceptDownloads: true});
  const page = await context.newPage();
  await page.goto(base + '/make.html');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Ready.', null,
                             {timeout: 60000});
  for (const [id, value] of [['within', '1'], ['between', '1'], ['subjects', '4'], ['levels', '3,2'],
                             ['count', '300'], ['secret', 'bench secret']]) {
    await page.fill('#' + id, value);
  }
  for (const name of ['text', 'csv-long', 'moodle']) await page.check('#format-' + name);
  for (const times of [1, 2, 3]) {
    const start = Date.now();
    const [download] = await Promise.all([page.waitForEvent('download', {timeout: 120000}),
                                          page.click('#download')]);
    const seconds = (Date.now() - start) / 1000;
    const size = fs.statSync(await download.path()).size;
    console.log(`maker page, 300 exercises (W = 1, B = 1 3 x 2, S = 4; text, csv-long, moodle), ` +
                `run ${times}: click to class-set.zip (${size} bytes) in ${seconds.toFixed(2)} s`);
  }
  await context.close();
}

async function main() {
  sizes();
  makerSize();
  const {server, base} = await startServer(site);
  const browser = await chromium.launch({
    executablePath: args.chromium || '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    await makerRun(browser, base);
    if (args['maker-only']) return;
    await keyLatency(browser, base);
    // B = 1 with 2 levels, S = 4096: 8192 observations.
    await designRun(browser, base, 'a large design, B = 1 (2 levels), S = 4096 (N = 8192)',
                    ['b1', '!Enter', 's4096', '!Enter', '!Control+KeyQ', '!Control+KeyQ']);
    // The largest designs: the most observations with one factor, with
    // eight factors, and the most terms.
    await designRun(browser, base, 'largest design, W = 1 (10922 levels), S = 3 (N = 32766, 4 terms)',
                    ['w1', '!Enter', 's3', '!Enter', '!Control+KeyQ', 'a10922', '!Enter', '!Control+KeyQ']);
    await designRun(browser, base, 'largest design, W = 4, B = 4 (2 levels), S = 127 (N = 32512, 272 terms)',
                    ['w4', '!Enter', 'b4', '!Enter', 's127', '!Enter', '!Control+KeyQ', '!Control+KeyQ']);
    await designRun(browser, base, 'largest design, W = 7, B = 4 (2 levels), S = 15 (N = 30720, 2176 terms)',
                    ['w7', '!Enter', 'b4', '!Enter', 's15', '!Enter', '!Control+KeyQ', '!Control+KeyQ']);
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
