// The page: an 80 x 25 terminal component that shows Kestra's screen, the
// program itself in a worker (kestra_worker.js), and the list of files it
// writes, each a download link.
//
// The address may carry two settings: options=WORDS, the option words of the
// command line ('+' stands for itself, a blank is %20: ?options=CORRECTED+%20DECOMP-),
// and seed=s1,s2,s3, the fixed seeds of the random source (KESTRA_SEED).
'use strict';

// DOS colours as a VGA screen shows them, in the order of the terminal's
// ANSI palette (the program paints DOS colour numbers as ANSI colours).
const VGA_THEME = {
  background: '#000000',
  foreground: '#aaaaaa',
  cursor: '#aaaaaa',
  cursorAccent: '#000000',
  black: '#000000',
  red: '#aa0000',
  green: '#00aa00',
  yellow: '#aa5500',
  blue: '#0000aa',
  magenta: '#aa00aa',
  cyan: '#00aaaa',
  white: '#aaaaaa',
  brightBlack: '#555555',
  brightRed: '#ff5555',
  brightGreen: '#55ff55',
  brightYellow: '#ffff55',
  brightBlue: '#5555ff',
  brightMagenta: '#ff55ff',
  brightCyan: '#55ffff',
  brightWhite: '#ffffff',
};

// The settings of the page address. decodeURIComponent keeps '+' as it is,
// which option words need.
function addressSettings() {
  const settings = {};
  for (const pair of window.location.search.replace(/^\?/, '').split('&')) {
    if (pair === '') continue;
    const eq = pair.indexOf('=');
    const name = eq < 0 ? pair : pair.slice(0, eq);
    const raw = eq < 0 ? '' : pair.slice(eq + 1);
    try {
      settings[name] = decodeURIComponent(raw);
    } catch (e) {
      settings[name] = raw;
    }
  }
  return settings;
}

const status = document.getElementById('status');
const fileList = document.getElementById('file-list');
const noFiles = document.getElementById('no-files');
const ctrlQButton = document.getElementById('ctrl-q');

const term = new Terminal({
  cols: 80,
  rows: 25,
  scrollback: 0,
  fontFamily: '"DejaVu Sans Mono", Consolas, "Liberation Mono", monospace',
  fontSize: 16,
  cursorBlink: true,
  cursorStyle: 'underline',
  theme: VGA_THEME,
});
term.open(document.getElementById('screen'));

if (window.location.protocol === 'file:') {
  document.getElementById('status').textContent =
      'Kestra runs only when this page comes from a web server: in its folder, run ' +
      'python3 -m http.server 8000 --bind 127.0.0.1 and open http://127.0.0.1:8000/';
}
const worker = new Worker('kestra_worker.js');
let running = false;
const files = new Map();  // name -> {item, link, size, url}

function setStatus(text, kind) {
  status.textContent = text;
  status.className = kind || '';
}

function send(data) {
  if (running) worker.postMessage({type: 'input', data});
}

// Keys the browser would otherwise take for itself while the screen has the
// focus: function keys (F5 would reload the page and lose the files), and
// Ctrl with a letter (Ctrl-Q, Ctrl-S, Ctrl-P ...) but copy and paste. The
// terminal component still turns them into the bytes a terminal sends.
term.attachCustomKeyEventHandler((event) => {
  if (event.type === 'keydown' && !event.altKey && !event.metaKey &&
      (/^F\d+$/.test(event.key) || (event.ctrlKey && /^[abd-uw-z]$/i.test(event.key)))) {
    event.preventDefault();
  }
  return true;
});
term.onData(send);

// Ctrl-Q typed while the focus is elsewhere on the page still reaches Kestra.
window.addEventListener('keydown', (event) => {
  if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === 'q' &&
      !document.getElementById('screen').contains(document.activeElement)) {
    event.preventDefault();
    send('\x11');
    term.focus();
  }
}, true);
ctrlQButton.addEventListener('click', () => {
  send('\x11');
  term.focus();
});

function formatSize(bytes) {
  return bytes === 1 ? '1 byte' : bytes + ' bytes';
}

// Adds a file to the list or points its link at the new content.
function showFile(name, data) {
  let entry = files.get(name);
  if (entry === undefined) {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.textContent = name;
    link.download = name.replace(/^.*\//, '');
    const size = document.createElement('span');
    size.className = 'size';
    item.append(link, size);
    fileList.append(item);
    entry = {item, link, size, url: null};
    files.set(name, entry);
  }
  if (entry.url !== null) URL.revokeObjectURL(entry.url);
  entry.url = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
  entry.link.href = entry.url;
  entry.size.textContent = '(' + formatSize(data.length) + ')';
  noFiles.hidden = true;
}

worker.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'frame') {
    if (!running) {
      running = true;
      setStatus('Kestra is running. Click the screen to type.');
    }
    term.write(message.data);
  } else if (message.type === 'file') {
    showFile(message.name, message.data);
  } else if (message.type === 'exit') {
    running = false;
    ctrlQButton.disabled = true;
    const ended = message.code === 0 ? 'Kestra has ended.' :
                                       'Kestra has stopped (exit code ' + message.code + ').';
    const detail = message.message ? ' ' + message.message.replace(/^kestra: /, '') : '';
    setStatus(ended + detail + ' Reload the page to start again' +
                  (files.size > 0 ? ' (download your files first).' : '.'),
              message.code === 0 ? 'ended' : 'failed');
  }
};
worker.onerror = (event) => {
  running = false;
  setStatus('Kestra could not run in this browser: ' + (event.message || 'unknown error'),
            'failed');
};

// Leaving the page loses the session and the files: ask first.
window.addEventListener('beforeunload', (event) => {
  if (running || files.size > 0) {
    event.preventDefault();
    event.returnValue = '';
  }
});

const settings = addressSettings();
worker.postMessage({type: 'start', options: settings.options || '', seed: settings.seed || ''});
term.focus();

// For tests and the curious: the screen as 25 rows of text, read back from
// the terminal component, trailing blanks removed.
window.kestraScreenRows = () => {
  const rows = [];
  const buffer = term.buffer.active;
  for (let y = 0; y < term.rows; ++y) {
    const line = buffer.getLine(buffer.viewportY + y);
    rows.push(line ? line.translateToString(true).replace(/ +$/, '') : '');
  }
  return rows;
};

// The colour of every cell of the screen: the terminal palette index of its
// foreground (-1 for the default colour), 25 rows of 80.
window.kestraScreenColours = () => {
  const rows = [];
  const buffer = term.buffer.active;
  for (let y = 0; y < term.rows; ++y) {
    const line = buffer.getLine(buffer.viewportY + y);
    const colours = [];
    for (let x = 0; x < term.cols; ++x) {
      const cell = line ? line.getCell(x) : undefined;
      colours.push(cell && cell.isFgPalette() ? cell.getFgColor() : -1);
    }
    rows.push(colours);
  }
  return rows;
};
