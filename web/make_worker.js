// The maker page's worker: runs `kestra make` (kestra_make.js, the command
// line's own code) on an in-memory file system, so that a class set of
// hundreds of exercises never holds up the page.
//
// The page sends {type: 'formats'} once; the worker answers {type:
// 'formats', data} (the core's format table and option words). Then for every
// job {type: 'make', id, args, design, roster, secret, zip, keep}: design is
// the design file's text (written as /in/design.toml), roster {name, bytes}
// or null (written as /in/roster/NAME), keep the endings of the names of the
// files to send back, args the rest of `kestra make`'s arguments. The
// seeds of the ids are derived here with Web Crypto (HMAC-SHA256 of the id
// keyed by the secret, the command line's rule), then the class set is made
// into /out/class-set. The answer is {type: 'made', id, code, messages,
// files: [{path, data}], zip}: zip (when asked) is class-set.zip with the
// class set's folder inside it. The secret lives only in this worker's
// memory for the job. (The program's script defines globals such as run and
// load of its own: this file's names do not take them.)
'use strict';

importScripts('fflate.js');

const OUT = '/out/class-set';
let ready = null;    // resolves when the program is loaded
let messages = [];   // standard error of the current run

function loadProgram() {
  if (ready === null) {
    ready = new Promise((resolve) => {
      self.Module = {
        noInitialRun: true,
        print: (text) => console.log(text),
        printErr: (text) => messages.push(text),
        onRuntimeInitialized: () => resolve(self.Module),
      };
      importScripts('kestra_make.js');
    });
  }
  return ready;
}

function runProgram(module, args) {
  messages = [];
  let code;
  try {
    code = module.callMain(args);
  } catch (e) {
    // exit() of the program ends callMain with its status.
    if (e && typeof e.status === 'number') code = e.status;
    else throw e;
  }
  return {code, messages};
}

function removeTree(fs, path) {
  if (!fs.analyzePath(path).exists) return;
  const stat = fs.stat(path);
  if (fs.isDir(stat.mode)) {
    for (const entry of fs.readdir(path)) {
      if (entry !== '.' && entry !== '..') removeTree(fs, path + '/' + entry);
    }
    fs.rmdir(path);
  } else {
    fs.unlink(path);
  }
}

// Every file under dir, as [relative path, bytes], in name order.
function filesUnder(fs, dir, prefix = '') {
  const out = [];
  for (const entry of fs.readdir(dir).filter((e) => e !== '.' && e !== '..').sort()) {
    const path = dir + '/' + entry;
    const stat = fs.stat(path);
    if (fs.isDir(stat.mode)) out.push(...filesUnder(fs, path, prefix + entry + '/'));
    else out.push([prefix + entry, fs.readFile(path)]);
  }
  return out;
}

// The command line's seeds: the first twelve bytes of HMAC-SHA256(secret,
// id) as three big-endian 32-bit numbers, each modulo 30000.
async function seedsOf(secret, ids) {
  const encoder = new TextEncoder();
  const key = await crypto.subtle.importKey('raw', encoder.encode(secret),
                                            {name: 'HMAC', hash: 'SHA-256'}, false, ['sign']);
  const lines = await Promise.all(ids.map(async (id) => {
    const digest = new DataView(await crypto.subtle.sign('HMAC', key, encoder.encode(id)));
    const seeds = [0, 4, 8].map((at) => digest.getUint32(at, false) % 30000);
    return id + '\t' + seeds.join(',') + '\n';
  }));
  return lines.join('');
}

async function make(job) {
  const module = await loadProgram();
  const fs = module.FS;
  for (const path of ['/in', '/out', '/ids.txt', '/seeds.tsv']) removeTree(fs, path);
  fs.mkdir('/in');
  fs.mkdir('/out');
  fs.writeFile('/in/design.toml', job.design);
  const args = ['--design', '/in/design.toml', ...job.args];
  // The roster in a folder of its own, whatever its name.
  const rosterPath = job.roster ? '/in/roster/' + job.roster.name : '';
  if (job.roster) {
    const name = rosterPath;
    fs.mkdir('/in/roster');
    fs.writeFile(name, new Uint8Array(job.roster.bytes));
    args.push('--students', name);
  }
  // The ids first, for their seeds; ids that cannot be read are left to
  // the make run, which says why.
  const exercises = [];
  for (let k = 0; k < job.args.length; ++k) {
    if (['--count', '--id-column'].includes(job.args[k])) exercises.push(job.args[k], job.args[k + 1]);
  }
  if (job.roster) exercises.push('--students', rosterPath);
  if (runProgram(module, ['ids', ...exercises]).code === 0 && job.secret) {
    const ids = new TextDecoder().decode(fs.readFile('/ids.txt')).split('\n').filter((l) => l);
    fs.writeFile('/seeds.tsv', await seedsOf(job.secret, ids));
  }
  if (job.secret) args.push('--secret', job.secret);
  const result = runProgram(module, ['make', ...args, '--jobs', '1', '--out', OUT]);
  removeTree(fs, '/seeds.tsv');
  removeTree(fs, '/in');
  const answer = {type: 'made', id: job.id, code: result.code, messages: result.messages, files: []};
  if (result.code === 0) {
    const files = filesUnder(fs, OUT);
    if (job.zip) {
      const tree = {};
      for (const [path, data] of files) tree['class-set/' + path] = [data, {level: 6}];
      answer.zip = fflate.zipSync(tree, {mtime: new Date(1980, 0, 1)});
    }
    answer.files = files.filter(([path]) => job.keep.some((end) => path.endsWith(end)))
                        .map(([path, data]) => ({path, data}));
  }
  removeTree(fs, '/out');
  self.postMessage(answer, answer.zip ? [answer.zip.buffer] : []);
}

self.onmessage = async (event) => {
  const message = event.data;
  try {
    if (message.type === 'formats') {
      const module = await loadProgram();
      const {code, messages: lines} = runProgram(module, ['formats']);
      const data = code === 0 ? JSON.parse(new TextDecoder().decode(module.FS.readFile('/formats.json'))) : null;
      self.postMessage({type: 'formats', data, messages: lines});
    } else if (message.type === 'design') {
      const module = await loadProgram();
      removeTree(module.FS, '/in');
      module.FS.mkdir('/in');
      const name = '/in/' + message.name;
      module.FS.writeFile(name, new Uint8Array(message.bytes));
      const {code, messages: lines} = runProgram(module, ['design', name]);
      const data = code === 0 ? JSON.parse(new TextDecoder().decode(module.FS.readFile('/design.json'))) : null;
      removeTree(module.FS, '/in');
      self.postMessage({type: 'design', data, messages: lines});
    } else if (message.type === 'make') {
      await make(message);
    }
  } catch (e) {
    // The program may not run again after this: the page starts a new worker.
    self.postMessage({type: 'made', id: message.id, code: 1, messages: ['kestra make: ' + e], files: [],
                      crashed: true});
  }
};
