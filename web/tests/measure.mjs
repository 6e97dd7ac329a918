// The page's figures in headless Chromium, beside a page that animates a
// rectangle of the board's size on requestAnimationFrame in the same run: the
// main thread's busy time while turning against that page's, how late each
// frame of a turn comes after its slot, and how soon the first picture is
// shown after navigation. A measurement, not a test: it prints and asserts
// nothing.
//   node measure.mjs <site dir> [seconds]
import { serve, launch } from "./browser.mjs";

const [site, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 5);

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

// Turning: a turn started again as soon as one ends, for `seconds`.
await page.goto(`${server.url}?seed=7`);
await page.evaluate(() => self.vuvozaPage.ready);
await page.keyboard.press("Backspace");
const box = await page.evaluate(() => {
  const r = document.getElementById("board").getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height * 0.55 };
});
await page.mouse.move(box.x, box.y);
await page.evaluate(() => { self.vuvozaPage.frames.length = 0; });
const turnStart = await busy();
const turned = await page.evaluate((ms) => new Promise((resolve) => {
  const end = performance.now() + ms;
  let turns = 0;
  const again = () => {
    if (performance.now() >= end) { resolve(turns); return; }
    if (!self.vuvozaPage.state().animating) {
      document.dispatchEvent(new KeyboardEvent("keydown", { code: "Delete", key: "Delete" }));
      turns++;
    }
    requestAnimationFrame(again);
  };
  again();
}), seconds * 1000);
const turnBusy = (await busy()) - turnStart;
const late = await page.evaluate(() => self.vuvozaPage.frames.slice());

await page.goto(`${server.url}rectangle.html`);
await page.waitForTimeout(500);
const rectStart = await busy();
await page.waitForTimeout(seconds * 1000);
const rectBusy = (await busy()) - rectStart;

late.sort((a, b) => a - b);
const pct = (q) => late[Math.min(late.length - 1, Math.floor(q * late.length))];
console.log(`first picture after navigation: ${firsts.map((t) => t.toFixed(0)).join(", ")} ms`);
console.log(`turns: ${turned} in ${seconds} s, ${late.length} frames`);
console.log(`frame lateness after its slot: median ${pct(0.5).toFixed(1)} ms, ` +
  `p95 ${pct(0.95).toFixed(1)} ms, max ${late[late.length - 1].toFixed(1)} ms`);
console.log(`main-thread busy: page ${(turnBusy * 1000).toFixed(0)} ms, ` +
  `rectangle ${(rectBusy * 1000).toFixed(0)} ms, ratio ${(turnBusy / rectBusy).toFixed(2)}`);
await browser.close();
server.close();
