// Replays a draw list of the module's on a canvas: the page decides nothing
// of what is drawn or where, only how a canvas draws it.
import { blendOver } from "./png.js";

// The game's faces, and the system's Chinese faces should they not come.
export const FACES = ['"Furnace Song", "Noto Serif CJK SC", serif', '"Furnace Kai", "Noto Serif CJK SC", serif'];

export function fontOf(face, px, bold) {
  return (bold ? "bold " : "") + px + "px " + FACES[face];
}

// Paints `ops` on `ctx` at `ratio` device pixels to the logical one, the
// logical origin at the device pixel `origin` (whole pixels). Returns the
// names of pictures not loaded yet (they are left out this time); one that
// cannot be had is left out and not waited for.
export function replay(ctx, ops, ratio, pictures, origin = { x: 0, y: 0 }) {
  const missing = [];
  ctx.setTransform(ratio, 0, 0, ratio, origin.x, origin.y);
  ctx.textBaseline = "alphabetic";
  for (const op of ops) {
    switch (op.kind) {
      case "picture":
        if (pictures.loaded(op.asset)) drawPicture(ctx, pictures.get(op.asset), op.x, op.y, ratio, origin);
        else if (!pictures.lost(op.asset)) missing.push(op.asset);
        break;
      case "fill":
        ctx.fillStyle = op.colour;
        ctx.fillRect(op.box.x, op.box.y, op.box.w, op.box.h);
        break;
      case "frame":
        ctx.strokeStyle = op.colour;
        ctx.lineWidth = op.width;
        ctx.strokeRect(op.box.x, op.box.y, op.box.w, op.box.h);
        break;
      case "line":
        ctx.strokeStyle = op.colour;
        ctx.lineWidth = op.width;
        ctx.beginPath();
        ctx.moveTo(op.x, op.y);
        ctx.lineTo(op.x2, op.y2);
        ctx.stroke();
        break;
      case "text":
        text(ctx, op, op.colour);
        break;
      case "button":
        ctx.beginPath();
        ctx.roundRect(op.box.x + 0.5, op.box.y + 0.5, op.box.w - 1, op.box.h - 1, 4);
        ctx.fillStyle = op.colour;
        ctx.fill();
        ctx.lineWidth = 1;
        ctx.strokeStyle = op.rim;
        ctx.stroke();
        text(ctx, { ...op, box: { w: 0 } }, op.ink);
        break;
    }
  }
  return missing;
}

function text(ctx, op, colour) {
  ctx.save();
  if (op.box.w > 0) {
    ctx.beginPath();
    ctx.rect(op.box.x, op.box.y, op.box.w, op.box.h);
    ctx.clip();
  }
  ctx.font = fontOf(op.face, op.px, op.bold);
  if (op.outlined) {
    ctx.fillStyle = op.rim;
    for (const [dx, dy] of [[-1, 0], [1, 0], [0, -1], [0, 1]]) ctx.fillText(op.text, op.x + dx, op.y + dy);
  }
  ctx.fillStyle = colour;
  ctx.fillText(op.text, op.x, op.y);
  ctx.restore();
}

function drawPicture(ctx, entry, x, y, ratio, origin) {
  // Translucent pixels are blended as Qt blends them, a shade off otherwise.
  if (entry.translucent && ratio === entry.scale) {
    const left = Math.round(x * ratio) + origin.x;
    const top = Math.round(y * ratio) + origin.y;
    const under = ctx.getImageData(left, top, entry.width, entry.height);
    blendOver(under.data, entry.translucent);
    ctx.putImageData(under, left, top);
    return;
  }
  // Whole device pixels per picture pixel need no smoothing; other ratios do.
  const step = ratio / entry.scale;
  ctx.imageSmoothingEnabled = Math.abs(step - Math.round(step)) > 1e-6;
  ctx.imageSmoothingQuality = "high";
  ctx.drawImage(entry.source, x, y, entry.width / entry.scale, entry.height / entry.scale);
}

// The text widths and font metrics the module asks for while it lays text
// out, measured on a canvas of the page's own.
export function measurer(ctx) {
  const widths = new Map();
  const metrics = new Map();
  // Setting a canvas's font parses it again; most texts come in one face.
  let font = "";
  const use = (face, px, bold) => {
    const wanted = fontOf(face, px, bold);
    if (wanted !== font) ctx.font = font = wanted;
  };
  return {
    width(face, px, bold, s) {
      const key = face + "/" + px + "/" + bold + "/" + s;
      let w = widths.get(key);
      if (w === undefined) {
        use(face, px, bold);
        w = ctx.measureText(s).width;
        widths.set(key, w);
      }
      return w;
    },
    metrics(face, px, bold) {
      const key = face + "/" + px + "/" + bold;
      let m = metrics.get(key);
      if (m === undefined) {
        use(face, px, bold);
        const t = ctx.measureText("中");
        m = { ascent: t.fontBoundingBoxAscent, descent: t.fontBoundingBoxDescent };
        metrics.set(key, m);
      }
      return m;
    },
    // Once the faces have loaded, what was measured in a stand-in is wrong.
    forget() {
      widths.clear();
      metrics.clear();
      font = "";
    },
  };
}
