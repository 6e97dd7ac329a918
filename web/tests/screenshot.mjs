// A picture of the page in headless Chromium: a shuffled board of seven rows
// with one group lifted, at three times its size.
//   node screenshot.mjs <site dir> <out.png>
import { serve, launch } from "./browser.mjs";

const [site, out] = process.argv.slice(2);
const server = await serve(site);
const browser = await launch();
const page = await browser.context.newPage();
await page.setViewportSize({ width: 576, height: 480 });
await page.goto(`${server.url}?seed=22`);
await page.evaluate(() => self.vuvozaPage.ready);
await page.keyboard.press("Backspace");
await page.keyboard.press("ArrowDown");
await page.keyboard.press("ArrowDown");
await page.keyboard.press("ArrowRight");
await page.locator("#game").screenshot({ path: out });
await browser.close();
server.close();
