// The maker page (make.html) in a real browser: headless Chromium fills the
// form from the keyboard, uploads a roster, downloads class-set.zip and
// compares every file in it byte for byte with the files `kestra make`
// writes for the same inputs; prints the print views to PDF and reads them
// back with pdftotext; checks that an error is shown beside its field with
// the command line's text, that no request goes to another origin and that
// the secret is stored nowhere.
//
// Usage: node maker_test.cjs --site DIR --kestra PATH --node-modules DIR [--chromium PATH]
'use strict';

const {spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {startServer} = require('./static_server.cjs');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
const modules = path.resolve(args['node-modules']);
const {chromium} = require(path.join(modules, 'playwright-core'));
const fflate = require(path.join(modules, 'fflate'));
const WAIT_MS = 60000;
const SECRET = 'geheim 2026';
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'kestra-maker-'));
const failures = [];

function check(condition, what) {
  if (!condition) failures.push(what);
  return condition;
}

// `kestra make` with these arguments into a fresh folder; returns the folder
// and the command's standard error.
function nativeMake(makeArgs) {
  const out = fs.mkdtempSync(path.join(tmp, 'native-'));
  fs.rmdirSync(out);
  const run = spawnSync(args.kestra, ['make', ...makeArgs, '--out', out], {encoding: 'utf8'});
  return {out, status: run.status, stderr: run.stderr};
}

function filesUnder(dir, prefix = '') {
  const files = {};
  for (const entry of fs.readdirSync(dir).sort()) {
    const full = path.join(dir, entry);
    if (fs.statSync(full).isDirectory()) Object.assign(files, filesUnder(full, prefix + entry + '/'));
    else files[prefix + entry] = fs.readFileSync(full);
  }
  return files;
}

// The ANOVA CSV's p-values, effect sizes and sphericity values are computed
// in long double, which is x87's 80 bits natively and 128 bits in
// WebAssembly: written with 17 digits, they may differ in the last one or
// two. Every other field, the layout and the line ends must be the same.
function sameToLastDigits(page, native) {
  const a = page.split(/(,|\r\n)/);
  const b = native.split(/(,|\r\n)/);
  if (a.length !== b.length) return false;
  return a.every((field, k) => field === b[k] ||
                 (/^[0-9.eE+-]+$/.test(field) && /^[0-9.eE+-]+$/.test(b[k]) &&
                  Math.abs(Number(field) - Number(b[k])) <= 1e-14 * Math.max(1, Math.abs(Number(b[k])))));
}

// The zip's files against the native class set: the same names, the same bytes.
function compareZip(zipBytes, nativeDir, what) {
  const entries = fflate.unzipSync(new Uint8Array(zipBytes));
  const names = Object.keys(entries).filter((n) => !n.endsWith('/'));
  check(names.every((n) => n.startsWith('class-set/')), what + ': every file is inside class-set/');
  const native = filesUnder(nativeDir);
  const got = Object.fromEntries(names.map((n) => [n.slice('class-set/'.length), entries[n]]));
  const want = Object.keys(native).sort();
  check(JSON.stringify(Object.keys(got).sort()) === JSON.stringify(want),
        what + ': the zip holds the files of kestra make (' + Object.keys(got).sort().join(' ') +
        ' against ' + want.join(' ') + ')');
  let differ = 0;
  for (const name of want) {
    if (name.endsWith('/anova.csv') && got[name]) {
      check(sameToLastDigits(Buffer.from(got[name]).toString(), native[name].toString()),
            what + ': ' + name + ' differs from kestra make\'s beyond the last digits');
      continue;
    }
    if (!got[name] || Buffer.compare(Buffer.from(got[name]), native[name]) !== 0) {
      check(false, what + ': ' + name + ' differs from kestra make\'s');
      ++differ;
    }
  }
  console.log(`${what}: ${want.length} files compared (anova.csv to its last digits), ${differ} differ`);
  return native;
}

// Types text into the field of this accessible name, from the keyboard.
async function type(page, label, text) {
  await page.getByLabel(label, {exact: true}).focus();
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Delete');
  if (text !== '') await page.keyboard.type(text);
}

