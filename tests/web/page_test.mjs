// The web page in chromium against vokri-sim: for each case the same text,
// option words and keys, and the canvas must hold vokri-sim --png's pixels
// exactly; and the text over the canvas must read as the snapshot's view.
//   node page_test.mjs BIN_DIR PAGE_DIR SOURCE_DIR
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { PNG } from 'pngjs';
import { canvasPixels, launch, openPage, waitForKeyWait, waits } from './browser.mjs';

const [binDir, pageDir, sourceDir] = process.argv.slice(2).map((p) => resolve(p));
const work = mkdtempSync(join(tmpdir(), 'vokri-web-'));
const samples = join(sourceDir, 'samples');
let failures = 0;

function fail(name, message) {
  console.log(`FAIL ${name}: ${message}`);
  failures += 1;
}

// A step: a key to press, or { shiftHeld: key }, { insert: text } (text
// from an input method), { compose: [stages] } (an input method's
// composition, committed), { type: text } (keys one by one).
const SIM_KEYS = {
  F1: 'F1', F2: 'F2', F9: 'F9', PageDown: 'PgDn', PageUp: 'PgUp', ArrowDown: 'Down',
  ArrowUp: 'Up', End: 'End', Home: 'Home', Enter: 'Enter', Escape: 'Esc',
};
function simWord(step) {
  if (typeof step === 'string') return SIM_KEYS[step] || step;
  if (step.insert !== undefined) return `type:${step.insert}`;
  if (step.type !== undefined) return `type:${step.type}`;
  if (step.compose) return `type:${step.compose[step.compose.length - 1]}`;
  throw new Error(`no vokri-sim word for ${JSON.stringify(step)}`);
}

// vokri-sim in a folder of its own with the text under the same name, so
// that the status line reads the same.
function simulate(name, { text, words = [], keys = [], palmtop = false, repeats = null, files = [] }) {
  const dir = mkdtempSync(join(work, 'sim-'));
  for (const file of [text, ...files]) copyFileSync(file, join(dir, basename(file)));
  const script = keys.map((step) => (step.shiftHeld ? `${SIM_KEYS[step.shiftHeld]} shift:${repeats}`
    : simWord(step)));
  script.push('snap');
  const args = ['--png', join(dir, 'shot'), '--dump', join(dir, 'dump.json'),
    '--keys', script.join(' ')];
  if (palmtop) args.push('--palmtop');
  args.push('--', ...words, ...files.filter((f) => f.endsWith('.bm')).map((f) => `-f=${basename(f)}`),
    basename(text));
  try {
    execFileSync(join(binDir, 'vokri-sim'), args, { cwd: dir, stdio: 'pipe' });
  } catch (error) {
    if (error.status !== 124) throw error;
  }
  const png = PNG.sync.read(readFileSync(join(dir, 'shot-1.png')));
  const snap = JSON.parse(readFileSync(join(dir, 'dump.json'), 'utf8').split('\n')[0]);
  return { png, snap };
}

async function openText(page, text, words = [], palmtop = false, font = null) {
  await page.fill('#words', words.join(' '));
  await page.setChecked('#palmtop', palmtop);
  let before = await waits(page);
  await page.setInputFiles('#open', text);
  await waitForKeyWait(page, before, 120000);
  if (!font) return;
  before = await waits(page);
  await page.setInputFiles('#font', font);
  await waitForKeyWait(page, before);
}

async function press(page, step) {
  const before = await waits(page);
  if (typeof step === 'string') {
    await page.keyboard.press(step);
  } else if (step.insert !== undefined) {
    await page.focus('#keys');
    await page.keyboard.insertText(step.insert);
  } else if (step.type !== undefined) {
    await page.keyboard.type(step.type);
  } else if (step.compose) {
    // An input method's composition, each stage shown, then committed.
    await page.focus('#keys');
    const cdp = await page.context().newCDPSession(page);
    for (const text of step.compose)
      await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    await cdp.send('Input.insertText', { text: step.compose[step.compose.length - 1] });
    await cdp.detach();
  } else if (step.shiftHeld) {
    await page.keyboard.down('Shift');
    await page.keyboard.press(step.shiftHeld);
    await page.waitForTimeout(400);
    await page.keyboard.up('Shift');
  }
  await waitForKeyWait(page, before);
}

function rowsOfView(view) {
  return view.map((row) => row.replace(/ +$/, ''));
}

async function layerRows(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#text-layer div'),
    (div) => Array.from(div.children, (span) => span.textContent).join('')));
}

