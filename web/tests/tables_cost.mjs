// What keeping the hint's tables in IndexedDB costs: the first page of a
// fresh profile builds the 7-row tables, then each reload reads them in.
// A measurement: prints, asserts nothing.
//   node web/tests/tables_cost.mjs build/web [reloads]
import { serve, launch } from "./browser.mjs";

const [site, reloadsArg] = process.argv.slice(2);
const reloads = Number(reloadsArg || 5);
const server = await serve(site, { "/blank.html": ["text/html", "<!DOCTYPE html>"] });
const browser = await launch("en-GB");
const page = await browser.context.newPage();

for (let i = 0; i <= reloads; ++i) {
  await page.goto(server.url + "blank.html");
  await page.evaluate(() => localStorage.clear());  // a fresh 7-row game
  await page.goto(server.url);
  await page.evaluate(() => self.vuvozaPage.ready);
  const asked = Date.now();
  await page.keyboard.press("Backspace");
  await page.waitForFunction(() => self.vuvozaPage.prepared.length > 0, null, { timeout: 120000 });
  const p = await page.evaluate(() => self.vuvozaPage.prepared[0]);
  const wall = Date.now() - asked;
  const hintAsked = Date.now();
  await page.keyboard.press("h");
  await page.waitForFunction(() => self.vuvozaPage.answers === 1, null, { timeout: 120000 });
  const hint = Date.now() - hintAsked;
  const usage = await page.evaluate(() => navigator.storage.estimate().then((e) => e.usage));
  console.log(`${i === 0 ? "first" : "reload " + i}: read in ${p.readInMs.toFixed(1)} ms, ` +
    `prepare ${p.ms.toFixed(1)} ms (built ${p.built.length}, read ${p.read.length} files), ` +
    `deal to prepared ${wall} ms, hint ${hint} ms, origin storage ${(usage / 1048576).toFixed(1)} MiB, ` +
    `worker heap ${(p.heapBytes / 1048576).toFixed(1)} MiB`);
}
await browser.close();
server.close();
