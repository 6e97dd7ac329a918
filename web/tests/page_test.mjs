// The page in headless Chromium: its pictures against the desktop's, input by
// mouse, keys and touch, the stored entry across a reload, hints from the
// worker against the desktop solver's, the dialogs' texts in both languages.
//   node page_test.mjs <site dir> <expected pictures and hints dir>
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { gunzipSync } from "node:zlib";
import { join } from "node:path";
import { serve, launch } from "./browser.mjs";

const [site, expectedDir] = process.argv.slice(2);
const W = 192, H = 152;
// The seed and group the expected pictures were drawn with
// (web/native/expected_pictures.cpp).
const kSeed = 7;
const kGroup = { slot: 4, row: 3 };
// A guard against a page that never gets there, not a measure of speed.
const kPatience = 120000;

let server, browser, page;
const requested = [];

before(async () => {
  server = await serve(site, { "/blank.html": ["text/html", "<!DOCTYPE html>"] });
  browser = await launch("en-GB");
  page = await browser.context.newPage();
  page.on("pageerror", (e) => { throw e; });
  browser.context.on("request", (r) => requested.push(r.url()));
});
after(async () => {
  await browser.close();
  server.close();
});

// A fresh page of the given seed with the stored entry `entry` (a string,
// or null for none).
async function load(p, { seed = kSeed, entry = null } = {}) {
  await p.goto(server.url + "blank.html").catch(() => {});
  await p.evaluate((e) => {
    localStorage.clear();
    if (e !== null) localStorage.setItem("vuvoza.v1", e);
  }, entry);
  await p.goto(`${server.url}?seed=${seed}`);
  await p.evaluate(() => self.vuvozaPage.ready);
}
const entryOf = (values) => JSON.stringify({ version: 1, values });

const state = (p = page) => p.evaluate(() => self.vuvozaPage.state());
const stored = (p = page) =>
  p.evaluate(() => JSON.parse(localStorage.getItem("vuvoza.v1") || "null"));
// Until the swing in progress, if any, has ended.
const settled = (p = page) =>
  p.waitForFunction(() => !self.vuvozaPage.state().animating, null, { timeout: kPatience });
const until = (p, f, arg) => p.waitForFunction(f, arg, { timeout: kPatience });

// The group's pointer-cell centre, on the screen, as the desktop's layout has it.
async function groupCentre(p, g) {
  return p.evaluate(({ g, W, H }) => {
    const r = document.getElementById("board").getBoundingClientRect();
    const lastRow = self.vuvozaPage.state().rows - 1;
    const x = 12 * (g.slot - g.row) + 84 + 14 + 6;
    const y = 18 * g.row - 9 * lastRow + 66 + 8 + 9;
    return { x: r.left + ((x + 0.5) * r.width) / W, y: r.top + ((y + 0.5) * r.height) / H };
  }, { g, W, H });
}

function expected(name) {
  const ppm = gunzipSync(readFileSync(join(expectedDir, `${name}.ppm.gz`)));
  const header = `P6\n${W} ${H}\n255\n`;
  assert.equal(ppm.subarray(0, header.length).toString("latin1"), header);
  return ppm.subarray(header.length);
}

async function assertPicture(name) {
  const rgba = await page.evaluate(() => {
    const c = document.getElementById("board");
    return Array.from(c.getContext("2d").getImageData(0, 0, c.width, c.height).data);
  });
  const rgb = expected(name);
  const wrong = [];
  for (let i = 0; i < W * H; i++)
    for (let k = 0; k < 3; k++)
      if (rgba[4 * i + k] !== rgb[3 * i + k]) { wrong.push(i); break; }
  assert.equal(rgba.length, W * H * 4);
  assert.deepEqual(wrong.slice(0, 5).map((i) => [i % W, Math.floor(i / W)]), [],
    `${name}: ${wrong.length} pixels differ from the desktop's picture`);
}

