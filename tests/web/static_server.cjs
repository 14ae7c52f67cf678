// A static server for the web pages' browser tests and benchmark: Python's
// http.server on a free port of 127.0.0.1, serving one folder. Resolves to
// {server, base} once it listens; its request log is not kept.
'use strict';

const {spawn} = require('child_process');

function startServer(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                     '--directory', dir],
                         {stdio: ['ignore', 'pipe', 'ignore']});
    let out = '';
    const timer = setTimeout(() => reject(new Error('the static server did not start')), 10000);
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /port (\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({server, base: 'http://127.0.0.1:' + m[1]});
      }
    });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error('the static server ended with ' + code)));
  });
}

module.exports = {startServer};
