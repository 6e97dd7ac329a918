// The hint's worker: the solver's module, asked one message at a time, so a
// table build and a search never hold up the page. The solver keeps its
// table files in a directory mounted on IndexedDB, read in before the first
// message and written out after any message that added a file, so a reload
// reads the tables rather than building them again. A browser without
// IndexedDB, or one that refuses it, keeps them for the page's life only.
"use strict";
importScripts("hint_solver.js");

const kTables = "/vuvoza-tables"; // as hint_worker.cpp names it

const sync = (m, populate) => new Promise((resolve) => {
  try {
    m.FS.syncfs(populate, (error) => resolve(!error));
  } catch (e) {
    resolve(false);
  }
});

const files = (m) => m.FS.readdir(kTables).filter((f) => f !== "." && f !== "..").sort();

// How long reading the kept files in took, for the measurements.
let readInMs = 0;

const solver = createHintSolver().then(async (m) => {
  m.FS.mkdir(kTables);
  try {
    m.FS.mount(m.FS.filesystems.IDBFS, {}, kTables);
    const start = performance.now();
    await sync(m, true);
    readInMs = performance.now() - start;
  } catch (e) {
    // Kept in memory alone.
  }
  // Tables of an earlier page, stored as bytes of its own: never read again.
  try {
    indexedDB.deleteDatabase("vuvoza-tables");
  } catch (e) {
    // Nothing to clean where there is no IndexedDB.
  }
  return m;
});

function prepare(m, rows) {
  const before = files(m);
  const start = performance.now();
  m._vz_prepare(rows);
  const ms = performance.now() - start;
  const built = files(m).filter((f) => !before.includes(f));
  postMessage({ prepared: rows, read: before, built, ms, readInMs, heapBytes: m.HEAPU8.length });
}

function hint(m, id, words) {
  const at = m._malloc(words.length * 4);
  m.HEAP32.set(words, at >> 2);
  const answer = m._vz_hint(at, words.length);
  m._free(at);
  postMessage({ id, answer });
}

// One message after the other: a hint asked during a table build waits for it.
let queue = solver;
onmessage = (e) => {
  queue = queue.then(async (m) => {
    const before = files(m).join("/");
    if (e.data.prepare) prepare(m, e.data.prepare);
    else hint(m, e.data.id, e.data.position);
    if (files(m).join("/") !== before) await sync(m, false);
    return m;
  });
};