// The kept game of a board of `rows` rows, as the store holds it.
const keptOf = (entry, rows = 7) => entry.values[`Game/Kept${rows}`];
// The player's turns of the kept 7-row game: lower case counter-clockwise.
const playerTurns = (entry) => keptOf(entry).split(":")[5];

test("the canvas shows the desktop's pictures, whole-factor and pixelated", async () => {
  await load(page);
  const look = await page.evaluate(() => {
    const c = document.getElementById("board");
    const r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, shown: r.width * devicePixelRatio,
      shownHeight: r.height * devicePixelRatio, rendering: getComputedStyle(c).imageRendering };
  });
  assert.equal(look.width, W);
  assert.equal(look.height, H);
  assert.ok(look.shown >= W && Number.isInteger(look.shown / W), `shown ${look.shown} px wide`);
  assert.equal(look.shown / W, look.shownHeight / H);
  assert.equal(look.rendering, "pixelated");
  assert.equal(await page.getAttribute("#board", "aria-label"), "Title screen");
  await assertPicture("title");

  await page.keyboard.press("Backspace");
  await settled();
  await assertPicture("dealt");

  const at = await groupCentre(page, kGroup);
  await page.mouse.move(at.x, at.y);
  assert.deepEqual((await state()).selection, kGroup);
  await assertPicture("lifted");

  const framesBefore = await page.evaluate(() => self.vuvozaPage.frames.length);
  await page.mouse.down();
  await page.mouse.up();
  await until(page, () => self.vuvozaPage.state().moveCount === 1);
  await settled();
  await assertPicture("turned");
  assert.equal(await page.getAttribute("#board", "aria-label"), "Board of 7 rows, Moves: 1");
  // The swing's frames, each on its slot of the clock.
  assert.equal(await page.evaluate(() => self.vuvozaPage.frames.length) - framesBefore, 13);
  // Everything the page and its worker asked for came from where it is served.
  assert.ok(requested.length > 0);
  assert.deepEqual(requested.filter((u) => !u.startsWith(server.url)), []);
});

