// The page around vokri's WebAssembly: it feeds the browser host keys and
// files and paints what the host shows. The system itself runs in the
// WebAssembly; nothing here knows its rules, and nothing leaves the
// computer: files are read in the browser and written to downloads.
'use strict';
(() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const layer = $('text-layer');
  const keyArea = $('keys');
  const DATA_DIR = '/vokri';
  const TEXT_DIR = '/text';

  let vokri = null;     // the WebAssembly module
  let keyBuffer = 0;    // a key's name, for the host's key map
  let text = null;      // { name, bytes } of the text open
  let font = null;      // { name, bytes } of a font chosen instead of han16.bm
  let running = null;   // the run's promise
  let ending = false;   // the page ends the run at its next wait
  let keys = [];        // PC keys typed and not yet read
  let keyWaiter = null; // resumes the system's wait for a key
  let shift = 0;        // BIOS shift flags: bit 0 right Shift, bit 1 left Shift
  let rowDivs = [];
  let scale = 1;
  let geometry = { width: 640, height: 400, columns: 80, rows: 25, cellHeight: 16 };
  let printerBytes = null;
  // For the benchmark: when things happened (performance.now()).
  const timings = { ready: 0, opened: 0, firstScreen: 0, keyPainted: [] };
  let keyDownAt = 0;

  // --- what the browser host asks of the page -------------------------------

  function nextFrame() {
    return new Promise((resolve) => {
      let done = false;
      const go = () => { if (!done) { done = true; resolve(ending ? 0 : 1); } };
      requestAnimationFrame(go);
      setTimeout(go, 100);  // no frames come while the page is hidden
    });
  }

  const page = {
    waitKey() {
      if (ending) return -1;
      if (keys.length) return keys.shift();
      return new Promise((resolve) => { keyWaiter = resolve; });
    },
    typedKey() { return keys.length && !ending ? keys.shift() : -1; },
    dropKeys() { keys = []; },
    shiftFlags() { return shift; },
    nextFrame,
    setWaiting(waiting, heldReads) {
      if (waiting && timings.opened && !timings.firstScreen) timings.firstScreen = performance.now();
      if (waiting) document.body.dataset.waits = String(Number(document.body.dataset.waits || 0) + 1);
      document.body.dataset.state = waiting ? 'waiting' : 'busy';
      document.body.dataset.shiftRepeats = String(heldReads);
    },
    show(rgba, width, height, columns, rows, cellHeight, texts) {
      if (width !== geometry.width || height !== geometry.height || rows !== geometry.rows ||
          columns !== geometry.columns) {
        geometry = { width, height, columns, rows, cellHeight };
        canvas.width = width;
        canvas.height = height;
        fit();
      }
      const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
      if (keyDownAt) {
        timings.keyPainted.push(performance.now() - keyDownAt);
        keyDownAt = 0;
      }
      for (const line of texts.split('\n')) {
        const tab = line.indexOf('\t');
        if (tab > 0) showRowText(Number(line.slice(0, tab)), line.slice(tab + 1));
      }
    },
  };

  function pushKey(packed) {
    if (keyWaiter) {
      const resume = keyWaiter;
      keyWaiter = null;
      resume(packed);
    } else {
      keys.push(packed);
    }
  }

  // A call with string arguments while a run may be suspended in a wait,
  // when ccall would take it for an asynchronous one.
  function callWithText(fn, strings) {
    const pointers = strings.map((string) => {
      const size = vokri.lengthBytesUTF8(string) + 1;
      const pointer = vokri._malloc(size);
      vokri.stringToUTF8(string, pointer, size);
      return pointer;
    });
    try {
      return fn(...pointers);
    } finally {
      for (const pointer of pointers) vokri._free(pointer);
    }
  }

  function keyOf(name) {
    vokri.stringToUTF8(name, keyBuffer, 64);
    return vokri._vokri_key_of(keyBuffer);
  }

  // --- the screen and its text ----------------------------------------------

  // Whole device pixels a dot, as many as the window has room for.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = $('stage').getBoundingClientRect();
    const width = Math.max(320, window.innerWidth - 24) * ratio;
    const height = Math.max(200, window.innerHeight - room.top - 16) * ratio;
    const dots = Math.max(1, Math.floor(Math.min(width / geometry.width, height / geometry.height)));
    scale = dots / ratio;
    canvas.style.width = `${geometry.width * scale}px`;
    canvas.style.height = `${geometry.height * scale}px`;
    layer.style.width = canvas.style.width;
    layer.style.height = canvas.style.height;
    layer.style.fontSize = `${Math.max(1, geometry.cellHeight * scale * 0.8)}px`;
    const rows = [];
    for (let row = 0; row < geometry.rows; ++row) {
      const div = rowDivs[row] || document.createElement('div');
      div.style.top = `${row * geometry.cellHeight * scale}px`;
      div.style.height = `${geometry.cellHeight * scale}px`;
      div.style.lineHeight = div.style.height;
      rows.push(div);
      if (!div.parentNode) layer.appendChild(div);
      for (const span of div.children) span.style.width = `${span.dataset.cells * 8 * scale}px`;
    }
    for (const extra of rowDivs.slice(geometry.rows)) extra.remove();
    rowDivs = rows;
  }

  // One span a character over its cells; a wide one is followed by \x01.
  function showRowText(row, line) {
    const div = rowDivs[row];
    if (!div) return;
    const characters = Array.from(line);
    let end = characters.length;
    while (end > 0 && characters[end - 1] === ' ') --end;
    const spans = [];
    for (let i = 0; i < end; ++i) {
      const wide = characters[i + 1] === '\x01';
      const span = document.createElement('span');
      span.textContent = characters[i];
      span.dataset.cells = wide ? 2 : 1;
      span.style.width = `${(wide ? 16 : 8) * scale}px`;
      spans.push(span);
      if (wide) ++i;
    }
    div.replaceChildren(...spans);
  }

  // --- runs ------------------------------------------------------------------

  function wordsOf(field) {
    return field.split(/\s+/).filter((w) => w.length > 0);
  }

  // The file's name as the status line shows it; one that would read as an
  // option word is given with its folder.
  function textWord(name) {
    return name.startsWith('-') || name.startsWith('/') ? `./${name}` : name;
  }

  function writeTextFile() {
    const path = `${TEXT_DIR}/${text.name}`;
    if (!vokri.FS.analyzePath(path).exists) vokri.FS.writeFile(path, text.bytes);
  }

  function writeFiles() {
    const fs = vokri.FS;
    for (const dir of [TEXT_DIR]) {
      try { for (const f of fs.readdir(dir)) if (f !== '.' && f !== '..') fs.unlink(`${dir}/${f}`); } catch (e) { fs.mkdirTree(dir); }
    }
    fs.chdir(TEXT_DIR);
    fs.writeFile(`${TEXT_DIR}/${text.name}`, text.bytes);
    if (font) fs.writeFile(`${TEXT_DIR}/${font.name}`, font.bytes);
  }

  async function stop() {
    if (!running) return;
    ending = true;
    if (keyWaiter) pushKey(-1);
    try { await running; } catch (e) { /* reported by the run */ }
    ending = false;
  }

  async function start(extraWords = []) {
    if (!vokri || !text) return;
    await stop();
    keys = [];
    writeFiles();
    const words = wordsOf($('words').value);
    if (font) words.push(`-f=${font.name}`);
    words.push(...extraWords, textWord(text.name));
    $('messages').hidden = true;
    $('hint').hidden = true;
    setStatus(text.name);
    for (const b of ['save', 'print-escp', 'print-pr201']) $(b).disabled = false;
    document.body.dataset.state = 'busy';
    keyArea.focus({ preventScroll: true });
    const run = vokri.ccall('vokri_run', 'number', ['string', 'number', 'string'],
      [words.join('\n'), $('palmtop').checked ? 1 : 0, DATA_DIR], { async: true });
    running = run;
    let code = 70;
    try { code = await run; } catch (e) { showMessages(`vokri: ${e}`); }
    if (running === run) running = null;
    if (ending) return code;
    const messages = vokri.UTF8ToString(vokri._vokri_messages());
    if (messages) showMessages(messages);
    printerBytes = vokri.HEAPU8.slice(vokri._vokri_printer_data(),
      vokri._vokri_printer_data() + vokri._vokri_printer_size());
    document.body.dataset.state = 'ended';
    setStatus(`${text.name}: vokri ended (exit code ${code}); a key starts it again`);
    return code;
  }

  function showMessages(messages) {
    $('messages').textContent = messages;
    $('messages').hidden = false;
  }

  function setStatus(message) { $('status').textContent = message; }

  async function readFile(file) {
    return { name: safeName(file.name), bytes: new Uint8Array(await file.arrayBuffer()) };
  }

  // A name the emulated DOS can be given: no folders, no line breaks.
  function safeName(name) {
    const base = name.replace(/[\/\\\n\r\t]/g, '_') || 'text';
    return base === '.' || base === '..' ? 'text' : base;
  }

  async function openText(file) {
    timings.opened = performance.now();
    timings.firstScreen = 0;
    text = await readFile(file);
    await start();
  }

  // --- keys ------------------------------------------------------------------

  const SHIFT_BITS = { ShiftLeft: 2, ShiftRight: 1 };

  function formField(target) {
    return target instanceof HTMLInputElement || target instanceof HTMLButtonElement ||
      target instanceof HTMLSelectElement;
  }

  document.addEventListener('keydown', (event) => {
    if (event.key === 'Shift') shift |= SHIFT_BITS[event.code] || 2;
    else if (!event.shiftKey) shift = 0;
    if (!vokri || formField(event.target) || $('pages').hidden === false) return;
    if (event.isComposing || event.keyCode === 229) return;
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const packed = keyOf(event.key);
    if (packed < 0) return;
    event.preventDefault();
    if (!running) { if (text) start(); return; }
    keyDownAt = event.timeStamp;
    pushKey(packed);
  });

  document.addEventListener('keyup', (event) => {
    if (event.key === 'Shift') shift &= ~(SHIFT_BITS[event.code] || 3);
    if (!event.shiftKey) shift = 0;
  });
  window.addEventListener('blur', () => { shift = 0; });

  // Text from the input method (Hangul among it) comes whole, one key a
  // character.
  function typeText(data) {
    if (!running) return;
    for (const character of data) {
      const packed = keyOf(character);
      if (packed >= 0) pushKey(packed);
    }
  }

  let composed = null;
  keyArea.addEventListener('compositionend', (event) => {
    if (event.data) typeText(event.data);
    composed = event.data;
    setTimeout(() => { composed = null; }, 0);
    keyArea.value = '';
  });
  keyArea.addEventListener('input', (event) => {
    if (event.isComposing) return;
    if (event.inputType === 'insertText' && event.data && event.data !== composed) typeText(event.data);
    if (event.inputType !== 'insertCompositionText') keyArea.value = '';
  });
  $('monitor').addEventListener('mouseup', () => {
    if (String(window.getSelection()) === '') keyArea.focus({ preventScroll: true });
  });

  // --- files -----------------------------------------------------------------

  // The chooser is emptied, so that choosing the same file again opens it again.
  $('open').addEventListener('change', (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (file) openText(file);
  });
  $('font').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    font = await readFile(file);
    if (font.name.length > 39) font.name = 'font.fnt';
    await start();
  });
  $('palmtop').addEventListener('change', () => start());
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file) openText(file);
  });
  window.addEventListener('resize', fit);

  // --- downloads -------------------------------------------------------------

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function baseName(name) {
    const dot = name.lastIndexOf('.');
    return dot > 0 ? name.slice(0, dot) : name;
  }

  // The text as vokri-conv reads it, with its option words.
  function saveUtf8() {
    if (!text) return;
    writeTextFile();
    const output = '/out.txt';
    const code = callWithText(vokri._vokri_save_utf8,
      [wordsOf($('words').value).join('\n'), `${TEXT_DIR}/${text.name}`, output]);
    const report = vokri.UTF8ToString(vokri._vokri_conversion_report());
    setStatus(report ? report.trim() : `${text.name} saved as UTF-8`);
    if (code !== 0 && !vokri.FS.analyzePath(output).exists) return;
    download(vokri.FS.readFile(output), `${baseName(text.name)}.utf8.txt`, 'text/plain;charset=utf-8');
    vokri.FS.unlink(output);
  }
  $('save').addEventListener('click', saveUtf8);

  // --- printing --------------------------------------------------------------

  let printed = [];  // the pages: { width, height, dpi, stride, bits }
  let pageUrls = [];

  // The print run on the screen; then its bytes as vokri-preview draws them.
  async function print(kindWord) {
    if (!text) return;
    const code = await start([kindWord]);
    if (code !== 0 || !printerBytes || printerBytes.length === 0) return;
    const count = vokri._vokri_render_pages();
    printed = [];
    for (let i = 0; i < count; ++i) {
      const [width, height, dpi, stride] = [0, 1, 2, 3].map((k) => vokri._vokri_page_size(i, k));
      const at = vokri._vokri_page_bits(i);
      printed.push({ width, height, dpi, stride, bits: vokri.HEAPU8.slice(at, at + stride * height) });
    }
    await showPages(kindWord === '-e' ? 'ESC/P' : 'PC-PR201');
  }

  // Each page as a PNG the browser makes: shown, and printed at its size.
  function pagePicture(page) {
    const canvas = document.createElement('canvas');
    canvas.width = page.width;
    canvas.height = page.height;
    const context2d = canvas.getContext('2d');
    const image = context2d.createImageData(page.width, page.height);
    const words = new Uint32Array(image.data.buffer);
    for (let y = 0; y < page.height; ++y) {
      const row = page.bits.subarray(y * page.stride);
      for (let x = 0; x < page.width; ++x)
        words[y * page.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFF000000 : 0xFFFFFFFF;
    }
    context2d.putImageData(image, 0, 0);
    return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  }

  async function showPages(kind) {
    for (const url of pageUrls) URL.revokeObjectURL(url);
    pageUrls = [];
    const list = $('page-list');
    list.replaceChildren();
    for (const page of printed) {
      const url = URL.createObjectURL(await pagePicture(page));
      pageUrls.push(url);
      const img = document.createElement('img');
      img.src = url;
      img.alt = `page ${pageUrls.length}`;
      list.appendChild(img);
    }
    const first = printed[0];
    const size = first ? `${first.width / first.dpi}in ${first.height / first.dpi}in` : 'auto';
    $('print-size').textContent = `@media print { @page { size: ${size}; margin: 0 }
      #page-list img { width: ${first ? first.width / first.dpi : 8.5}in; } }`;
    $('pages-title').textContent = `${text.name}: ${printed.length} page(s) for ${kind}`;
    $('pages').hidden = false;
    document.body.dataset.pages = String(printed.length);
  }

  $('print-escp').addEventListener('click', () => print('-e'));
  $('print-pr201').addEventListener('click', () => print('-2'));
  $('pdf').addEventListener('click', async () => {
    const pdf = await VokriPdf.write(printed);
    download(pdf, `${baseName(text.name)}.pdf`, 'application/pdf');
  });
  $('print-dialog').addEventListener('click', () => window.print());
  $('pages-close').addEventListener('click', () => {
    $('pages').hidden = true;
    keyArea.focus({ preventScroll: true });
  });

  // --- start -----------------------------------------------------------------

  function fromBase64(data) {
    const bytes = atob(data);
    const out = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; ++i) out[i] = bytes.charCodeAt(i);
    return out;
  }

  async function load() {
    const options = { print: () => {}, printErr: (m) => console.warn(m) };
    if (window.VOKRI_WASM) options.wasmBinary = fromBase64(window.VOKRI_WASM);
    const fontBytes = window.VOKRI_FONT ? fromBase64(window.VOKRI_FONT)
      : new Uint8Array(await (await fetch('han16.bm')).arrayBuffer());
    vokri = await createVokri(options);
    vokri.FS.mkdirTree(DATA_DIR);
    vokri.FS.writeFile(`${DATA_DIR}/han16.bm`, fontBytes);
    keyBuffer = vokri._malloc(64);
    vokri.page = page;
    fit();
    timings.ready = performance.now();
    document.body.dataset.state = 'ready';
    setStatus('ready');
  }

  window.vokriPage = {
    start, stop,
    get printerBytes() { return printerBytes; },
    get pendingKeys() { return keys.length; },
    timings,
    get memory() { return vokri ? vokri.HEAPU8.length : 0; },
    // The printed pages' dots, for tests: width, height and 1 bit a dot.
    pageBits(index) {
      const page = printed[index];
      let binary = '';
      for (let i = 0; i < page.bits.length; i += 0x8000)
        binary += String.fromCharCode.apply(null, page.bits.subarray(i, i + 0x8000));
      return { width: page.width, height: page.height, dpi: page.dpi, stride: page.stride, bits: btoa(binary) };
    },
  };
  load().catch((error) => { showMessages(`The page could not start: ${error}`); });
})();
