// The maker page: the form of `kestra make`, turned into a design file
// (TOML) and the command's arguments for the worker (make_worker.js), which
// runs the command line's own code. The answers become class-set.zip, the
// preview of one student's problem sheet and key (its LaTeX documents shown
// as HTML, the mathematics typeset by KaTeX), or the print view of every
// student's problem sheet or key. Errors are the command's texts, shown
// beside the field they concern.
'use strict';

let worker = null;
const waiting = new Map();  // job id -> resolve
let nextJob = 1;
let busy = false;
let formatTable = [];

const $ = (id) => document.getElementById(id);
const status = (text) => { $('status').textContent = text; };

// The worker that runs the program; a new one replaces it when a run
// stopped the program (a run out of memory, say).
function startWorker(first) {
  worker = new Worker('make_worker.js');
  worker.onmessage = (event) => {
    const message = event.data;
    if (message.type === 'formats') {
      if (first) buildFormats(message.data);
    } else if (message.type === 'design') {
      fillDesign(message);
    } else if (message.type === 'made') {
      if (message.crashed) {
        worker.terminate();
        startWorker(false);
      }
      const resolve = waiting.get(message.id);
      waiting.delete(message.id);
      if (resolve) resolve(message);
    }
  };
  // An error the worker did not catch ends the jobs it had: each is told,
  // and a new worker takes over.
  worker.onerror = (event) => {
    status('Kestra stopped: ' + event.message);
    console.error('make_worker.js: ' + event.message);
    for (const resolve of waiting.values()) {
      resolve({type: 'made', code: 1, messages: ['kestra make: the page\'s program stopped: ' + event.message], files: []});
    }
    waiting.clear();
    worker.terminate();
    startWorker(false);
  };
  worker.postMessage({type: 'formats'});
}
startWorker(true);

// One checkbox per format of the core's table, named by its --format word;
// a format the page cannot write is shown, disabled, with the reason.
function buildFormats(data) {
  if (data === null) {
    status('Kestra could not be loaded.');
    return;
  }
  formatTable = data.formats;
  const list = $('format-list');
  for (const format of data.formats) {
    const row = document.createElement('div');
    row.className = 'format';
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.id = 'format-' + format.name;
    box.value = format.name;
    box.checked = format.name === 'text';
    const label = document.createElement('label');
    label.htmlFor = box.id;
    label.textContent = format.name;
    const help = document.createElement('span');
    help.className = 'hint';
    help.id = box.id + '-hint';
    box.setAttribute('aria-describedby', help.id);
    if (format.unavailable) {
      box.disabled = true;
      box.checked = false;
      help.textContent = 'Not available in the page: ' + format.unavailable + '.';
      row.classList.add('unavailable');
    } else {
      help.textContent = format.help + (format.note ? ' (In the page, ' + format.note + '.)' : '');
    }
    row.append(box, label, help);
    list.append(row);
  }
  $('options-hint').textContent = 'Option words, separated by blanks: ' + data.optionWords + '.';
  status('Ready.');
}

// The design file of the form's design fields: each key on a line of its
// own, so that an error at a line is the error of its field. A number is
// written as typed, anything else as a text, so that the core's reader says
// what is wrong with it; an empty field leaves its key out (its default).
function designFile() {
  const lines = [];
  const fields = [];
  const value = (text) => /^-?[0-9]+$/.test(text) ? text : JSON.stringify(text);
  const add = (key, field, text) => {
    lines.push(key + ' = ' + text);
    fields.push(field);
  };
  for (const [key, field] of [['within', 'within'], ['between', 'between'], ['subjects', 'subjects']]) {
    const text = $(field).value.trim();
    if (text !== '') add(key, field, value(text));
  }
  const levels = $('levels').value.trim();
  if (levels !== '') add('levels', 'levels', '[' + levels.split(',').map((l) => value(l.trim())).join(', ') + ']');
  const options = $('options').value.trim();
  if (options !== '') add('options', 'options', JSON.stringify(options));
  const decimals = $('decimals').value.trim();
  if (decimals !== '') add('decimals', 'decimals', value(decimals));
  // [names]: a line for each name given, a factor's name and level labels
  // on one line (its error names A.name or A.levels).
  const named = [];
  for (const key of ['score', 'unit', 'scenario']) {
    const text = $(key).value.trim();
    if (text !== '') named.push([key, key, JSON.stringify(text)]);
  }
  for (const letter of factorLetters()) {
    const name = $('name-' + letter) ? $('name-' + letter).value.trim() : '';
    const labels = $('labels-' + letter) ? $('labels-' + letter).value.trim() : '';
    const parts = [];
    if (name !== '') parts.push('name = ' + JSON.stringify(name));
    if (labels !== '') parts.push('levels = [' + labels.split(',').map((l) => JSON.stringify(l.trim())).join(', ') + ']');
    if (parts.length > 0) named.push([letter, 'factor-' + letter, '{ ' + parts.join(', ') + ' }']);
  }
  if (named.length > 0) {
    lines.push('');
    fields.push('names');
    lines.push('[names]');
    fields.push('names');
    for (const [key, field, text] of named) add(key, field, text);
  }
  return {text: lines.map((l) => l + '\n').join(''), fields};
}

