// The page's figures in headless Chromium, beside a page that animates a
// rectangle of the board's size on requestAnimationFrame in the same run: the
// main thread's busy time while turning against that page's, how far from
// its slot each frame of a turn is drawn, and how soon the first picture is
// shown after navigation; and the sizes of the modules and their loaders,
// compressed. A benchmark, not a test: it prints every figure beside its goal
// and exits with 1 when any misses it.
//   node measure.mjs <site dir> [turns]
import { readFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import { serve, launch } from "./browser.mjs";

const [site, turnsArg] = process.argv.slice(2);
const turns = Math.max(1, Number(turnsArg || 25));
const kFramesPerTurn = 13;

const rectanglePage = `<!DOCTYPE html><canvas id="c" width="192" height="152"
  style="width:768px;height:608px;image-rendering:pixelated"></canvas><script>
  const ctx = document.getElementById("c").getContext("2d");
  let x = 0;
  const step = () => {
    ctx.fillStyle = "#808080"; ctx.fillRect(0, 0, 192, 152);
    ctx.fillStyle = "#c03020"; ctx.fillRect(x, 40, 80, 84);
    x = (x + 1) % 112;
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
</script>`;

const server = await serve(site, { "/rectangle.html": ["text/html", rectanglePage] });
const browser = await launch();
const page = await browser.context.newPage();
const cdp = await browser.context.newCDPSession(page);
await cdp.send("Performance.enable");
const busy = async () => {
  const { metrics } = await cdp.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value;
};

// First picture: from navigation start to the first pixels on the canvas.
const firsts = [];
for (let i = 0; i < 5; i++) {
  await page.goto(`${server.url}?seed=${i + 1}`);
  await page.evaluate(() => self.vuvozaPage.ready);
  firsts.push(await page.evaluate(() => self.vuvozaPage.firstPicture));
}

// Turning: `turns` turns, each started as soon as the last has ended; the
// rectangle page then runs for as long as they took.
await page.goto(`${server.url}?seed=7`);
await page.evaluate(() => self.vuvozaPage.ready);
await page.keyboard.press("Backspace");
const box = await page.evaluate(() => {
  const r = document.getElementById("board").getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height * 0.55 };
});
await page.mouse.move(box.x, box.y);
await page.waitForFunction(() => !self.vuvozaPage.state().animating);
await page.evaluate(() => { self.vuvozaPage.frames.length = 0; });
const turnStart = await busy();
const { elapsed, moves } = await page.evaluate((turns) => new Promise((resolve) => {
  const start = performance.now();
  const before = self.vuvozaPage.state().moveCount;
  let started = 0;
  const again = () => {
    if (!self.vuvozaPage.state().animating) {
      if (started === turns) {
        resolve({ elapsed: performance.now() - start,
          moves: self.vuvozaPage.state().moveCount - before });
        return;
      }
      document.dispatchEvent(new KeyboardEvent("keydown", { code: "Delete", key: "Delete" }));
      started++;
    }
    requestAnimationFrame(again);
  };
  again();
}), turns);
const turnBusy = (await busy()) - turnStart;
const late = await page.evaluate(() => self.vuvozaPage.frames.slice());

await page.goto(`${server.url}rectangle.html`);
await page.waitForTimeout(500);
const rectStart = await busy();
await page.waitForTimeout(elapsed);
const rectBusy = (await busy()) - rectStart;

// The frames farthest from their slots, early or late, by their place in the turn.
const worst = late.map((t, i) => [t, i % kFramesPerTurn])
  .sort((a, b) => Math.abs(b[0]) - Math.abs(a[0])).slice(0, 5);
late.sort((a, b) => a - b);
const pct = (q) => late[Math.min(late.length - 1, Math.floor(q * late.length))];
const compressed = (name) => gzipSync(readFileSync(join(site, name)), { level: 9 }).length;
const modules = ["vuvoza.wasm", "vuvoza.js", "hint_solver.wasm", "hint_solver.js"];
const sizes = modules.map(compressed);
const total = sizes.reduce((a, b) => a + b, 0);

let missed = 0;
const figure = (text, met) => {
  console.log(`${met ? "met   " : "MISSED"} ${text}`);
  if (!met) missed++;
};
figure(`first picture after navigation: ${firsts.map((t) => t.toFixed(0)).join(", ")} ms ` +
  "(goal: each <= 1000 ms)", firsts.every((t) => t !== null && t <= 1000));
figure(`frames: ${late.length} for ${moves} turns in ${elapsed.toFixed(0)} ms ` +
  `(goal: ${kFramesPerTurn} a turn, ${turns} turns)`,
  moves === turns && late.length === kFramesPerTurn * turns);
const farthest = worst.map(([t, i]) => `${i + 1}: ${t.toFixed(1)}`).join(", ");
figure(`frame lateness after its slot: median ${pct(0.5).toFixed(1)} ms, ` +
  `p95 ${pct(0.95).toFixed(1)} ms, earliest ${late[0].toFixed(1)} ms, ` +
  `latest ${late[late.length - 1].toFixed(1)} ms (goal: every frame within 4 ms of its slot; ` +
  `farthest, by frame of the turn: ${farthest})`, late.every((t) => Math.abs(t) <= 4));
figure(`main-thread busy: page ${(turnBusy * 1000).toFixed(0)} ms, ` +
  `rectangle ${(rectBusy * 1000).toFixed(0)} ms, ratio ${(turnBusy / rectBusy).toFixed(2)} ` +
  "(goal: <= 1.5)", turnBusy <= 1.5 * rectBusy);
figure(`modules and loaders, gzip -9: ${modules.map((m, i) => `${m} ${sizes[i]}`).join(", ")}; ` +
  `${total} bytes in all (goal: <= 1.5 MB in all)`, total <= 1.5 * 1024 * 1024);
await browser.close();
server.close();
process.exitCode = missed ? 1 : 0;
