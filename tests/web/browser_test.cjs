// The web page in a real browser: headless Chromium loads the page from a
// local static server, a Student and a Teacher session are typed as a user
// types them, the screen is read back from the terminal component, and every
// file the page offers is downloaded and compared byte for byte with the file
// the terminal program writes for the same keys, seeds and option words.
//
// Usage: node browser_test.cjs --site DIR --kestra PATH --node-modules DIR
//          [--chromium PATH] [--screenshot FILE]
'use strict';

const {spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {startServer} = require('./static_server.cjs');

function parseArgs(argv) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error('bad argument ' + argv[i]);
    args[argv[i].slice(2)] = argv[i + 1];
  }
  for (const need of ['site', 'kestra', 'node-modules']) {
    if (!args[need]) throw new Error('missing --' + need);
  }
  return args;
}

const args = parseArgs(process.argv.slice(2));
const {chromium} = require(path.join(path.resolve(args['node-modules']), 'playwright-core'));
const WAIT_MS = 15000;

class TestFailure extends Error {}

function check(condition, what) {
  if (!condition) throw new TestFailure(what);
}

// Starts python's static server on a free port of the loopback address.

// A session in the page: keys are typed into the terminal component as real
// key presses, and every byte they stand for is kept, so that the terminal
// program can be given the very same input.
class PageSession {
  constructor(page) {
    this.page = page;
    this.sent = '';
  }

  async rows() {
    return this.page.evaluate(() => window.kestraScreenRows());
  }

  async dump() {
    return (await this.rows()).map((r) => '|' + r).join('\n');
  }

