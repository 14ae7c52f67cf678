// Runs Kestra in a worker, so that a long computation never holds up the page.
//
// The page sends {type: 'start', options, seed} once and then {type: 'input',
// data} for every key the terminal component reports. The worker answers with
// {type: 'frame', data} (terminal output to write), {type: 'file', name,
// data} (a file the program wrote or changed, its whole content) and
// {type: 'exit', code, message} when the program has ended.
'use strict';

// Where the program's files live; it is the program's working folder, so a
// plain file name typed into Kestra lands here.
const FILE_DIR = '/files';

// The bridge the program's web console calls (src/platform/web_console.cpp).
self.kestraPage = {
  input: [],        // Uint8Array chunks not yet read
  waiter: null,     // resolves the program's pending wait for input
  sent: new Map(),  // path -> "size:mtime" of the content last sent

  frame(text) {
    self.postMessage({type: 'frame', data: text});
  },

  // Up to capacity bytes of input, or null when timeoutMs (unless negative)
  // passed with no input.
  takeInput(capacity, timeoutMs) {
    const take = () => {
      const chunk = this.input[0];
      if (chunk.length <= capacity) {
        this.input.shift();
        return chunk;
      }
      this.input[0] = chunk.subarray(capacity);
      return chunk.subarray(0, capacity);
    };
    if (this.input.length > 0) return Promise.resolve(take());
    return new Promise((resolve) => {
      let timer = null;
      this.waiter = () => {
        if (timer !== null) clearTimeout(timer);
        this.waiter = null;
        resolve(take());
      };
      if (timeoutMs >= 0) {
        timer = setTimeout(() => {
          this.waiter = null;
          resolve(null);
        }, timeoutMs);
      }
    });
  },

  addInput(bytes) {
    if (bytes.length === 0) return;
    this.input.push(bytes);
    if (this.waiter !== null) this.waiter();
  },

  // Sends every regular file whose size or time of change differs from what
  // was sent last: the files of the working folder by their names, any other
  // (a name typed with a folder of its own) by its whole path.
  syncFiles() {
    const fs = Module.FS;
    const walk = (dir) => {
      for (const entry of fs.readdir(dir)) {
        if (entry === '.' || entry === '..') continue;
        const path = (dir === '/' ? '' : dir) + '/' + entry;
        if (path === '/dev' || path === '/proc') continue;
        const stat = fs.stat(path);
        if (fs.isDir(stat.mode)) {
          walk(path);
        } else if (fs.isFile(stat.mode)) {
          const stamp = stat.size + ':' + stat.mtime.getTime();
          if (this.sent.get(path) === stamp) continue;
          this.sent.set(path, stamp);
          const data = fs.readFile(path);  // a copy of the bytes
          const name = path.startsWith(FILE_DIR + '/') ? path.slice(FILE_DIR.length + 1) : path;
          self.postMessage({type: 'file', name, data}, [data.buffer]);
        }
      }
    };
    walk('/');
  },

  exit(code, message) {
    self.postMessage({type: 'exit', code, message});
  },
};

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'input') {
    kestraPage.addInput(new TextEncoder().encode(message.data));
  } else if (message.type === 'start') {
    start(message);
  }
};

function start({options, seed}) {
  self.Module = {
    arguments: options ? [options] : [],
    preRun: [() => {
      Module.FS.mkdir(FILE_DIR);
      Module.FS.chdir(FILE_DIR);
      if (seed) Module.ENV.KESTRA_SEED = seed;
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => kestraPage.exit(1, 'kestra: stopped: ' + what),
  };
  importScripts('kestra.js');
}
