// The pictures with translucent pixels, decoded away from the page's
// thread: a large one takes longer than a frame to unpack.
import { decodePng, premultiplied } from "./png.js";

self.onmessage = async ({ data: { id, body } }) => {
  try {
    const png = await decodePng(body);
    const translucent = premultiplied(png.rgba);
    const source = await createImageBitmap(new ImageData(png.rgba, png.width, png.height));
    const moved = translucent ? [source, translucent.buffer] : [source];
    self.postMessage({ id, width: png.width, height: png.height, translucent, source }, moved);
  } catch (e) {
    self.postMessage({ id, error: String(e) });
  }
};