  // Waits until test(rows) holds.
  async waitUntil(test, what) {
    const end = Date.now() + WAIT_MS;
    for (;;) {
      const rows = await this.rows();
      if (test(rows)) return rows;
      if (Date.now() > end) {
        throw new TestFailure('timed out waiting for ' + what + '\n' + rows.map((r) => '|' + r).join('\n'));
      }
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  waitFor(text) {
    return this.waitUntil((rows) => rows.join('\n').includes(text), JSON.stringify(text));
  }

  // Waits until the last non-blank row ends with text (a prompt waiting).
  waitPrompt(text) {
    return this.waitUntil((rows) => lastRow(rows).endsWith(text), 'the prompt ' + JSON.stringify(text));
  }

  async type(text) {
    await this.page.keyboard.type(text);
    this.sent += text;
  }

  async press(key, bytes) {
    await this.page.keyboard.press(key);
    this.sent += bytes;
  }

  enter() { return this.press('Enter', '\r'); }
  ctrlQ() { return this.press('Control+KeyQ', '\x11'); }
  escape() { return this.press('Escape', '\x1b'); }

  async status() {
    return this.page.textContent('#status');
  }

  async fileNames() {
    return this.page.$$eval('#file-list a', (links) => links.map((a) => a.textContent));
  }

  async waitForFile(name) {
    await this.page.waitForFunction(
        (n) => [...document.querySelectorAll('#file-list a')].some((a) => a.textContent === n), name,
        {timeout: WAIT_MS});
  }

  // Clicks the file's download link and returns the bytes downloaded.
  async download(name) {
    const [download] = await Promise.all([
      this.page.waitForEvent('download', {timeout: WAIT_MS}),
      this.page.click(`#file-list a:text-is("${name}")`),
    ]);
    check(download.suggestedFilename() === name,
          `the link of ${name} downloads as ${download.suggestedFilename()}`);
    return fs.readFileSync(await download.path());
  }

  async waitEnded() {
    await this.page.waitForFunction(() => /has (ended|stopped)/.test(document.getElementById('status').textContent),
                                    null, {timeout: WAIT_MS});
  }
}

function lastRow(rows) {
  for (let i = rows.length - 1; i >= 0; --i) {
    if (rows[i].trim() !== '') return rows[i];
  }
  return '';
}

// The terminal program with the same keys, seeds and option words on a pipe;
// returns the folder it ran in.
const tempDirs = [];

function runTerminalProgram(keys, seed, programArgs) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kestra-web-terminal-'));
  tempDirs.push(dir);
  const result = spawnSync(path.resolve(args.kestra), programArgs, {
    cwd: dir,
    input: Buffer.from(keys, 'latin1'),
    env: {PATH: process.env.PATH, HOME: dir, TERM: 'dumb', KESTRA_SEED: seed,
          KESTRA_RECORD_DIR: path.join(dir, 'no-record')},
    timeout: 30000,
  });
  check(result.status === 0,
        `the terminal program ended with ${result.status} (${result.signal || ''}): ${result.stderr}`);
  return dir;
}

function sameBytes(name, fromPage, dir) {
  const file = path.join(dir, name);
  check(fs.existsSync(file), `the terminal program wrote no ${name}`);
  const fromTerminal = fs.readFileSync(file);
  if (!fromPage.equals(fromTerminal)) {
    let at = 0;
    while (at < fromPage.length && at < fromTerminal.length && fromPage[at] === fromTerminal[at]) ++at;
    throw new TestFailure(`${name} from the page (${fromPage.length} bytes) differs from the terminal ` +
                          `program's (${fromTerminal.length} bytes) at byte ${at}:\n` +
                          `page:     ${JSON.stringify(fromPage.subarray(at, at + 60).toString('latin1'))}\n` +
                          `terminal: ${JSON.stringify(fromTerminal.subarray(at, at + 60).toString('latin1'))}`);
  }
}

// Every non-blank row in rows is a line of the file (CR LF lines), in order.
function rowsAreLinesOf(rows, bytes, what) {
  const lines = bytes.toString('latin1').split('\r\n').map((l) => l.replace(/ +$/, ''));
  let from = 0;
  for (const row of rows) {
    if (row.trim() === '') continue;
    const at = lines.indexOf(row, from);
    check(at >= 0, `${what}: the screen row ${JSON.stringify(row)} is not a line of the file`);
    from = at + 1;
  }
}

// Palette index of the terminal's colours for DOS colours (red and blue swap).
const PALETTE = {lightCyan: 14, yellow: 11, green: 2, white: 15};

async function coloursOf(page, row, fromCol, toCol) {
  const colours = await page.evaluate(() => window.kestraScreenColours());
  return colours[row - 1].slice(fromCol - 1, toCol);
}

async function openPage(browser, base, query) {
  const context = await browser.newContext({acceptDownloads: true});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.goto(base + '/' + query);
  const session = new PageSession(page);
  session.errors = errors;
  return {context, page, session};
}

async function studentSession(browser, base) {
  const {context, page, session: s} = await openPage(browser, base, '?seed=1,2,3');
  const first = await s.waitPrompt('or Q to quit :');
  check(first[0].startsWith('Kestra: Program to generate ANOVA data'), 'row 1 is not the banner');
  check(first[4] === 'Select one of two modes:', 'row 5 reads ' + JSON.stringify(first[4]));
  const banner = await coloursOf(page, 1, 1, 38);
  check(banner.every((c) => c === PALETTE.lightCyan), 'the banner is not light cyan: ' + banner);
  const text = await coloursOf(page, 5, 1, 24);
  check(text.every((c) => c === PALETTE.white), 'the mode text is not white: ' + text);

  await page.click('#screen');
  await s.type('s');
  await s.waitFor('Design Specifications:');
  await s.type('w1');
  await s.enter();
  await s.type('b1');
  await s.enter();
  await s.waitFor('number of Between-Ss factors = 1');
  await s.ctrlQ();
  await s.waitFor('Levels Specifications:');
  await s.type('a3');
  await s.enter();
  await s.waitFor('Levels = 3');
  await s.ctrlQ();
  await s.waitPrompt('save to File; Ctrl-Q to Quit :');

  await s.type('p');
  const problem = await s.waitUntil(
      (rows) => rows.join('\n').includes('Sub  3:') && lastRow(rows).endsWith('Ctrl-Q to Quit :'),
      'the problem');
  const problemRows = problem.slice(4, problem.indexOf(lastRow(problem)));

  await s.type('s');
  let pauses = 0;
  await s.waitUntil((rows) => lastRow(rows).endsWith('Type space to continue :'), 'the first pause');
  for (;;) {
    const rows = await s.rows();
    if (lastRow(rows).endsWith('Ctrl-Q to Quit :') && rows.some((r) => r.startsWith('TOTAL '))) break;
    if (lastRow(rows).endsWith('Type space to continue :')) {
      ++pauses;
      await s.type(' ');
      await s.waitUntil((r) => !lastRow(r).endsWith('Type space to continue :') || r.join() !== rows.join(),
                        'the next page');
      continue;
    }
    await new Promise((r) => setTimeout(r, 20));
    check(pauses < 100, 'the solution never came back to the menu');
  }

  await s.type('f');
  await s.waitFor('Enter output file name:');
  await s.type('exercise.txt');
  await s.enter();
  await s.waitForFile('exercise.txt');
  await s.waitPrompt('save to File; Ctrl-Q to Quit :');
  await s.ctrlQ();
  await s.waitPrompt('Start over again (y/n) ?');
  await s.type('n');
  await s.waitEnded();
  check((await s.status()).startsWith('Kestra has ended.'), 'status: ' + await s.status());
  check((await s.rows()).includes('Kestra terminated normally.'), 'no exit message\n' + await s.dump());
  // The usage record is off: the save file is the only file.
  check(JSON.stringify(await s.fileNames()) === '["exercise.txt"]', 'files: ' + await s.fileNames());

  const saved = await s.download('exercise.txt');
  check(saved.toString('latin1').startsWith('**************** PROBLEM: ****************\r\n'),
        'the saved file does not start with the problem');
  rowsAreLinesOf(problemRows, saved, 'the problem');
  sameBytes('exercise.txt', saved, runTerminalProgram(s.sent, '1,2,3', []));
  check(s.errors.length === 0, 'errors in the page: ' + s.errors.join('; '));
  await context.close();
  console.log(`ok: Student session (${pauses} pauses, ${saved.length} bytes saved, same as the terminal program's)`);
}

async function teacherSession(browser, base) {
  // '+' stands for itself in the address; %20 is a blank.
  const {context, page, session: s} =
      await openPage(browser, base, '?seed=4,5,6&options=CORRECTED+%20DECOMP-');
  await s.waitPrompt('or Q to quit :');
  await page.click('#screen');
  await s.type('t');
  await s.waitFor('Design Specifications:');
  await s.type('w1');
  await s.enter();
  await s.waitFor('number of Within-Ss factors  = 1');
  await s.ctrlQ();
  await s.waitFor('Levels Specifications:');
  await s.ctrlQ();
  await s.waitPrompt('type Ctrl-Q to proceed:');
  const editor = await s.rows();
  const uRow = editor.findIndex((r) => r.startsWith('  0:   u'));
  check(uRow >= 0, 'no term u in the editor\n' + await s.dump());
  const number = await coloursOf(page, uRow + 1, 3, 3);  // the "0" of "  0:"
  check(number.every((c) => c === PALETTE.green), 'the term number is not green: ' + number);
  const disk = await coloursOf(page, 3, 1, 19);
  check(disk.every((c, i) => c === PALETTE.yellow || editor[2][i] === ' '),
        'the disk-file line is not yellow: ' + disk);

  const entries = [['0', 'u:', '50'], ['2', 'Maximum:', '5'], ['3', 'Maximum:', '3'], ['1', 'A1:', '4']];
  for (const [key, prompt, value] of entries) {
    await s.type(key);
    await s.waitUntil((rows) => lastRow(rows).trim() === prompt, 'the prompt ' + prompt);
    await s.type(value);
    await s.enter();
    await s.waitPrompt('type Ctrl-Q to proceed:');
  }
  await s.ctrlQ();
  await s.waitPrompt('or Ctrl-Q to proceed :');

  await s.type('o');
  await s.waitFor('OUTPUT OPTION:');
  await s.type('f');
  await s.waitFor('Name of output file:');
  await s.type('teacher.txt');
  await s.enter();
  await s.waitFor('Enter notepad lines');
  await s.type('Week 3 exercise');
  await s.enter();
  await s.escape();
  await s.waitFor('Screen + File');
  check((await s.rows())[2].startsWith('Disk File is Open'), 'the header does not show the open file');
  await s.ctrlQ();
  await s.waitPrompt('or Ctrl-Q to proceed :');

  await s.type('r');
  await s.waitUntil((rows) => rows.join('\n').includes('Sub  3:') && lastRow(rows).endsWith('proceed :'),
                    'the raw data');
  await s.type('a');
  const anova = await s.waitUntil(
      (rows) => rows.some((r) => r.startsWith('TOTAL')) && lastRow(rows).endsWith('proceed :'),
      'the ANOVA table');
  const table = anova.slice(anova.indexOf('ANOVA Table:'), anova.findIndex((r) => r.startsWith('TOTAL')) + 1);
  check(table.length > 2, 'no ANOVA table on the screen\n' + await s.dump());
  // CORRECTED+ from the address: the grand mean has no row of its own.
  check(!table.some((r) => r.startsWith('u ')), 'the table has a row for u: the option word was lost');

  await s.type('i');
  await s.waitFor('Tab-delimited or Wyr format');
  await s.type('t');
  await s.waitFor('Name of tab-delimited data file:');
  await s.type('data.txt');
  await s.enter();
  await s.waitForFile('data.txt');
  await s.waitPrompt('or Ctrl-Q to proceed :');
  if (args.screenshot) await page.screenshot({path: args.screenshot});
  await s.ctrlQ();
  await s.waitPrompt('or Ctrl-Q to exit program :');
  // The page's button for browsers that keep Ctrl-Q for themselves.
  await page.click('#ctrl-q');
  s.sent += '\x11';
  await s.waitEnded();
  check((await s.status()).startsWith('Kestra has ended.'), 'status: ' + await s.status());

  const report = await s.download('teacher.txt');
  const data = await s.download('data.txt');
  check(report.toString('latin1').startsWith('* Week 3 exercise\r\n'), 'the output file does not start with the note');
  rowsAreLinesOf(table, report, 'the ANOVA table');
  check(/^(-?\d+\t-?\d+\r\n){3}$/.test(data.toString('latin1')), 'the data file: ' + JSON.stringify(data.toString()));
  const dir = runTerminalProgram(s.sent, '4,5,6', ['CORRECTED+ DECOMP-']);
  sameBytes('teacher.txt', report, dir);
  sameBytes('data.txt', data, dir);
  check(s.errors.length === 0, 'errors in the page: ' + s.errors.join('; '));
  await context.close();
  console.log(`ok: Teacher session (output file ${report.length} bytes, data file ${data.length} bytes, ` +
              'both the same as the terminal program\'s)');
}

// The exports of the page: S says at once that the page writes no SPSS
// files, before a name is asked for, and nothing is said to be saved; T
// writes its two documents and the package, and the menu's first row tells
// all three.
async function exportsInThePage(browser, base) {
  const {context, page, session: s} = await openPage(browser, base, '?seed=1,2,3');
  await s.waitPrompt('or Q to quit :');
  await page.click('#screen');
  await s.type('t');
  await s.waitFor('Design Specifications:');
  await s.type('w1');
  await s.enter();
  await s.waitFor('number of Within-Ss factors  = 1');
  await s.ctrlQ();
  await s.waitFor('Levels Specifications:');
  await s.ctrlQ();
  await s.waitPrompt('type Ctrl-Q to proceed:');
  await s.type('0');
  await s.waitUntil((rows) => lastRow(rows).trim() === 'u:', 'the prompt u:');
  await s.type('50');
  await s.enter();
  await s.waitPrompt('type Ctrl-Q to proceed:');
  await s.ctrlQ();
  await s.waitPrompt('or Ctrl-Q to proceed :');

  const formats = 'Long csv, Wide csv, Spss, R script, Anova csv, Moodle quiz or Tex';
  await s.type('x');
  await s.waitFor(formats);
  await s.type('s');
  const refused = 'SPSS files cannot be written: this build of Kestra has no ReadStat';
  const rows = await s.waitUntil((r) => r.includes(refused) && lastRow(r).endsWith('proceed :'),
                                 'the SPSS refusal and the menu');
  const at = rows.findIndex((r) => r.startsWith(formats));
  check(at >= 0 && rows[at + 1] === refused,
        'the refusal is not the line after the S\n' + await s.dump());
  check(!rows.some((r) => r.includes('Name of SPSS file') || r.includes('Saved')),
        'a name was asked for, or a file said to be saved\n' + await s.dump());

  await s.type('x');
  await s.waitFor(formats);
  await s.type('t');
  await s.waitFor('Name of LaTeX problem sheet:');
  await s.type('sheet.tex');
  await s.enter();
  await s.waitFor('Name of LaTeX key:');
  await s.type('key.tex');
  await s.enter();
  for (const name of ['sheet.tex', 'key.tex', 'kestra.sty']) await s.waitForFile(name);
  const menu = await s.waitUntil((r) => r.some((row) => row.startsWith('Saved ')) &&
                                        lastRow(r).endsWith('proceed :'), 'the saved files');
  const files = [...(await s.fileNames())].sort();
  check(JSON.stringify(files) === '["kestra.sty","key.tex","sheet.tex"]', 'files: ' + files);
  const count = async (name) => (await s.download(name)).toString('latin1').split('\r\n').length - 1;
  const told = `Saved sheet.tex (${await count('sheet.tex')} lines), key.tex (${await count('key.tex')} ` +
               `lines) and kestra.sty (${await count('kestra.sty')} lines).`;
  check(menu.includes(told), 'the menu does not tell ' + JSON.stringify(told) + '\n' + await s.dump());
  check(s.errors.length === 0, 'errors in the page: ' + s.errors.join('; '));
  await context.close();
  console.log('ok: no SPSS file in the page, said before a name; the LaTeX export tells its three files');
}

// A long computation paints its progress lines while it works, and the page
// stays live meanwhile: the design with the most terms (N = 30720) in
// Student mode, whose data computation takes a good part of a second.
async function progressLines(browser, base) {
  const {context, page, session: s} = await openPage(browser, base, '?seed=1,2,3');
  await s.waitPrompt('or Q to quit :');
  await page.click('#screen');
  await s.type('s');
  await s.waitFor('Design Specifications:');
  for (const field of ['w7', 'b4', 's15']) {
    await s.type(field);
    await s.enter();
  }
  await s.waitFor('number of Subjects per group = 15');
  await s.ctrlQ();
  await s.waitFor('Levels Specifications:');
  await s.ctrlQ();
  // The screen, read again and again until the menu comes, must show the
  // data computation's progress line before its end.
  let working = 0;
  const end = Date.now() + 120000;
  for (;;) {
    const rows = await s.rows();
    if (lastRow(rows).endsWith('Ctrl-Q to Quit :')) break;
    if (rows.some((r) => r.startsWith('Computing data ..'))) ++working;
    check(Date.now() < end, 'the data computation never ended\n' + await s.dump());
  }
  check(working > 0, 'the progress line of the data computation was never seen before the menu');
  check(s.errors.length === 0, 'errors in the page: ' + s.errors.join('; '));
  await context.close();
  console.log(`ok: the progress line painted during the computation (seen ${working} times)`);
}

// A malformed seed in the address stops the program with a message on the page.
async function badSeed(browser, base) {
  const {context, session: s} = await openPage(browser, base, '?seed=1,2');
  await s.waitEnded();
  const status = await s.status();
  check(status.includes('exit code 2') && status.includes('KESTRA_SEED'), 'status: ' + status);
  await context.close();
  console.log('ok: a malformed seed is reported on the page');
}

async function main() {
  const {server, base} = await startServer(path.resolve(args.site));
  let browser = null;
  try {
    browser = await chromium.launch({
      executablePath: args.chromium || 'chromium',
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync'],
    });
    await studentSession(browser, base);
    await teacherSession(browser, base);
    await exportsInThePage(browser, base);
    await progressLines(browser, base);
    await badSeed(browser, base);
  } finally {
    if (browser) await browser.close();
    server.kill();
    for (const dir of tempDirs) fs.rmSync(dir, {recursive: true, force: true});
  }
}

main().then(() => console.log('PASS browser test'), (e) => {
  console.error('FAIL browser test: ' + (e instanceof TestFailure ? e.message : e.stack));
  process.exit(1);
});