test("a turn by key, by right button, by touch tap; undo and redo", async () => {
  await load(page);
  await page.keyboard.press("Backspace");
  const at = await groupCentre(page, kGroup);
  await page.mouse.move(at.x, at.y);

  await page.keyboard.press("Delete");
  await settled();
  assert.equal((await state()).moveCount, 1);
  assert.equal(playerTurns(await stored()).slice(-1), playerTurns(await stored()).slice(-1).toLowerCase());

  await page.keyboard.press("PageDown");
  await settled();
  assert.equal((await state()).moveCount, 2);
  assert.match(playerTurns(await stored()), /^[a-z][A-Z]$/);

  await page.mouse.click(at.x, at.y, { button: "right" });
  await settled();
  assert.equal((await state()).moveCount, 3);
  assert.match(playerTurns(await stored()), /^[a-z][A-Z][A-Z]$/);

  // The middle button: counter-clockwise, as on the desktop; undone at once.
  await page.mouse.click(at.x, at.y, { button: "middle" });
  await settled();
  assert.match(playerTurns(await stored()), /^[a-z][A-Z][A-Z][a-z]$/);
  await page.keyboard.press("Control+z");
  await settled();
  assert.equal((await state()).moveCount, 3);

  const cdp = await browser.context.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const finger = (id, p) => ({ x: p.x, y: p.y, id, radiusX: 1, radiusY: 1, force: 1 });
  // A tap's release never waits long enough to be a long press here.
  const holdForever = (on) =>
    page.evaluate((on) => { self.vuvozaPage.longPressMs = on ? 2 ** 31 - 1 : 500; }, on);
  await holdForever(true);
  await touch("touchStart", [finger(1, at)]);
  await touch("touchEnd", []);
  await settled();
  assert.equal((await state()).moveCount, 4);
  assert.match(playerTurns(await stored()), /^[a-z][A-Z][A-Z][a-z]$/);

  // Two fingers tapped together: the right button.
  const beside = { x: at.x + 3, y: at.y };
  await touch("touchStart", [finger(1, at)]);
  await touch("touchStart", [finger(1, at), finger(2, beside)]);
  await touch("touchEnd", [finger(1, at)]);
  await touch("touchEnd", []);
  await settled();
  assert.equal((await state()).moveCount, 5);
  assert.equal(playerTurns(await stored()).slice(-1), playerTurns(await stored()).slice(-1).toUpperCase());

  // A long press: the right button once it has been held, nothing on release.
  await holdForever(false);
  await touch("touchStart", [finger(1, at)]);
  await until(page, () => self.vuvozaPage.state().moveCount === 6);
  await touch("touchEnd", []);
  await settled();
  assert.equal((await state()).moveCount, 6);
  assert.equal(playerTurns(await stored()).slice(-1), playerTurns(await stored()).slice(-1).toUpperCase());

  // A double tap is a double click: two counter-clockwise turns.
  await holdForever(true);
  for (let i = 0; i < 2; i++) {
    await touch("touchStart", [finger(1, at)]);
    await touch("touchEnd", []);
  }
  await until(page, () => self.vuvozaPage.state().moveCount === 8);
  await settled();
  assert.match(playerTurns(await stored()), /[a-z][a-z]$/);
  // A pen's barrel button is the right button.
  const pen = (type, extra) => cdp.send("Input.dispatchMouseEvent",
    { type, x: at.x, y: at.y, pointerType: "pen", ...extra });
  await pen("mouseMoved", {});
  await pen("mousePressed", { button: "right", buttons: 2, clickCount: 1 });
  await pen("mouseReleased", { button: "right", buttons: 0, clickCount: 1 });
  await settled();
  assert.equal((await state()).moveCount, 9);
  assert.match(playerTurns(await stored()), /[a-z][a-z][A-Z]$/);

  // A touch that slides off its group turns nothing.
  const other = await groupCentre(page, { slot: 0, row: 1 });
  await touch("touchStart", [finger(1, at)]);
  await touch("touchMove", [finger(1, other)]);
  await touch("touchEnd", []);
  await settled();
  assert.equal((await state()).moveCount, 9);

  await page.keyboard.press("Control+z");
  await settled();
  let s = await state();
  assert.equal(s.moveCount, 8);
  assert.ok(s.canRedo);
  await page.keyboard.press("Control+Shift+z");
  await settled();
  assert.equal((await state()).moveCount, 9);
  await page.keyboard.press("Control+z");
  await settled();
  await page.keyboard.press("Control+y");
  await settled();
  s = await state();
  assert.equal(s.moveCount, 9);
  assert.ok(!s.canRedo);
});

test("the kept game comes back after a reload, and a garbled one does not", async () => {
  await load(page);
  await page.keyboard.press("Backspace");
  const at = await groupCentre(page, kGroup);
  await page.mouse.move(at.x, at.y);
  for (const key of ["Delete", "Delete", "PageDown"]) {
    await page.keyboard.press(key);
    await settled();
  }
  const kept = await stored();
  assert.equal(kept.version, 1);
  assert.match(keptOf(kept), /^2:6:/);

  await page.reload();
  await page.evaluate(() => self.vuvozaPage.ready);
  assert.equal((await state()).phase, 0);
  // Any key but the sizes' and Backspace leaves the title for the kept game.
  await page.keyboard.press("ArrowLeft");
  let s = await state();
  assert.equal(s.moveCount, 3);
  assert.ok(s.canUndo);
  assert.deepEqual(await stored(), kept);

  // The counter no longer what the turns give: read as the desktop reads it,
  // it does not hold up, and the first deal is a new one.
  const fields = keptOf(kept).split(":");
  fields[3] = "4";
  const warnings = [];
  page.on("console", (m) => warnings.push(m.text()));
  await load(page, { entry: entryOf({ ...kept.values, "Game/Kept7": fields.join(":") }) });
  await page.keyboard.press("ArrowLeft");
  s = await state();
  assert.equal(s.moveCount, 0);
  assert.ok(warnings.some((w) => /kept game of 7 rows is unreadable/.test(w)), warnings.join("\n"));

  // An entry of another version is no entry at all: the size falls back.
  await load(page, { entry: JSON.stringify({ version: 2, values: { "Property/Layers": "3" } }) });
  assert.equal((await state()).rows, 7);
  await load(page, { entry: entryOf({ "Property/Layers": "3" }) });
  assert.equal((await state()).rows, 4);
});

