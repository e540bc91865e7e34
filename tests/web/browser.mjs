// What the web page's tests and benchmark share: the installed chromium
// driven by playwright-core (it downloads nothing), the page served from
// its folder through request interception (no server), and reading the
// canvas.
import { readFileSync, existsSync } from 'node:fs';
import { join, extname } from 'node:path';
import { chromium } from 'playwright-core';

export const PAGE_ORIGIN = 'http://vokri.test';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
};

export async function launch() {
  const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
  return chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// A page of the folder at PAGE_ORIGIN, or `url` as it is (file://).
export async function openPage(browser, webDir, url = `${PAGE_ORIGIN}/index.html`) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  await context.route(`${PAGE_ORIGIN}/**`, (route) => {
    const name = new URL(route.request().url()).pathname.slice(1) || 'index.html';
    const path = join(webDir, name);
    if (!existsSync(path)) return route.fulfill({ status: 404, body: 'not here' });
    return route.fulfill({ status: 200, body: readFileSync(path),
      headers: { 'content-type': TYPES[extname(name)] || 'application/octet-stream' } });
  });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error}`));
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'ready');
  return page;
}

// Waits until the system waits for a key again, after `before` waits.
export async function waitForKeyWait(page, before, timeout = 30000) {
  await page.waitForFunction((n) => document.body.dataset.state === 'waiting' &&
    window.vokriPage.pendingKeys === 0 &&
    Number(document.body.dataset.waits) > n, before, { timeout });
}

export async function waits(page) {
  return page.evaluate(() => Number(document.body.dataset.waits || 0));
}

export async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000)
      text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, base64: btoa(text) };
  });
  return { width: data.width, height: data.height, data: Buffer.from(data.base64, 'base64') };
}
