// Puts the page of a web/ folder into one HTML file that works opened
// straight from disk: styles and scripts inline, the WebAssembly and the
// default font as base64.
//   node one_file.mjs WEB_DIR OUTPUT_HTML
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [web, output] = process.argv.slice(2);
const read = (name) => readFileSync(join(web, name));
// Inline text must not end its own element early.
const inline = (source) => source.toString('utf8').replace(/<\/(script|style)/gi, '<\\/$1');

let html = read('index.html').toString('utf8');
html = html.replace(/<link rel="stylesheet" href="([^"]+)">/g,
  (_, name) => `<style>\n${inline(read(name))}</style>`);
const data = `<script>window.VOKRI_WASM = "${read('vokri.wasm').toString('base64')}";\n` +
  `window.VOKRI_FONT = "${read('han16.bm').toString('base64')}";</script>\n`;
let first = true;
html = html.replace(/<script src="([^"]+)"><\/script>/g, (_, name) => {
  const script = `${first ? data : ''}<script>\n${inline(read(name))}</script>`;
  first = false;
  return script;
});
writeFileSync(output, html);