// The letters of the design's factors (A, B, ...), within factors first, by
// the counts typed (none while a count is not a small whole number).
function factorLetters() {
  const count = (id) => /^[0-9]{1,2}$/.test($(id).value.trim()) ? Number($(id).value.trim()) : 0;
  const n = Math.min(count('within') + count('between'), 26);
  return Array.from({length: n}, (_, k) => String.fromCharCode(65 + k));
}

// A name and a field of level labels for every factor of the design; what
// was typed for a letter stays when the counts change.
function buildFactorNames() {
  const box = $('factor-names');
  const kept = {};
  for (const input of box.querySelectorAll('input')) kept[input.id] = input.value;
  box.textContent = '';
  for (const letter of factorLetters()) {
    for (const [id, label, hint] of [['name-' + letter, 'Name of factor ' + letter, ''],
                                     ['labels-' + letter, 'Level labels of factor ' + letter,
                                      'Separated by commas, one per level.']]) {
      const field = document.createElement('div');
      field.className = 'field';
      const l = document.createElement('label');
      l.htmlFor = id;
      l.textContent = label;
      const input = document.createElement('input');
      input.id = id;
      input.value = kept[id] || '';
      field.append(l, input);
      if (hint) {
        const h = document.createElement('p');
        h.className = 'hint';
        h.textContent = hint;
        field.append(h);
      }
      const alert = document.createElement('p');
      alert.className = 'error';
      alert.setAttribute('role', 'alert');
      alert.id = id + '-error';
      field.append(alert);
      box.append(field);
    }
  }
}
$('within').addEventListener('input', buildFactorNames);
$('between').addEventListener('input', buildFactorNames);
buildFactorNames();

// The design file that "Save design file" saves: the design, and the
// targets and scores' range as its [targets] and [scores] tables (a term's
// target, alpha and the pattern; range and mean), each as typed, so that the
// core's reader names what it cannot take.
function savedDesignFile() {
  const value = (text) => /^-?[0-9]+(\.[0-9]+)?$/.test(text) ? text : JSON.stringify(text);
  let text = designFile().text;
  const targets = [];
  const alpha = $('alpha').value.trim();
  if (alpha !== '') targets.push('alpha = ' + value(alpha));
  const pattern = $('pattern').value.trim();
  if (pattern !== '') targets.push('pattern = ' + JSON.stringify(pattern));
  for (const piece of $('targets').value.split(',').map((p) => p.trim()).filter((p) => p !== '')) {
    const eq = piece.indexOf('=');
    const term = eq < 0 ? piece : piece.slice(0, eq).trim();
    const word = eq < 0 ? '' : piece.slice(eq + 1).trim();
    targets.push(JSON.stringify(term) + ' = ' + JSON.stringify(word));
  }
  if (targets.length > 0) text += '\n[targets]\n' + targets.map((l) => l + '\n').join('');
  const scores = [];
  for (const [key, field] of [['range', 'score-range'], ['mean', 'score-mean']]) {
    const typed = $(field).value.trim();
    if (typed !== '') scores.push(key + ' = [' + typed.split(',').map((v) => value(v.trim())).join(', ') + ']');
  }
  if (scores.length > 0) text += '\n[scores]\n' + scores.map((l) => l + '\n').join('');
  return text;
}

