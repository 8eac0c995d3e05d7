// The page's PNG decoding and Qt-exact blending, in Node without a browser:
// a picture written here with every row filter decodes to its own pixels,
// and the blending rounds as Qt rounds.
"use strict";

const path = require("node:path");
const zlib = require("node:zlib");
const { pathToFileURL } = require("node:url");
const h = require("./harness");

// A PNG of RGBA pixels, row y filtered with filter y % 5 (none, sub, up,
// average, Paeth), as an encoder would.
function encodePng(width, height, rgba) {
  const stride = width * 4;
  const raw = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; y++) {
    const filter = y % 5;
    raw[y * (stride + 1)] = filter;
    for (let i = 0; i < stride; i++) {
      const at = y * stride + i;
      const left = i >= 4 ? rgba[at - 4] : 0;
      const up = y > 0 ? rgba[at - stride] : 0;
      const corner = i >= 4 && y > 0 ? rgba[at - stride - 4] : 0;
      let pred = 0;
      if (filter === 1) pred = left;
      else if (filter === 2) pred = up;
      else if (filter === 3) pred = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - corner);
        pred = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      raw[y * (stride + 1) + 1 + i] = (rgba[at] - pred) & 0xff;
    }
  }
  const chunk = (kind, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(kind, 4, "latin1");
    return Buffer.concat([head, body, Buffer.alloc(4)]); // the decoder reads no CRC
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  const png = Buffer.concat([signature, chunk("IHDR", ihdr), chunk("IDAT", zlib.deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
  return png.buffer.slice(png.byteOffset, png.byteOffset + png.length);
}

module.exports = async function png() {
  const { decodePng, byteMul, premultiplied, blendOver } = await import(
    pathToFileURL(path.join(h.ROOT, "src/web/page/png.js")).href
  );
  const width = 7;
  const height = 10;
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < rgba.length; i++) rgba[i] = (i * 97 + (i >> 3) * 31) & 0xff;
  const decoded = await decodePng(encodePng(width, height, rgba));
  h.check(decoded.width === width && decoded.height === height, "the decoded size");
  h.check(Buffer.compare(Buffer.from(decoded.rgba), Buffer.from(rgba)) === 0, "every row filter decodes to the pixels written");

  let cut = false;
  try {
    await decodePng(encodePng(width, height, rgba).slice(0, 60));
  } catch (e) {
    cut = true;
  }
  h.check(cut, "a PNG cut short is refused, not drawn with rubbish");

  // Qt: (t + t / 256 + 128) / 256 with t = colour x alpha.
  const cases = [
    [255, 255, 255],
    [128, 128, 64],
    [255, 128, 128],
    [200, 127, 100],
    [0, 200, 0],
  ];
  for (const [c, a, want] of cases) h.check(byteMul(c, a) === want, `byteMul(${c}, ${a}) = ${want}, not ${byteMul(c, a)}`);
  h.check(premultiplied(new Uint8ClampedArray([1, 2, 3, 255, 4, 5, 6, 0])) === null, "an opaque picture is not blended by hand");
  const red = premultiplied(new Uint8ClampedArray([255, 0, 0, 128]));
  h.check(red.join() === "128,0,0,128", "half-transparent red premultiplied: " + red.join());
  const under = new Uint8ClampedArray([200, 100, 50, 255]);
  blendOver(under, red);
  h.check(under.join() === "228,50,25,255", "half-transparent red over a brown pixel: " + under.join());
};