// Sets the format checkboxes by keyboard: Space toggles a focused box.
async function chooseFormats(page, names) {
  for (const box of await page.locator('#format-list input[type=checkbox]').all()) {
    if (await box.isDisabled()) continue;
    const name = await box.getAttribute('value');
    if ((await box.isChecked()) !== names.includes(name)) {
      await box.focus();
      await page.keyboard.press('Space');
    }
  }
}

async function press(page, button) {
  await page.getByRole('button', {name: button, exact: true}).focus();
  await page.keyboard.press('Enter');
}

async function download(page) {
  const [file] = await Promise.all([page.waitForEvent('download', {timeout: WAIT_MS}),
                                    press(page, 'Download class set')]);
  check(file.suggestedFilename() === 'class-set.zip', 'the download is named class-set.zip');
  return fs.readFileSync(await file.path());
}

// The alert beside the field of this accessible name.
async function alertBeside(page, label) {
  const field = page.getByLabel(label, {exact: true});
  try {
    await page.waitForFunction((l) => {
      const input = [...document.querySelectorAll('label')].find((x) => x.textContent === l).control;
      return input.closest('.field').querySelector('[role=alert]').textContent !== '';
    }, label, {timeout: WAIT_MS});
  } catch (e) {
    const shown = await page.evaluate(() => [...document.querySelectorAll('[role=alert]')]
        .map((a) => a.id + ': ' + a.textContent).join('; ') + ' / ' + document.getElementById('status').textContent);
    throw new Error('no message beside ' + label + ' (' + shown + ')');
  }
  return field.evaluate((input) => input.closest('.field').querySelector('[role=alert]').textContent);
}