function chosenFormats() {
  return formatTable.map((f) => f.name).filter((name) => {
    const box = $('format-' + name);
    return box && box.checked && !box.disabled;
  });
}

function clearErrors() {
  for (const element of document.querySelectorAll('.error')) element.textContent = '';
  for (const element of document.querySelectorAll('[aria-invalid]')) element.removeAttribute('aria-invalid');
}

// Where a message of the command belongs: [element id of the field, text].
// The page's own files live in /in/, which the message does not show.
function placeOf(message, design, rosterName) {
  let text = message.replace(/^kestra make: /, '');
  const at = /^\/in\/design\.toml(?::(\d+))?: (.*)$/.exec(text);
  if (at) {
    let field = at[1] !== undefined ? design.fields[Number(at[1]) - 1] : undefined;
    // A factor's line holds its name and its labels: the message says which.
    if (field && field.startsWith('factor-')) {
      const letter = field.slice(7);
      field = at[2].includes(letter + '.levels') ? 'labels-' + letter : 'name-' + letter;
    }
    if (field) return [field, at[2]];
    return ['design', at[2]];
  }
  text = text.split('/in/roster/').join('').split('/in/').join('');
  const table = [
    [/secret/, 'secret'],
    [/^--count|^say which exercises/, 'count'],
    [/^--id-column/, 'id-column'],
    [/^--students|^--format .* and pdf take ids|^the id "/, 'roster'],
    [/^--format/, 'formats'],
    ...kOutcomeOptions.map(([option, field]) => [new RegExp('^' + option + '\\b'), field]),
  ];
  if (rosterName && (text.startsWith(rosterName + ':') || text.startsWith(rosterName + ' '))) return ['roster', text];
  for (const [pattern, field] of table) {
    if (pattern.test(text)) return [field, text];
  }
  return ['general', text];
}

function showErrors(messages, design, rosterName) {
  let first = null;
  for (const message of messages) {
    if (!message.startsWith('kestra make: ')) continue;
    const [field, text] = placeOf(message, design, rosterName);
    const alert = $(field + '-error');
    alert.textContent = (alert.textContent ? alert.textContent + ' ' : '') + text;
    const input = $(field);
    if (input && (input.tagName === 'INPUT' || input.tagName === 'TEXTAREA')) {
      input.setAttribute('aria-invalid', 'true');
      if (first === null) first = input;
    }
  }
  if (first) first.focus();
}

// The name a chosen file is given in the worker's folder /in: the file's
// own name, so that messages name it as the command line does, made safe to
// be one name in that folder.
function fileName(file, fallback) {
  const name = file.name.replace(/[\/\\\0]/g, '_');
  return name === '' || name === '.' || name === '..' ? fallback : name;
}

async function readRoster() {
  const file = $('roster').files[0];
  if (!file) return null;
  return {name: fileName(file, 'roster.txt'), bytes: await file.arrayBuffer()};
}

// Runs `kestra make` for the form with the given formats; keep names the
// endings of the files to send back. Resolves with the worker's answer, or
// null when the command refused (its errors are shown).
async function runMake(formats, keep, zip) {
  if (busy) return null;
  busy = true;
  clearErrors();
  try {
    const design = designFile();
    const roster = await readRoster();
    const args = [];
    const count = $('count').value.trim();
    if (!roster && count !== '') args.push('--count', count);
    const idColumn = $('id-column').value.trim();
    if (idColumn !== '') args.push('--id-column', idColumn);
    for (const [option, field] of kOutcomeOptions) {
      const text = $(field).value.trim();
      if (text !== '') args.push(option, text);
    }
    if (formats.length > 0) args.push('--format', formats.join(','));
    const id = nextJob++;
    const answer = await new Promise((resolve) => {
      waiting.set(id, resolve);
      worker.postMessage({type: 'make', id, args, design: design.text, roster,
                          secret: $('secret').value, zip, keep},
                         roster ? [roster.bytes] : []);
    });
    if (answer.code !== 0) {
      showErrors(answer.messages, design, roster && roster.name);
      status('Nothing made: see the message beside the field.');
      return null;
    }
    return answer;
  } finally {
    busy = false;
  }
}

const decoder = new TextDecoder();

// Saves bytes or a text as a download named name (the object URL is let go
// once the browser has had time to take the file).
function saveFile(contents, type, name) {
  const url = URL.createObjectURL(new Blob([contents], {type}));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The targets and the scores' range go to the command as its options, in
// its own syntax, so that it parses them and names a fault as it does.
const kOutcomeOptions = [['--targets', 'targets'], ['--pattern', 'pattern'], ['--alpha', 'alpha'],
                         ['--range', 'score-range'], ['--mean', 'score-mean']];

$('download').addEventListener('click', async () => {
  status('Making the class set…');
  const answer = await runMake(chosenFormats(), [], true);
  if (answer === null) return;
  saveFile(answer.zip, 'application/zip', 'class-set.zip');
  status('class-set.zip is ready (' + answer.zip.length + ' bytes).');
});

// Print views: every student's problem sheet or key, one a page.
async function printView(file, title) {
  const tab = window.open('', '_blank');
  status('Making the ' + title.toLowerCase() + '…');
  const answer = await runMake(['text'], ['/' + file], false);
  if (answer === null) {
    if (tab) tab.close();
    return;
  }
  // The key names no student: its sheet is headed by the student's id (the
  // name of the student's folder).
  const sheets = answer.files.sort((a, b) => a.path.localeCompare(b.path)).map((f) => {
    const pre = document.createElement('pre');
    const id = f.path.split('/')[0];
    const head = file === 'key.txt' ? 'Key of student: ' + id + '\n\n' : '';
    pre.textContent = head + decoder.decode(f.data).replace(/\r\n/g, '\n');
    return '<section class="sheet">' + pre.outerHTML + '</section>';
  });
  const html = '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>' + title +
      '</title><link rel="stylesheet" href="' + new URL('make.css', location.href) + '"></head>' +
      '<body class="print-view">' + sheets.join('') + '</body></html>';
  if (tab) {
    tab.document.open();
    tab.document.write(html);
    tab.document.close();
  }
  status(title + ': ' + sheets.length + ' pages, in a new tab; print it or save it as PDF there.');
}
$('print-problems').addEventListener('click', () => printView('problem.txt', 'Problem sheets'));
$('print-keys').addEventListener('click', () => printView('key.txt', 'Keys'));

$('preview').addEventListener('click', async () => {
  status('Making the preview…');
  const answer = await runMake(['latex'], ['/problem.tex', '/key.tex'], false);
  if (answer === null) return;
  const first = answer.files.map((f) => f.path.split('/')[0]).sort()[0];
  const text = (name) => decoder.decode(answer.files.find((f) => f.path === first + '/' + name).data);
  $('preview-student').textContent = 'student ' + first;
  renderLatex($('preview-problem'), text('problem.tex'));
  renderLatex($('preview-key'), text('key.tex'));
  $('preview-area').hidden = false;
  status('Preview of student ' + first + '.');
});

// The LaTeX documents of the class set as HTML: the sections, the tables
// (tabular and longtable), paragraphs, and every formula typeset with KaTeX
// with the documents' own term macros (\kestraterm and its kind).
function renderLatex(target, source) {
  const macros = {};
  const body = source.replace(/\r\n/g, '\n');
  for (const m of body.matchAll(/\\kestra(term|score|constant)\{(\w+)\}\{(.*)\}\n/g)) {
    macros['\\' + m[2]] = m[1] === 'constant' ? m[3] : '{' + m[3] + '}_{#1}';
  }
  const begin = body.indexOf('\\begin{document}');
  const end = body.indexOf('\\end{document}');
  // kestra.sty's ANOVA table is a long table with its head; the page's own
  // layout helpers (\newcommand ... and their calls) show nothing.
  let text = body.slice(begin + 16, end < 0 ? undefined : end)
                 .replace(/^%.*\n/gm, '')
                 .replace(/\\newcommand\\keeprows[\s\S]*?\\fi\}\n/g, '')
                 .replace(/^\\keeprows\{[^\n]*\}\n/gm, '')
                 .replace(/\\startanovatable/g,
                          '\\begin{longtable}{lrrrrl}\nSource & $\\mathit{df}$ & $\\mathit{SS}$ & ' +
                          '$\\mathit{MS}$ & $F$ & Error term \\\\\n')
                 .replace(/\\stopanovatable/g, '\\end{longtable}');
  const math = (tex, display) => {
    try {
      return katex.renderToString(tex, {displayMode: display, macros, throwOnError: false});
    } catch (e) {
      return escapeHtml(tex);
    }
  };
  const inline = (t) => {
    let out = '';
    const parts = t.split('$');
    parts.forEach((part, k) => {
      if (k % 2 === 1) {
        out += math(part, false);
      } else {
        out += escapeHtml(unescapeText(part).replace(/\\noalign\{[^}]*\}/g, '').replace(/\\(?:qquad|quad)/g, ' ').replace(/\\[,;]/g, ' ')
                                .replace(/\\\\(\[[^\]]*\])?/g, '\n')
                                .replace(/\\(?:textbf|emph|textit)\{([^}]*)\}/g, '$1')
                                .replace(/\\(?:Large|large|small|bfseries|raggedright|itshape)\b\s*/g, '')
                                .replace(/\\(?:par|smallskip|medskip|bigskip|noindent|hline|centering)\b/g, '')
                                .replace(/[{}]/g, '').replace(/~/g, ' ').replace(/\\%/g, '%')
                                .replace(/\\&/g, '&'));
      }
    });
    return out;
  };
  let html = '';
  const blocks = text.split(/(\\begin\{(?:tabular|longtable|kestradecomposition)\}\{[^\n]*\}[\s\S]*?\\end\{(?:tabular|longtable|kestradecomposition)\}|\\begin\{eqnarray\*\}[\s\S]*?\\end\{eqnarray\*\}|\\section\*\{[^}]*\})/);
  for (const block of blocks) {
    if (block.startsWith('\\section*')) {
      html += '<h3>' + escapeHtml(block.slice(10, -1)) + '</h3>';
    } else if (block.startsWith('\\begin{eqnarray*}')) {
      const inner = block.slice(17, -15).replace(/&=&/g, '&=');
      html += math('\\begin{aligned}' + inner + '\\end{aligned}', true);
    } else if (/^\\begin\{(tabular|longtable|kestradecomposition)\}/.test(block)) {
      // The decomposition's cells are mathematics, each of them.
      const cellsAreMath = block.startsWith('\\begin{kestradecomposition}');
      const inner = block.replace(/^\\begin\{\w+\}\{[^\n]*\}\n?/, '').replace(/\\end\{\w+\}$/, '')
                         .replace(/\\end(?:head|foot|firsthead|lastfoot)\b/g, '');
      const rows = inner.split('\\\\').map((r) => r.replace(/\\hline/g, '').trim());
      let table = '<table>';
      for (const row of rows) {
        if (row === '') continue;
        const cells = row.split(/(?<!\\)&/).map((c) => cellsAreMath ? math(c.trim(), false) : inline(c.trim()));
        const tag = table === '<table>' ? 'th' : 'td';
        table += '<tr>' + cells.map((c) => '<' + tag + '>' + c + '</' + tag + '>').join('') + '</tr>';
      }
      html += table + '</table>';
    } else {
      const clean = block.replace(/^%.*$/gm, '').trim();
      if (clean === '') continue;
      for (const paragraph of clean.split(/\n\s*\n/)) {
        const p = paragraph.trim();
        if (p === '' || /^\\(begin|end)\{(center|itemize|enumerate)\}$/.test(p)) continue;
        // Items are numbered in an enumerate, marked with a bullet otherwise.
        let number = 0;
        const numbered = /\\begin\{enumerate\}/.test(p);
        const items = p.replace(/\\begin\{\w+\}|\\end\{\w+\}|\\item\s*/g,
                                (m) => m.startsWith('\\item') ? (numbered ? '\n' + ++number + '. ' : '\n• ') : '');
        html += '<p>' + inline(items) + '</p>';
      }
    }
  }
  target.innerHTML = html;
}

