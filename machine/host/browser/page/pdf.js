// Printed pages as one PDF: each page a 1-bit image mask at the page's
// size, compressed by the browser's own deflate (CompressionStream). The
// pages are pictures and nothing else, so this is all of PDF they need.
'use strict';
window.VokriPdf = (() => {
  const encoder = new TextEncoder();

  async function deflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // Rows of whole bytes, as PDF images want them.
  function packedRows(page) {
    const rowBytes = Math.ceil(page.width / 8);
    if (rowBytes === page.stride) return page.bits;
    const out = new Uint8Array(rowBytes * page.height);
    for (let y = 0; y < page.height; ++y)
      out.set(page.bits.subarray(y * page.stride, y * page.stride + rowBytes), y * rowBytes);
    return out;
  }

  const points = (dots, dpi) => (dots * 72 / dpi).toFixed(3).replace(/\.?0+$/, '');

  // pages: [{ width, height, dpi, stride, bits }], 1 bits ink; a Blob.
  async function write(pages) {
    const parts = [];
    const offsets = [];
    let size = 0;
    const add = (part) => {
      const bytes = typeof part === 'string' ? encoder.encode(part) : part;
      parts.push(bytes);
      size += bytes.length;
    };
    const object = (number, body) => {
      offsets[number] = size;
      add(`${number} 0 obj\n`);
      for (const piece of body) add(piece);
      add('\nendobj\n');
    };
    add('%PDF-1.4\n%\xE2\xE3\xCF\xD3\n');
    const kids = pages.map((_, i) => `${3 + 3 * i} 0 R`).join(' ');
    object(1, ['<< /Type /Catalog /Pages 2 0 R >>']);
    object(2, [`<< /Type /Pages /Kids [${kids}] /Count ${pages.length} >>`]);
    for (let i = 0; i < pages.length; ++i) {
      const page = pages[i];
      const [pageObject, content, image] = [3 + 3 * i, 4 + 3 * i, 5 + 3 * i];
      const w = points(page.width, page.dpi);
      const h = points(page.height, page.dpi);
      object(pageObject, [`<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${w} ${h}] ` +
        `/Resources << /XObject << /Page ${image} 0 R >> >> /Contents ${content} 0 R >>`]);
      const drawing = `q ${w} 0 0 ${h} 0 0 cm 0 g /Page Do Q`;
      object(content, [`<< /Length ${drawing.length} >>\nstream\n${drawing}\nendstream`]);
      const data = await deflate(packedRows(page));
      object(image, [`<< /Type /XObject /Subtype /Image /Width ${page.width} /Height ${page.height} ` +
        `/ImageMask true /BitsPerComponent 1 /Decode [1 0] /Filter /FlateDecode /Length ${data.length} >>\nstream\n`,
        data, '\nendstream']);
    }
    const count = 3 + 3 * pages.length;
    const xref = size;
    add(`xref\n0 ${count}\n0000000000 65535 f \n`);
    for (let n = 1; n < count; ++n) add(`${String(offsets[n]).padStart(10, '0')} 00000 n \n`);
    add(`trailer\n<< /Size ${count} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`);
    return new Blob(parts, { type: 'application/pdf' });
  }

  return { write };
})();