test("hints from the worker solve a board and the message says so", async () => {
  await load(page, { entry: entryOf({ "Property/Layers": "3" }) });
  await page.keyboard.press("Backspace");
  assert.equal((await state()).rows, 4);
  for (let asked = 1; !(await state()).completionOpen; asked++) {
    assert.ok(asked <= 14, "a 4-row board is at most 13 turns from home");
    await page.keyboard.press("h");
    await until(page, (n) => self.vuvozaPage.answers >= n, asked);
    await settled();
  }
  const dialog = await page.evaluate(() => {
    const d = document.getElementById("completion");
    return { open: d.open, caption: d.querySelector(".caption").textContent,
      message: d.querySelector(".message").textContent, line: d.querySelector(".line").textContent };
  });
  assert.ok(dialog.open);
  assert.equal(dialog.caption, "Vuvoza [Solved]");
  assert.equal(dialog.message, "Every tile is home!");
  assert.match(dialog.line, /^Solved in \d+ turns?\. Solves with a hint are not recorded\.$/);
  await page.click("#completion .ok");
  await until(page, () => !self.vuvozaPage.state().completionOpen);
  // Solved: nothing left to keep.
  assert.equal(keptOf(await stored(), 4), undefined);
});

test("menus with access keys, and the About dialog in English and Japanese", async () => {
  await load(page);
  const bar = await page.evaluate(() =>
    [...document.querySelectorAll("#menubar > .menu > button, #menubar > button")]
      .map((b) => b.textContent));
  assert.deepEqual(bar, ["Game", "Layers", "About"]);
  // Alt+L, then 4: a board of four rows, its item checked.
  await page.keyboard.press("Alt+l");
  await page.keyboard.press("4");
  let s = await state();
  assert.equal(s.rows, 4);
  assert.equal(await page.getAttribute("#menubar .menu:nth-child(2) li:first-child button",
    "aria-checked"), "true");
  // Alt+G, then S: shuffled.
  await page.keyboard.press("Alt+g");
  await page.keyboard.press("s");
  assert.equal((await stored()).values["Property/Layers"], "3");
  assert.match(keptOf(await stored(), 4) || "", /^2:3:/);

  // The records as the store holds them, each read as the desktop reads it.
  await load(page, { entry: entryOf({ "Records/4": "12:2026-12-20", "Records/5": "012:2026-12-20",
    "Records/7": "1:2026-12-21" }) });
  await page.keyboard.press("Alt+g");
  await page.keyboard.press("e");
  const table = await page.evaluate(() =>
    [...document.querySelectorAll("#records tbody tr")].map((r) =>
      [...r.children].map((c) => c.textContent)));
  assert.deepEqual(table, [["4 rows", "12 turns", "2026-12-20"], ["5 rows", "—", "—"],
    ["6 rows", "—", "—"], ["7 rows", "1 turn", "2026-12-21"]]);
  await page.click("#records .ok");

  await page.keyboard.press("F1");
  const keyRows = await page.evaluate(() =>
    [...document.querySelectorAll("#keys tbody tr")].map((r) => r.children[0].textContent));
  assert.ok(keyRows.includes("Turn the group counter-clockwise"), keyRows.join("\n"));
  assert.ok(await page.evaluate(() => document.getElementById("keys").open));
  await page.click("#keys .ok");

  await page.keyboard.press("Alt+a");
  const english = await page.evaluate(() => {
    const d = document.getElementById("about");
    return { open: d.open, caption: d.querySelector(".caption").textContent,
      disclaimer: d.querySelector(".disclaimer").textContent };
  });
  assert.deepEqual(english, { open: true, caption: "Vuvoza [About]",
    disclaimer: "The authors accept no liability for any damage caused by the use of this software." });
  await page.click("#about .ok");

  // At a fractional device pixel ratio too the picture's pixels are whole
  // blocks of device pixels.
  const ja = await launch("ja-JP", 1.5);
  try {
    const p = await ja.context.newPage();
    await load(p);
    const blocks = await p.evaluate(() => {
      const r = document.getElementById("board").getBoundingClientRect();
      return [devicePixelRatio, (r.width * devicePixelRatio) / 192, (r.height * devicePixelRatio) / 152];
    });
    assert.equal(blocks[0], 1.5);
    assert.ok(blocks[1] >= 1 && Math.abs(blocks[1] - Math.round(blocks[1])) < 1e-6, `${blocks}`);
    assert.equal(blocks[1], blocks[2]);
    const texts = await p.evaluate(() => ({
      bar: [...document.querySelectorAll("#menubar > .menu > button, #menubar > button")]
        .map((b) => b.textContent),
      caption: document.querySelector("#about .caption").textContent,
      message: document.querySelector("#completion .message").textContent,
    }));
    assert.deepEqual(texts, { bar: ["Game(G)", "Layers(L)", "(?)"],
      caption: "Vuvoza [ﾊﾞｰｼﾞｮﾝ情報]", message: "完成しました" });
  } finally {
    await ja.close();
  }
});

