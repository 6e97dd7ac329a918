// Writes the page's texts: for each context of the catalogue the source
// texts (Japanese) and their English, with the plural forms of English, and
// the values the About dialog shows.
//   node texts.mjs <catalogue.ts> <texts.js> <version> <release date> <home page>
import { readFileSync, writeFileSync } from "node:fs";

const [catalogue, out, version, released, homePage] = process.argv.slice(2);
const xml = readFileSync(catalogue, "utf8");
const unescape = (s) =>
  s.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'").replace(/&amp;/g, "&");
const english = {};
for (const context of xml.matchAll(/<context>([\s\S]*?)<\/context>/g)) {
  const name = /<name>([\s\S]*?)<\/name>/.exec(context[1])[1];
  const texts = (english[name] = {});
  for (const message of context[1].matchAll(/<message[^>]*>([\s\S]*?)<\/message>/g)) {
    const source = unescape(/<source>([\s\S]*?)<\/source>/.exec(message[1])[1]);
    const forms = [...message[1].matchAll(/<numerusform>([\s\S]*?)<\/numerusform>/g)];
    const translation = /<translation[^>]*>([\s\S]*?)<\/translation>/.exec(message[1]);
    texts[source] = forms.length
      ? forms.map((f) => unescape(f[1]))
      : unescape(translation ? translation[1] : source);
  }
}
writeFileSync(out, "// Generated from the translation catalogue.\n" +
  `self.vuvozaTexts = ${JSON.stringify({ english, version, released, homePage })};\n`);
