// PNG decoding and Qt-exact blending: the pictures with translucent pixels
// are decoded here and blended pixel by pixel, so that the page's colours
// are exactly the desktop's. No DOM: the browser tests run it in Node too.

// An 8-bit, non-interlaced PNG with or without alpha, as straight RGBA.
export async function decodePng(buffer) {
  const bytes = new Uint8Array(buffer);
  const view = new DataView(buffer);
  let width = 0;
  let height = 0;
  let type = 0;
  const idat = [];
  for (let at = 8; at < bytes.length; ) {
    const length = view.getUint32(at);
    const kind = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = view.getUint32(at + 8);
      height = view.getUint32(at + 12);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (type !== 2 && type !== 6)) throw new Error("unexpected PNG format");
    } else if (kind === "IDAT") {
      idat.push(body);
    }
    at += 12 + length;
  }
  const stream = new Blob(idat).stream().pipeThrough(new DecompressionStream("deflate"));
  const raw = new Uint8Array(await new Response(stream).arrayBuffer());
  const channels = type === 6 ? 4 : 3;
  const stride = width * channels;
  if (raw.length < (stride + 1) * height) throw new Error("PNG data cut short");
  const rows = unfilter(raw, stride, height, channels);
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let p = 0, q = 0; p < rows.length; p += channels, q += 4) {
    rgba[q] = rows[p];
    rgba[q + 1] = rows[p + 1];
    rgba[q + 2] = rows[p + 2];
    rgba[q + 3] = channels === 4 ? rows[p + 3] : 255;
  }
  return { width, height, rgba };
}

function unfilter(raw, stride, height, channels) {
  const rows = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = rows.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : new Uint8Array(stride);
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? row[i - channels] : 0;
      const up = prev[i];
      const corner = i >= channels ? prev[i - channels] : 0;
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
      row[i] = (src[i] + pred) & 0xff;
    }
  }
  return rows;
}

// Qt's rounding of a colour times an alpha: (t + t / 256 + 128) / 256.
export const byteMul = (c, a) => {
  const t = c * a;
  return (t + (t >> 8) + 0x80) >> 8;
};

// The premultiplied pixels of a picture that has translucent ones, or null.
export function premultiplied(rgba) {
  let any = false;
  for (let i = 3; i < rgba.length && !any; i += 4) any = rgba[i] > 0 && rgba[i] < 255;
  if (!any) return null;
  const data = new Uint8Array(rgba.length);
  for (let i = 0; i < rgba.length; i += 4) {
    const a = rgba[i + 3];
    data[i] = byteMul(rgba[i], a);
    data[i + 1] = byteMul(rgba[i + 1], a);
    data[i + 2] = byteMul(rgba[i + 2], a);
    data[i + 3] = a;
  }
  return data;
}

// A premultiplied picture over the pixels beneath it (RGBA, the same size),
// as Qt blends: the picture plus what lies beneath times (255 - alpha).
export function blendOver(under, picture) {
  for (let i = 0; i < picture.length; i += 4) {
    const a = picture[i + 3];
    if (a === 0) continue;
    const rest = 255 - a;
    under[i] = picture[i] + byteMul(under[i], rest);
    under[i + 1] = picture[i + 1] + byteMul(under[i + 1], rest);
    under[i + 2] = picture[i + 2] + byteMul(under[i + 2], rest);
  }
}
