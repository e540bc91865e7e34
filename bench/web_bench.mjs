// The web page in headless chromium: page load to ready, a 1 MB text chosen
// to its first screen, a key to the canvas painted (Page Down, 100 times),
// memory, and the page's weight gzipped. Prints Markdown.
//   node bench/web_bench.mjs [PAGE_DIR]   (default build-web: bash scripts/web.sh)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, openPage, waitForKeyWait, waits } from '../tests/web/browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const pageDir = resolve(process.argv[2] || join(root, 'build-web'));
const web = join(pageDir, 'web');
const work = mkdtempSync(join(tmpdir(), 'vokri-web-bench-'));

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

// A KS C 5601 text of 1 MB from the benchmarks' generator.
const lines = 13000;
const text = join(work, 'hangul-1mb.txt');
writeFileSync(text, execFileSync('perl', [join(root, 'bench', 'make-text.pl'), 'hangul', String(lines)],
  { maxBuffer: 64 << 20 }));

const textSize = statSync(text).size;
const browser = await launch();
const loads = [], firsts = [];
let painted = [], memory = 0;
try {
  for (let run = 0; run < 5; ++run) {
    const page = await openPage(browser, web);
    loads.push(await page.evaluate(() => window.vokriPage.timings.ready));
    await page.fill('#words', '-ks');
    const before = await waits(page);
    await page.setInputFiles('#open', text);
    await waitForKeyWait(page, before, 120000);
    firsts.push(await page.evaluate(() => {
      const t = window.vokriPage.timings;
      return t.firstScreen - t.opened;
    }));
    if (run === 0) {
      for (let i = 0; i < 100; ++i) {
        const n = await waits(page);
        await page.keyboard.press('PageDown');
        await waitForKeyWait(page, n);
      }
      painted = await page.evaluate(() => window.vokriPage.timings.keyPainted);
      memory = await page.evaluate(() => window.vokriPage.memory);
      const heap = await page.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize : 0));
      memory = { wasm: memory, js: heap };
    }
    await page.context().close();
  }
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}

const weights = readdirSync(web).map((name) => {
  const bytes = readFileSync(join(web, name));
  return { name, raw: bytes.length, gz: gzipSync(bytes, { level: 9 }).length };
});
const total = weights.reduce((sum, w) => sum + w.gz, 0);
const single = readFileSync(join(pageDir, 'vokri.html'));

console.log(`## The web page in headless chromium (${textSize} byte text, ${lines} lines, -ks)\n`);
console.log('| Figure | Value | Target |\n|---|---|---|');
console.log(`| page load to ready (median of 5) | ${ms(median(loads))} | |`);
console.log(`| 1 MB text chosen to first screen (median of 5, worst) | ${ms(median(firsts))}, ${ms(Math.max(...firsts))} | 300 ms |`);
console.log(`| Page Down to canvas painted (median of ${painted.length}, worst) | ${ms(median(painted))}, ${ms(Math.max(...painted))} | 16 ms median |`);
console.log(`| WebAssembly memory after 100 pages | ${(memory.wasm / 1048576).toFixed(1)} MB (JS heap ${(memory.js / 1048576).toFixed(1)} MB) | |`);
console.log(`| page weight, gzipped | ${(total / 1024).toFixed(0)} KB | 2048 KB |`);
console.log(`| one-file page, gzipped | ${(gzipSync(single, { level: 9 }).length / 1024).toFixed(0)} KB (${(single.length / 1024).toFixed(0)} KB raw) | |\n`);
console.log('| File | Bytes | Gzipped |\n|---|---|---|');
for (const w of weights) console.log(`| ${w.name} | ${w.raw} | ${w.gz} |`);