async function main() {
  const {server, base} = await startServer(path.resolve(args.site));
  const browser = await chromium.launch({
    executablePath: args.chromium || 'chromium',
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    const context = await browser.newContext({acceptDownloads: true});
    const requests = [];
    const foreign = [];
    context.on('request', (r) => {
      requests.push(r.url());
      const origin = new URL(r.url()).origin;
      if (origin !== base && !/^(blob|data|about):/.test(r.url())) foreign.push(r.url());
    });
    const page = await context.newPage();
    page.on('worker', (w) => w.on('console', () => {}));
    await page.goto(base + '/make.html');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Ready.',
                               null, {timeout: WAIT_MS});

    // The accessible names of the interface.
    for (const name of ['Within-subjects factors', 'Between-subjects factors', 'Subjects per group',
                        'Levels', 'Design file', 'Roster file', 'Number of students', 'Secret',
                        'Option words', 'Decimal places', 'Targets', 'Pattern', 'Alpha', 'Score range',
                        'Score mean', 'text', 'csv-long', 'moodle', 'latex', 'pdf', 'sav']) {
      check(await page.getByLabel(name, {exact: true}).count() === 1, 'one control is named "' + name + '"');
    }
    for (const name of ['Preview', 'Download class set', 'Print problem sheets', 'Print keys']) {
      check(await page.getByRole('button', {name, exact: true}).count() === 1, 'a button "' + name + '"');
    }
    check(await page.getByLabel('Secret', {exact: true}).getAttribute('type') === 'password',
          'the secret is typed in a password field');
    for (const name of ['pdf', 'booklet', 'sav']) {
      const box = page.getByLabel(name, {exact: true});
      const reason = await page.locator('#format-' + name + '-hint').textContent();
      check(await box.isDisabled() && /^Not available in the page: needs /.test(reason),
            name + ' is shown as not available, with the reason (' + reason + ')');
    }
    check(await page.locator('a[href="index.html"]').count() === 1, 'make.html links to index.html');

    // The fields follow one another in the keyboard's order.
    await page.getByLabel('Within-subjects factors', {exact: true}).focus();
    const order = [];
    for (let k = 0; k < 3; ++k) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.labels[0].textContent));
    }
    check(order.join('|') === 'Between-subjects factors|Subjects per group|Levels',
          'Tab goes from field to field (' + order.join('|') + ')');

    // A class set of numbered students, from the keyboard.
    await type(page, 'Within-subjects factors', '1');
    await type(page, 'Between-subjects factors', '1');
    await type(page, 'Subjects per group', '4');
    await type(page, 'Levels', '3,2');
    await type(page, 'Number of students', '0000005');  // leading zeros, as the command takes them
    await type(page, 'Secret', SECRET);
    await type(page, 'Option words', 'CORRECTED+ EFFECTS+');
    await type(page, 'Decimal places', '1');
    const formats = ['text', 'csv-long', 'csv-wide', 'r', 'anova-csv', 'latex', 'moodle'];
    await chooseFormats(page, formats);
    const design = ['--within', '1', '--between', '1', '--subjects', '4', '--levels', '3,2',
                    '--options', 'CORRECTED+ EFFECTS+', '--decimals', '1', '--format', formats.join(',')];
    const numbered = nativeMake([...design, '--count', '5', '--secret', SECRET]);
    check(numbered.status === 0, 'kestra make made the numbered class set: ' + numbered.stderr);
    const numberedZip = await download(page);
    if (process.env.KESTRA_KEEP) fs.writeFileSync(path.join(tmp, 'numbered.zip'), numberedZip);
    compareZip(numberedZip, numbered.out, 'numbered class set');

    // The design file the page saves is the one it gave the core: kestra make
    // reads it to the same class set.
    const [saved] = await Promise.all([page.waitForEvent('download', {timeout: WAIT_MS}),
                                       press(page, 'Save design file')]);
    const savedToml = path.join(tmp, 'saved.toml');
    fs.copyFileSync(await saved.path(), savedToml);
    const fromSaved = nativeMake(['--design', savedToml, '--format', formats.join(','), '--count', '5',
                                  '--secret', SECRET]);
    check(fromSaved.status === 0, 'kestra make reads the saved design file: ' + fromSaved.stderr);
    compareZip(numberedZip, fromSaved.out, 'class set of the saved design file');

    // A roster with a header line and an accented id, uploaded.
    const roster = path.join(tmp, 'roster.csv');
    fs.writeFileSync(roster, 'Name,Username\r\n"Berg, Anna",anna.berg\r\nJosé Díaz,josé\r\nLee Kim,lee.k\r\n');
    await page.getByLabel('Roster file', {exact: true}).setInputFiles(roster);
    await type(page, 'Id column', 'Username');
    const fromRoster = nativeMake([...design, '--students', roster, '--id-column', 'Username', '--secret', SECRET]);
    check(fromRoster.status === 0, 'kestra make made the roster\'s class set: ' + fromRoster.stderr);
    const rosterFiles = compareZip(await download(page), fromRoster.out, 'roster class set');

    // Targets and the scores' range: the command's options, the same class
    // set; saved in the design file's [targets] and [scores], read again by
    // kestra make to the same class set.
    await page.getByLabel('Roster file', {exact: true}).setInputFiles([]);
    await type(page, 'Id column', '');
    await type(page, 'Targets', 'A=sig,B=ns,AB=any');
    await type(page, 'Alpha', '0.05');
    await type(page, 'Score range', '200,2000');
    await type(page, 'Score mean', '500,700');
    const outcomes = ['--targets', 'A=sig,B=ns,AB=any', '--alpha', '0.05', '--range', '200,2000',
                      '--mean', '500,700'];
    const targeted = nativeMake([...design, ...outcomes, '--count', '5', '--secret', SECRET]);
    check(targeted.status === 0, 'kestra make made the targeted class set: ' + targeted.stderr);
    const targetedZip = await download(page);
    compareZip(targetedZip, targeted.out, 'targeted class set');
    const [savedTargets] = await Promise.all([page.waitForEvent('download', {timeout: WAIT_MS}),
                                              press(page, 'Save design file')]);
    const targetsToml = path.join(tmp, 'targets.toml');
    fs.copyFileSync(await savedTargets.path(), targetsToml);
    const fromTargets = nativeMake(['--design', targetsToml, '--format', formats.join(','), '--count', '5',
                                    '--secret', SECRET]);
    check(fromTargets.status === 0, 'kestra make reads the saved [targets] and [scores]: ' + fromTargets.stderr);
    compareZip(targetedZip, fromTargets.out, 'class set of the saved targets');
    await type(page, 'Alpha', 'abc');
    await press(page, 'Download class set');
    const alphaShown = await alertBeside(page, 'Alpha');
    const alphaSays = nativeMake([...design, '--alpha', 'abc', '--count', '5', '--secret', SECRET])
        .stderr.trim().replace(/^kestra make: /, '');
    check(alphaShown === alphaSays, 'Alpha "abc": beside the field "' + alphaShown + '", kestra make says "' + alphaSays + '"');
    for (const label of ['Targets', 'Alpha', 'Score range', 'Score mean']) await type(page, label, '');

    // A random pattern: each exercise draws which terms are significant, as
    // kestra make --pattern random draws them.
    await type(page, 'Pattern', 'random');
    await type(page, 'Score range', '200,2000');
    const patterned = nativeMake([...design, '--pattern', 'random', '--range', '200,2000', '--count', '5',
                                  '--secret', SECRET]);
    check(patterned.status === 0, 'kestra make made the class set of a random pattern: ' + patterned.stderr);
    compareZip(await download(page), patterned.out, 'class set of a random pattern');
    for (const label of ['Pattern', 'Score range']) await type(page, label, '');

    // Names: the design file's [names], written by the page, read by the core.
    const names = [['Score', 'Reaction time'], ['Unit', 'ms'], ['Scenario', 'Volunteers, young and old.'],
                   ['Name of factor A', 'Cue'], ['Level labels of factor A', 'valid, neutral, invalid'],
                   ['Name of factor B', 'Größe'], ['Level labels of factor B', 'klein, größer']];
    for (const [label, text] of names) await type(page, label, text);
    const namedToml = path.join(tmp, 'named.toml');
    fs.writeFileSync(namedToml, 'within = 1\nbetween = 1\nsubjects = 4\nlevels = [3, 2]\n' +
                     'options = "CORRECTED+ EFFECTS+"\ndecimals = 1\n[names]\nscore = "Reaction time"\n' +
                     'unit = "ms"\nscenario = "Volunteers, young and old."\n' +
                     'A = { name = "Cue", levels = ["valid", "neutral", "invalid"] }\n' +
                     'B = { name = "Größe", levels = ["klein", "größer"] }\n');
    const named = nativeMake(['--design', namedToml, '--format', formats.join(','), '--count', '5', '--secret', SECRET]);
    check(named.status === 0, 'kestra make made the named class set: ' + named.stderr);
    compareZip(await download(page), named.out, 'named class set');
    await press(page, 'Preview');
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Preview of'),
                               null, {timeout: WAIT_MS});
    const namedKey = await page.getByRole('article', {name: 'Key'}).evaluate((a) => a.innerText);
    check(namedKey.includes('Größe') && namedKey.includes('größer') && namedKey.includes('Cue'),
          'the preview shows the names, accents and all');
    await type(page, 'Level labels of factor A', 'valid, neutral');
    await press(page, 'Download class set');
    const labelsShown = await alertBeside(page, 'Level labels of factor A');
    fs.writeFileSync(namedToml, fs.readFileSync(namedToml, 'utf8').replace('"neutral", "invalid"', '"neutral"'));
    const labelsSay = nativeMake(['--design', namedToml, '--count', '5', '--secret', SECRET]).stderr.trim()
        .replace(/^kestra make: [^:]*:\d+: /, '');
    check(labelsShown === labelsSay, 'two labels for three levels: beside the field "' + labelsShown +
          '", kestra make says "' + labelsSay + '"');
    for (const [label] of names) await type(page, label, '');
    await page.getByLabel('Roster file', {exact: true}).setInputFiles(roster);
    await type(page, 'Id column', 'Username');

    // The print views, printed to PDF and read back: every student's id and scores.
    for (const [button, file] of [['Print problem sheets', 'problem.txt'], ['Print keys', 'key.txt']]) {
      const [tab] = await Promise.all([context.waitForEvent('page', {timeout: WAIT_MS}), press(page, button)]);
      await tab.waitForFunction(() => document.querySelectorAll('.sheet').length > 0, null, {timeout: WAIT_MS});
      const pdf = path.join(tmp, file + '.pdf');
      await tab.pdf({path: pdf, preferCSSPageSize: true});
      const text = spawnSync('pdftotext', ['-layout', pdf, '-'], {encoding: 'utf8'}).stdout;
      if (process.env.KESTRA_KEEP) fs.writeFileSync(pdf + '.txt', text);
      const pages = spawnSync('pdfinfo', [pdf], {encoding: 'utf8'}).stdout;
      // pdftotext lays the columns out again: blanks are compared as one.
      const flat = (t) => t.replace(/\s+/g, ' ');
      const shown = flat(text);
      for (const id of ['anna.berg', 'josé', 'lee.k']) {
        check(shown.includes(file === 'key.txt' ? 'Key of student: ' + id : 'Student: ' + id),
              button + ': the PDF shows student ' + id);
        const sheet = rosterFiles[id + '/' + file].toString('utf8');
        const rows = sheet.split('\r\n').filter((l) => file === 'problem.txt' ? /^Sub +\d+:/.test(l)
                                                                         : /^(u|A\d|B\d) +-?\d/.test(l));
        check(rows.length >= 6, button + ': ' + id + '\'s sheet has its rows of values');
        for (const row of rows) {
          check(shown.includes(flat(row.trim())), button + ': the PDF shows ' + id + '\'s "' + row.trim() + '"');
        }
      }
      check(/Pages:\s+(\d+)/.exec(pages) && Number(/Pages:\s+(\d+)/.exec(pages)[1]) >= 3,
            button + ': one student a page at least');
      await tab.close();
    }

    // The preview: the first student's problem sheet and key, formulas by KaTeX.
    await press(page, 'Preview');
    await page.waitForFunction(() => !document.getElementById('preview-area').hidden &&
                               document.getElementById('preview-student').textContent === 'student anna.berg',
                               null, {timeout: WAIT_MS});
    const key = page.getByRole('article', {name: 'Key'});
    check((await key.textContent()).includes('Student: anna.berg'), 'the preview shows the first student\'s key');
    check(await key.locator('.katex annotation').evaluateAll((a) => a.some((x) => x.textContent.includes('\\Y{ijk} = \\mu'))),
          'the key\'s model is typeset by KaTeX');
    check(await key.locator('.katex-display').count() >= 1, 'the key\'s estimation equations are a KaTeX display');
    const tables = await key.locator('table').evaluateAll((ts) => ts.map((t) => [t.rows[0].cells[0].textContent, t.rows.length]));
    check(tables.some(([head, rows]) => head === 'Source' && rows === 7), 'the key\'s ANOVA table (corrected: no row of the mean) is a table (' + JSON.stringify(tables) + ')');
    check(tables.some(([, rows]) => rows === 25), 'the key\'s decomposition is a table of the 24 scores');
    check(await page.getByRole('article', {name: 'Problem sheet'}).locator('table').count() > 0,
          'the problem sheet\'s scores are a table');

    // Errors beside their fields, with the command line's texts.
    await page.getByLabel('Roster file', {exact: true}).setInputFiles([]);
    await type(page, 'Id column', '');
    const cases = [
      {label: 'Number of students', value: 'abc', native: ['--count', 'abc', '--secret', SECRET]},
      {label: 'Number of students', value: '0', native: ['--count', '0', '--secret', SECRET]},
      {label: 'Secret', value: '', field: 'Secret', native: ['--count', '5']},
    ];
    for (const c of cases) {
      await type(page, 'Number of students', c.label === 'Number of students' ? c.value : '5');
      await type(page, 'Secret', c.label === 'Secret' ? c.value : SECRET);
      await press(page, 'Download class set');
      const shown = await alertBeside(page, c.label);
      const want = nativeMake([...design, ...c.native]).stderr.trim().replace(/^kestra make: /, '');
      check(shown === want, c.label + ' "' + c.value + '": beside the field "' + shown + '", kestra make says "' + want + '"');
    }
    await type(page, 'Secret', SECRET);
    await type(page, 'Number of students', '5');
    // Rosters the core refuses by the Unicode rules of ids (answered in the
    // page by the browser's Unicode tables): the same id in another case and
    // normal form, a character that shows as nothing, a full-width slash.
    const rosters = [['same.csv', 'Éva\n\u00E9VA\n'], ['nfd.csv', 'e\u0301va\n'], ['design.toml', 'ann\u200Bx\n'],
                     ['slash.txt', 'a\uFF0Fb\n']];
    for (const [name, text] of rosters) {
      const file = path.join(tmp, name);
      fs.writeFileSync(file, text);
      await page.getByLabel('Roster file', {exact: true}).setInputFiles(file);
      await press(page, 'Download class set');
      const beside = await alertBeside(page, 'Roster file');
      const native = nativeMake([...design, '--students', file, '--secret', SECRET]).stderr.trim()
          .replace('kestra make: ' + tmp + '/', '');
      check(beside === native, 'roster ' + name + ': beside the field "' + beside + '", kestra make says "' + native + '"');
    }
    await page.getByLabel('Roster file', {exact: true}).setInputFiles([]);
    // A design error: the design file the page writes, read by the core.
    await type(page, 'Levels', '3,x');
    await press(page, 'Download class set');
    const shown = await alertBeside(page, 'Levels');
    const toml = path.join(tmp, 'design.toml');
    fs.writeFileSync(toml, 'within = 1\nbetween = 1\nsubjects = 4\nlevels = [3, "x"]\n');
    const want = nativeMake(['--design', toml, '--count', '5', '--secret', SECRET]).stderr.trim()
        .replace('kestra make: ' + toml + ':4: ', '');
    check(shown === want, 'Levels "3,x": beside the field "' + shown + '", kestra make says "' + want + '"');
    check(await page.getByLabel('Levels', {exact: true}).getAttribute('aria-invalid') === 'true',
          'the field at fault is marked invalid');

    // A design file loaded into the form, and one the core refuses.
    const loaded = path.join(tmp, 'loaded.toml');
    fs.writeFileSync(loaded, 'within = 2\nsubjects = 5\nlevels = [2, 3]\noptions = "MODEL-"\n' +
                     '[names]\nscore = "Recall"\nB = { name = "Delay", levels = ["short", "mid", "long"] }\n');
    await page.getByLabel('Design file', {exact: true}).setInputFiles(loaded);
    await page.waitForFunction(() => document.getElementById('levels').value === '2,3', null, {timeout: WAIT_MS});
    const form = await page.evaluate(() => ['within', 'between', 'subjects', 'options', 'decimals']
                                               .map((id) => document.getElementById(id).value).join('|'));
    check(form === '2|0|5|MODEL-|', 'the design file fills the form (' + form + ')');
    const namesForm = await page.evaluate(() => ['score', 'name-A', 'name-B', 'labels-B']
                                                    .map((id) => document.getElementById(id).value).join('|'));
    check(namesForm === 'Recall||Delay|short, mid, long', 'the design file\'s names fill the form (' + namesForm + ')');
    const bad = path.join(tmp, 'bad.toml');
    fs.writeFileSync(bad, 'within = 1\nbogus = 3\n');
    await page.getByLabel('Design file', {exact: true}).setInputFiles(bad);
    const refused = await alertBeside(page, 'Design file');
    const says = nativeMake(['--design', bad, '--count', '5', '--secret', SECRET]).stderr.trim()
        .replace('kestra make: ' + tmp + '/', '');
    check(refused === says, 'a bad design file: beside the field "' + refused + '", kestra make says "' + says + '"');
    // A design file with targets: the form takes its design and says where
    // its targets go.
    const withTargets = path.join(tmp, 'with-targets.toml');
    fs.writeFileSync(withTargets, 'within = 1\nbetween = 1\nsubjects = 4\nlevels = [3, 2]\n' +
                     '[targets]\nA = "significant"\n');
    await page.getByLabel('Design file', {exact: true}).setInputFiles(withTargets);
    await page.waitForFunction(() => document.getElementById('levels').value === '3,2', null, {timeout: WAIT_MS});
    const notice = await page.evaluate(() => document.getElementById('design-file-error').textContent);
    check(notice.includes('type its [targets] and [scores] into Targets'),
          'a design file with [targets] says where they go (' + notice + ')');

    // Private: nothing stored, no other origin asked.
    const stored = await page.evaluate(() => JSON.stringify([localStorage.length, sessionStorage.length, document.cookie]));
    check(stored === '[0,0,""]', 'nothing is stored by the page (' + stored + ')');
    check(requests.some((u) => u.endsWith('/kestra_make.wasm')), 'the worker\'s requests are seen (kestra_make.wasm)');
    check(foreign.length === 0, 'no request to another origin: ' + foreign.join(' '));
  } finally {
    await browser.close();
    server.kill();
  }
}

main().then(() => {
  if (!process.env.KESTRA_KEEP) fs.rmSync(tmp, {recursive: true, force: true});
  if (failures.length > 0) {
    for (const f of failures) console.log('FAIL: ' + f);
    process.exit(1);
  }
  console.log('PASS: the maker page');
}, (e) => {
  for (const f of failures) console.log('FAIL: ' + f);
  console.log('FAIL: ' + (e.stack || e));
  process.exit(1);
});
