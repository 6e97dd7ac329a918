// The hint's worker: the solver's module, asked one message at a time, so a
// table build and a search never hold up the page. The slowest tables are
// kept in IndexedDB once built, so a reload reads them rather than building
// them again; a browser without IndexedDB, or one that refuses it, builds.
"use strict";
importScripts("hint_solver.js");

const solver = createHintSolver();
const kDatabase = "vuvoza-tables";

const database = new Promise((resolve) => {
  try {
    const request = indexedDB.open(kDatabase, 1);
    request.onupgradeneeded = () => request.result.createObjectStore("tables");
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
  } catch (e) {
    resolve(null);
  }
});
const stored = (db, key) => new Promise((resolve) => {
  if (!db) { resolve(null); return; }
  try {
    const request = db.transaction("tables").objectStore("tables").get(key);
    request.onsuccess = () => resolve(request.result instanceof Uint8Array ? request.result : null);
    request.onerror = () => resolve(null);
  } catch (e) {
    resolve(null);
  }
});
const store = (db, key, bytes) => new Promise((resolve) => {
  if (!db) { resolve(false); return; }
  try {
    const t = db.transaction("tables", "readwrite");
    t.objectStore("tables").put(bytes, key);
    t.oncomplete = () => resolve(true);
    t.onerror = t.onabort = () => resolve(false);
  } catch (e) {
    resolve(false);
  }
});

// Which kept tables (numbered as in hint_worker.cpp) a size needs.
const keptFor = (rows) => [[5, 1], [6, 2], [7, 3]].filter(([r]) => rows >= r).map(([, k]) => k);

async function prepare(m, rows) {
  const db = await database;
  const id = m.UTF8ToString(m._vz_tables_id());
  const key = (kept) => `${id}/${kept}`;
  const read = [];
  for (const kept of keptFor(rows)) {
    if (m._vz_has_table(kept)) continue;
    const bytes = await stored(db, key(kept));
    if (!bytes) continue;
    const at = m._malloc(bytes.length);
    m.HEAPU8.set(bytes, at);
    if (m._vz_load_table(kept, at, bytes.length)) read.push(kept);
    m._free(at);
  }
  const missing = keptFor(rows).filter((kept) => !m._vz_has_table(kept));
  const start = performance.now();
  m._vz_prepare(rows);
  const ms = performance.now() - start;
  for (const kept of missing) {
    if (!m._vz_has_table(kept)) continue;
    const at = m._vz_save_table(kept);
    await store(db, key(kept), m.HEAPU8.slice(at, at + m._vz_saved_size()));
  }
  postMessage({ prepared: rows, read, built: missing, ms });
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
    if (e.data.prepare) await prepare(m, e.data.prepare);
    else hint(m, e.data.id, e.data.position);
    return m;
  });
};
