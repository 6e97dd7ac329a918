// The hint's worker: the solver's module, asked one message at a time, so a
// table build and a search never hold up the page.
"use strict";
importScripts("hint_solver.js");

const solver = createHintSolver();
onmessage = async (e) => {
  const m = await solver;
  if (e.data.prepare) {
    m._vz_prepare(e.data.prepare);
    return;
  }
  const words = e.data.position;
  const at = m._malloc(words.length * 4);
  m.HEAP32.set(words, at >> 2);
  const answer = m._vz_hint(at, words.length);
  m._free(at);
  postMessage({ id: e.data.id, answer });
};