async function check(page, name, spec) {
  const before = failures;
  try {
    await openText(page, spec.text, spec.words, spec.palmtop, spec.font);
    for (const step of spec.keys || []) await press(page, step);
    const repeats = Number(await page.evaluate(() => document.body.dataset.shiftRepeats));
    if (spec.keys?.some((s) => s.shiftHeld) && repeats < 2)
      fail(name, `Shift held repeated ${repeats} times`);
    const sim = simulate(name, { ...spec, repeats });
    const canvas = await canvasPixels(page);
    if (canvas.width !== sim.png.width || canvas.height !== sim.png.height) {
      fail(name, `canvas ${canvas.width}x${canvas.height}, vokri-sim ${sim.png.width}x${sim.png.height}`);
    } else if (!canvas.data.equals(sim.png.data)) {
      let first = 0;
      while (canvas.data[first] === sim.png.data[first]) ++first;
      const pixel = first >> 2;
      fail(name, `pixels differ first at (${pixel % canvas.width}, ${Math.floor(pixel / canvas.width)})`);
      writeFileSync(join(work, `${name}.json`), JSON.stringify(sim.snap));
    }
    const layer = await layerRows(page);
    const view = rowsOfView(sim.snap.view);
    for (let row = 0; row < view.length; ++row) {
      if (layer[row] !== view[row]) {
        fail(name, `text row ${row} reads "${layer[row]}", the snapshot's view "${view[row]}"`);
        break;
      }
    }
    return failures === before;
  } catch (error) {
    fail(name, error.stack || String(error));
    return false;
  }
}

const ks = join(samples, 'ks-euc.txt');
const cases = [];
for (const sample of readdirSync(samples).filter((f) => f.endsWith('.txt')).sort())
  cases.push([`sample ${sample}`, { text: join(samples, sample) }]);
cases.push(
  ['F1 and F2', { text: join(samples, 'an-markers.txt'), keys: ['F1', 'F2', 'F1'] }],
  ['Page Down', { text: ks, keys: ['PageDown'] }],
  ['line down and up', { text: ks, keys: ['ArrowDown', 'ArrowDown', 'ArrowUp'] }],
  ['help screen', { text: ks, keys: ['F9'] }],
  ['search', { text: join(samples, 'sjis-text.txt'), keys: ['/', { type: 'vokri' }, 'Enter'] }],
  ['palmtop', { text: ks, palmtop: true, keys: ['PageDown'] }],
  ['option words', { text: join(samples, 'kw-codes.txt'), words: ['-kw', '-t4'] }],
  ['Shift held repeats Page Down', { text: ks, keys: [{ shiftHeld: 'PageDown' }] }],
  ['Hangul typed through the input method is found',
    { text: ks, keys: ['/', { insert: '세종대왕' }, 'Enter'] }],
  ['Hangul composed in the input method is found',
    { text: ks, keys: ['/', { compose: ['ㅎ', '호', '홍', '호라', '호랑'] }, 'Enter', 'n'] }],
);

// A text of ten megabytes: the page opens it and shows its first screen.
const big = join(work, 'big.txt');
{
  const line = readFileSync(ks);
  const parts = [];
  for (let size = 0; size < 10 * 1024 * 1024; size += line.length) parts.push(line);
  writeFileSync(big, Buffer.concat(parts));
  cases.push(['a 10 MB text', { text: big, keys: ['PageDown'] }]);
}

// Save as UTF-8: the download is vokri-conv's output for the same words.
async function checkSave(page, name, text, words) {
  const before = failures;
  try {
    await openText(page, text, words);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    const saved = readFileSync(await download.path());
    const args = [...words.filter((w) => ['-an', '-ks', '-kw', '-o', '-jh'].includes(w)), text];
    const converted = execFileSync(join(binDir, 'vokri-conv'), args);
    if (!saved.equals(converted)) fail(name, `${saved.length} bytes saved, vokri-conv wrote ${converted.length}`);
  } catch (error) {
    fail(name, error.stack || String(error));
  }
  return failures === before;
}

function pngBits(path) {
  const png = PNG.sync.read(readFileSync(path));
  const ink = new Uint8Array(png.width * png.height);
  for (let i = 0; i < ink.length; ++i) ink[i] = png.data[4 * i] < 128 ? 1 : 0;
  return { width: png.width, height: png.height, ink };
}

function pageInk(page) {
  const bits = Buffer.from(page.bits, 'base64');
  const ink = new Uint8Array(page.width * page.height);
  for (let y = 0; y < page.height; ++y)
    for (let x = 0; x < page.width; ++x)
      ink[y * page.width + x] = (bits[y * page.stride + (x >> 3)] >> (7 - (x & 7))) & 1;
  return ink;
}

function sameInk(a, b) {
  return a.width === b.width && a.height === b.height && Buffer.from(a.ink).equals(Buffer.from(b.ink));
}