// The characters the documents write as LaTeX escapes (names, ids, units),
// back as Unicode: accents on a letter, letters of their own, symbols, and
// the ASCII characters LaTeX reads as commands.
const kAccents = {'`': '\u0300', "'": '\u0301', '^': '\u0302', '~': '\u0303', '=': '\u0304',
                  'u': '\u0306', '.': '\u0307', '"': '\u0308', 'r': '\u030A', 'H': '\u030B',
                  'v': '\u030C', 'd': '\u0323', 'textcommabelow': '\u0326', 'c': '\u0327',
                  'k': '\u0328', 'b': '\u0331'};
const kEscapes = {
  ss: 'ß', AE: 'Æ', ae: 'æ', O: 'Ø', o: 'ø', OE: 'Œ', oe: 'œ', L: 'Ł', l: 'ł', DJ: 'Đ', dj: 'đ',
  DH: 'Ð', dh: 'ð', TH: 'Þ', th: 'þ', NG: 'Ŋ', ng: 'ŋ', i: 'ı', j: 'ȷ', IJ: 'Ĳ', ij: 'ĳ',
  textmu: 'µ', textdegree: '°', textendash: '–', textemdash: '—', textquoteleft: '‘',
  textquoteright: '’', textquotedblleft: '“', textquotedblright: '”', textellipsis: '…',
  texttimes: '×', textpm: '±', texteuro: '€', S: '§', guillemotleft: '«', guillemotright: '»',
  textperiodcentered: '·', texttwosuperior: '²', textthreesuperior: '³',
  textbackslash: '\\', textasciicircum: '^', textasciitilde: '~', textless: '<',
  textgreater: '>', textbar: '|', textquotedbl: '"',
};
function unescapeText(text) {
  return text
      .replace(/\\(textcommabelow|[`'^~=.\"]|[uvrHdckb](?=\{))\{?(\\?[A-Za-z]|\\[a-z]+\{\})\}?/g,
               (m, accent, base) => {
                 const letter = base.startsWith('\\') ? (kEscapes[base.replace(/[\\{}]/g, '')] || base) : base;
                 return (letter + kAccents[accent]).normalize('NFC');
               })
      .replace(/\\([A-Za-z]+)\{\}/g, (m, name) => kEscapes[name] !== undefined ? kEscapes[name] : m)
      .replace(/\\([{}$&#_%])/g, '$1')
      .replace(/\{([\[\]*])\}/g, '$1')
      .replace(/-\{\}/g, '-');
}

function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// Loading a design file fills the form from what the core reads in it.
let outcomesInFile = false;
$('design-file').addEventListener('change', async () => {
  const file = $('design-file').files[0];
  if (!file) return;
  clearErrors();
  const bytes = await file.arrayBuffer();
  outcomesInFile = /^\s*\[(targets|scores)\]/m.test(decoder.decode(bytes));
  worker.postMessage({type: 'design', name: fileName(file, 'design.toml'), bytes});
});

function fillDesign(message) {
  if (message.data === null) {
    const text = message.messages.filter((m) => m.startsWith('kestra make: '))
                                 .map((m) => m.slice(13).split('/in/').join('')).join(' ');
    $('design-file-error').textContent = text;
    $('design-file').setAttribute('aria-invalid', 'true');
    return;
  }
  const d = message.data;
  $('within').value = d.within;
  $('between').value = d.between;
  $('subjects').value = d.subjects;
  $('levels').value = d.levels.join(',');
  $('options').value = d.options === null ? '' : d.options;
  $('decimals').value = d.decimals === null ? '' : d.decimals;
  $('score').value = d.names.score;
  $('unit').value = d.names.unit;
  $('scenario').value = d.names.scenario;
  buildFactorNames();
  factorLetters().forEach((letter, k) => {
    const factor = d.names.factors[k] || {name: '', levels: []};
    $('name-' + letter).value = factor.name;
    $('labels-' + letter).value = factor.levels.join(', ');
  });
  if (outcomesInFile) {
    $('design-file-error').textContent = 'The form takes this file\'s design, options and ' +
        'decimals; type its [targets] and [scores] into Targets, Pattern, Alpha, Score range and Score mean.';
  }
  if (d.estimates) {
    $('design-file-error').textContent = 'This design file gives estimates, which make one data ' +
        'set of the Teacher\'s values; the page makes class sets, so its design alone is taken.';
  }
  status('The design file is in the form.');
}

$('save-design').addEventListener('click', () => {
  saveFile(savedDesignFile(), 'application/toml', 'design.toml');
});