test("the hint's tables are kept in IndexedDB and give the same hints after a reload", async () => {
  await page.goto(server.url + "blank.html");
  await page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.deleteDatabase("/vuvoza-tables");
    request.onsuccess = resolve;
    request.onerror = reject;
  }));
  const hinted = [];
  let kept = null;
  for (const expectBuilt of [true, false]) {
    await load(page);
    await page.keyboard.press("Backspace");
    await until(page, () => self.vuvozaPage.prepared.length > 0);
    const prepared = await page.evaluate(() => self.vuvozaPage.prepared[0]);
    assert.equal(prepared.prepared, 7);
    if (expectBuilt) {
      // The 7-row hint reads the tables near home of 5 and 7 rows, the two
      // 5-row pattern tables and the edge tables of 6 and 7 rows.
      assert.deepEqual(prepared.read, []);
      assert.ok(prepared.built.length >= 6, prepared.built.join(" "));
      kept = prepared.built;
    } else {
      assert.deepEqual(prepared.built, []);
      assert.deepEqual(prepared.read, kept);
    }
    await page.keyboard.press("h");
    await until(page, () => self.vuvozaPage.answers === 1);
    await settled();
    assert.equal((await state()).moveCount, 1);
    hinted.push(keptOf(await stored()));
  }
  assert.equal(hinted[0], hinted[1]);
});

test("the worker's hints are the desktop solver's", async () => {
  // Asked of the desktop's Solver by vuvoza_web_hints, in this order.
  const lines = readFileSync(join(expectedDir, "hints.txt"), "utf8").trim().split("\n")
    .map((l) => l.split(" "));
  await page.goto(server.url + "blank.html");
  const answers = await page.evaluate((positions) => new Promise((resolve) => {
    const worker = new Worker("hint_worker.js");
    const got = [];
    worker.onmessage = (e) => {
      if (!("id" in e.data)) return;
      got[e.data.id] = e.data.answer;
      if (e.data.id === positions.length - 1) { worker.terminate(); resolve(got); }
    };
    for (const rows of [4, 5, 6, 7]) worker.postMessage({ prepare: rows });
    positions.forEach((p, id) =>
      worker.postMessage({ id, position: new Int32Array(p.split(",").map(Number)) }));
  }), lines.map(([words]) => words));
  assert.deepEqual(answers, lines.map(([, answer]) => Number(answer)));
});