// Print: the run's printer bytes are vokri-sim's, its pages vokri-preview's
// pictures of them, the PDF ghostscript renders to the same dots, and the
// print dialog gets pages of the form's size.
async function checkPrint(page, name, text, kindWord) {
  const before = failures;
  try {
    const dir = mkdtempSync(join(work, 'print-'));
    copyFileSync(text, join(dir, basename(text)));
    try {
      execFileSync(join(binDir, 'vokri-sim'), ['--printer', join(dir, 'out.prn'), '--', kindWord,
        basename(text)], { cwd: dir, stdio: 'pipe' });
    } catch (error) {
      if (error.status !== 124) throw error;
    }
    execFileSync(join(binDir, 'vokri-preview'), ['--png', join(dir, 'page-%d.png'), join(dir, 'out.prn')]);
    const want = readdirSync(dir).filter((f) => /^page-\d+\.png$/.test(f)).sort(
      (a, b) => Number(a.match(/\d+/)[0]) - Number(b.match(/\d+/)[0])).map((f) => pngBits(join(dir, f)));

    await openText(page, text);
    await page.click(kindWord === '-e' ? '#print-escp' : '#print-pr201');
    await page.waitForFunction(() => document.getElementById('pages').hidden === false, null, { timeout: 60000 });
    const bytes = Buffer.from(await page.evaluate(() => btoa(String.fromCharCode(...window.vokriPage.printerBytes))), 'base64');
    if (!bytes.equals(readFileSync(join(dir, 'out.prn')))) fail(name, 'printer bytes differ from vokri-sim\'s');
    const count = Number(await page.evaluate(() => document.body.dataset.pages));
    if (count !== want.length) fail(name, `${count} pages, vokri-preview ${want.length}`);
    const dpi = [];
    for (let i = 0; i < Math.min(count, want.length); ++i) {
      const got = await page.evaluate((n) => window.vokriPage.pageBits(n), i);
      dpi.push(got.dpi);
      if (!sameInk({ width: got.width, height: got.height, ink: pageInk(got) }, want[i]))
        fail(name, `page ${i + 1} differs from vokri-preview's`);
    }
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#pdf')]);
    const pdf = join(dir, 'page.pdf');
    await download.saveAs(pdf);
    execFileSync('gs', ['-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', '-sDEVICE=pngmono', `-r${dpi[0]}`,
      `-sOutputFile=${join(dir, 'gs-%d.png')}`, pdf]);
    for (let i = 0; i < want.length; ++i) {
      if (!sameInk(pngBits(join(dir, `gs-${i + 1}.png`)), want[i]))
        fail(name, `the PDF's page ${i + 1} renders differently from vokri-preview's`);
    }
    const printedPdf = (await page.pdf({ preferCSSPageSize: true })).toString('latin1');
    const boxes = printedPdf.match(/\/MediaBox\s*\[[^\]]*\]/g) || [];
    const size = `${want[0].width * 72 / dpi[0]} ${want[0].height * 72 / dpi[0]}`;
    if (boxes.length !== want.length || !boxes.every((b) => b.replace(/\s+/g, ' ').includes(`0 0 ${size}`)))
      fail(name, `the print dialog's pages: ${boxes.join(', ')}; want ${want.length} of ${size}`);
    await page.click('#pages-close');
  } catch (error) {
    fail(name, error.stack || String(error));
  }
  return failures === before;
}

const browser = await launch();
try {
  const page = await openPage(browser, join(pageDir, 'web'));
  for (const [name, spec] of cases) {
    if (await check(page, name, spec)) console.log(`ok   ${name}`);
  }
  for (const [name, text, words] of [
    ['Save as UTF-8', ks, []],
    ['Save as UTF-8 with option words', join(samples, 'kw-codes.txt'), ['-kw', '-t4']],
    ['Save as UTF-8 of markers', join(samples, 'an-brackets.txt'), ['-o']],
  ]) {
    if (await checkSave(page, name, text, words)) console.log(`ok   ${name}`);
  }
  for (const [name, text, kind] of [
    ['Print ESC/P', ks, '-e'],
    ['Print PC-PR201', join(samples, 'an-markers.txt'), '-2'],
  ]) {
    if (await checkPrint(page, name, text, kind)) console.log(`ok   ${name}`);
  }
  await openText(page, ks);
  await page.screenshot({ path: join(pageDir, 'screenshot.png') });

  // Esc ends the run; the next key starts the text again from its top.
  {
    const name = 'Esc ends the run, a key starts it again';
    const before = failures;
    try {
      await openText(page, ks, [], false);
      await press(page, 'PageDown');
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => document.body.dataset.state === 'ended');
      const status = await page.textContent('#status');
      if (!status.includes('exit code 0')) fail(name, `status "${status}"`);
      const n = await waits(page);
      await page.keyboard.press('Enter');
      await waitForKeyWait(page, n);
      const canvas = await canvasPixels(page);
      if (!canvas.data.equals(simulate(name, { text: ks }).png.data)) fail(name, 'the new start differs from vokri-sim\'s');
    } catch (error) {
      fail(name, error.stack || String(error));
    }
    if (failures === before) console.log(`ok   ${name}`);
  }

  // Another font (han16.bm with every dot turned over), from then on.
  const font = join(work, 'other.bm');
  writeFileSync(font, Buffer.from(readFileSync(join(binDir, 'han16.bm')).map((b) => 255 - b)));
  const fontCase = { text: ks, font, files: [font], words: [], keys: ['PageDown'] };
  if (await check(page, 'a font chosen', fontCase)) console.log('ok   a font chosen');
  await page.context().close();

  const single = await openPage(browser, null, pathToFileURL(join(pageDir, 'vokri.html')).href);
  if (await check(single, 'the single file from file://', { text: ks, keys: ['PageDown'] }))
    console.log('ok   the single file from file://');
} finally {
  await browser.close();
  if (failures === 0) rmSync(work, { recursive: true, force: true });
  else console.log(`(files kept in ${work})`);
}
process.exit(failures > 0 ? 1 : 0);
