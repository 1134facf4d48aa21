// The page side of the web backend: the stage canvas, cached pictures, composing a frame.
// Pictures are canvases of their own, made once per content and scale by the wasm side and
// drawn into the stage canvas at whole-pixel places.

var LibraryPurrwickCanvas = {
  $PWC__deps: ['$PWT', '$PWP'],
  $PWC: {
    canvas: null,
    ctx: null,
    width: 1,   // backing store, device pixels
    height: 1,
    fitted: false,  // the size changed since the wasm side last asked
    rasters: [null],
    free: [],
    box: {x: 0, y: 0, w: 1, h: 1},  // the letterboxed box in CSS pixels

    make: function(w, h) {
      w = Math.max(1, w | 0);
      h = Math.max(1, h | 0);
      if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      return c;
    },

    alphaOf: function(r) { return r.pwAlpha === undefined ? 1 : Math.max(0, Math.min(1, r.pwAlpha)); },

    css: function(color, alpha) {
      return 'rgba(' + ((color >> 16) & 255) + ',' + ((color >> 8) & 255) + ',' + (color & 255) + ',' +
             Math.min(1, Math.max(0, alpha)) + ')';
    },

    // The stage keeps its proportions inside the page: bars on the sides or above and below.
    fit: function() {
      var c = PWC.canvas;
      PWC.seen = [window.innerWidth, window.innerHeight, window.devicePixelRatio];
      var vw = Math.max(1, window.innerWidth), vh = Math.max(1, window.innerHeight);
      var scale = Math.min(vw / 1280, vh / 768);
      var w = 1280 * scale, h = 768 * scale;
      var x = (vw - w) / 2, y = (vh - h) / 2;
      PWC.box = {x: x, y: y, w: w, h: h};
      c.style.position = 'fixed';
      c.style.left = x + 'px';
      c.style.top = y + 'px';
      c.style.width = w + 'px';
      c.style.height = h + 'px';
      var dpr = window.devicePixelRatio || 1;
      var bw = Math.max(1, Math.round(w * dpr)), bh = Math.max(1, Math.round(h * dpr));
      if (bw !== PWC.width || bh !== PWC.height) {
        PWC.width = c.width = bw;
        PWC.height = c.height = bh;
        PWC.fitted = true;
      }
    },

    init: function() {
      if (PWC.canvas) return;
      var c = document.getElementById('stage') || document.getElementById('purrwick-canvas');
      if (!c) {
        c = document.createElement('canvas');
        c.id = 'stage';
        document.body.appendChild(c);
      }
      PWC.canvas = c;
      // Not synchronised with the page's own painting: a canvas update then costs the main
      // thread about half as much (a waiting menu, its loops redrawn a few times a second).
      PWC.ctx = c.getContext('2d', {alpha: false, desynchronized: true});
      c.style.touchAction = 'none';
      c.style.userSelect = 'none';
      c.style.webkitUserSelect = 'none';
      c.style.webkitTouchCallout = 'none';
      PWC.width = PWC.height = 0;
      PWC.fit();
      window.addEventListener('resize', PWC.fit);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', PWC.fit);
    },

    // Stage coordinates of a point of the page.
    toStage: function(clientX, clientY) {
      var b = PWC.box;
      return [(clientX - b.x) * 1280 / b.w, (clientY - b.y) * 768 / b.h];
    },

    // Draws a list of pictures [id, x, y, alpha]* over white (or over the picture `base`) into
    // ctx.
    compose: function(ctx, list, n, w, h, base) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      if (base) {
        ctx.drawImage(base, 0, 0);
      } else {
        ctx.fillStyle = '#fff';
        ctx.fillRect(0, 0, w, h);
      }
      PWC.draw(ctx, list, 0, n);
    },

    // Pictures [id, x, y, alpha] from..n over what ctx holds.
    draw: function(ctx, list, i, n) {
      var rasters = PWC.rasters;
      // Most pictures are opaque: the alpha is set only where it changes.
      var alpha = 1;
      for (; i < n; ++i) {
        var r = rasters[list[4 * i]];
        if (!r) continue;
        var a = list[4 * i + 3];
        if (a !== alpha) ctx.globalAlpha = alpha = a;
        ctx.drawImage(r, list[4 * i + 1], list[4 * i + 2]);
      }
      ctx.globalAlpha = 1;
    },

    // The spread of a glow or drop shadow as the desktop makes it: the alpha of `src` (drawn
    // at sx, sy and moved by dx, dy) blurred as two box passes of radius round(blur / 4) are
    // (here a gaussian of the same spread), times strength and alpha, clamped, in the colour.
    spread: function(src, sx, sy, w, h, color, alpha, blurX, blurY, strength, dx, dy) {
      var sigma = function(b) {
        var r = Math.round(Math.max(0, b) / 4);
        return Math.sqrt(2 * ((2 * r + 1) * (2 * r + 1) - 1) / 12);
      };
      var FAR = src.width + src.height + w + h + 64 + Math.abs(dx) + Math.abs(dy);
      var blurred = PWC.make(w, h), b = blurred.getContext('2d');
      b.shadowColor = '#000';
      b.shadowBlur = sigma(blurX) + sigma(blurY);  // a canvas blur's sigma is half of it
      b.shadowOffsetX = dx + FAR;
      b.shadowOffsetY = dy;
      b.drawImage(src, sx - FAR, sy);
      // The gain: the blurred alpha added to itself, a last fraction of it at part opacity.
      var out = PWC.make(w, h), o = out.getContext('2d');
      var gain = Math.max(0, Math.min(64, strength * alpha));
      o.globalCompositeOperation = 'lighter';
      for (var g = gain; g > 1e-3; g -= 1) {
        o.globalAlpha = Math.min(1, g);
        o.drawImage(blurred, 0, 0);
      }
      o.globalAlpha = 1;
      o.globalCompositeOperation = 'source-in';
      o.fillStyle = PWC.css(color, 1);
      o.fillRect(0, 0, w, h);
      return out;
    },

    // One glow or drop shadow over the picture in canvas c (padded already).
    filter: function(c, kind, color, alpha, blurX, blurY, strength, dx, dy, inner, knockout) {
      var w = c.width, h = c.height;
      var out = PWC.make(w, h);
      var o = out.getContext('2d');
      if (!inner) {
        o.drawImage(PWC.spread(c, 0, 0, w, h, color, alpha, blurX, blurY, strength, dx, dy), 0, 0);
        o.globalCompositeOperation = knockout ? 'destination-out' : 'source-over';
        o.drawImage(c, 0, 0);
        return out;
      }
      // Inner: the spread of everything outside the picture, kept only on the picture.
      var pad = Math.ceil(Math.max(blurX, blurY) + Math.abs(dx) + Math.abs(dy)) + 2;
      var hole = PWC.make(w + 2 * pad, h + 2 * pad);
      var hc = hole.getContext('2d');
      hc.fillStyle = '#000';
      hc.fillRect(0, 0, hole.width, hole.height);
      hc.globalCompositeOperation = 'destination-out';
      hc.drawImage(c, pad, pad);
      var spread = PWC.spread(hole, -pad, -pad, w, h, color, alpha, blurX, blurY, strength, dx, dy);
      if (!knockout) {
        o.drawImage(c, 0, 0);
        o.globalCompositeOperation = 'source-atop';
        o.drawImage(spread, 0, 0);
        return out;
      }
      o.drawImage(spread, 0, 0);
      o.globalCompositeOperation = 'destination-in';
      o.drawImage(c, 0, 0);
      return out;
    },
  },

  pw_canvas_init: function() { PWC.init(); },
  pw_canvas_width: function() { return PWC.width; },
  pw_canvas_height: function() { return PWC.height; },
  // Whether the backing store changed size since the last call.
  // The page is fitted again only when its size or pixel ratio moved (style writes cost a frame).
  pw_canvas_refit: function() {
    var s = PWC.seen;
    if (!s || s[0] !== window.innerWidth || s[1] !== window.innerHeight || s[2] !== window.devicePixelRatio) PWC.fit();
    var changed = PWC.fitted;
    PWC.fitted = false;
    return changed ? 1 : 0;
  },

  pw_raster_new: function(w, h) {
    var id = PWC.free.length ? PWC.free.pop() : PWC.rasters.length;
    PWC.rasters[id] = PWC.make(w, h);
    return id;
  },
  pw_raster_free: function(id) {
    if (!PWC.rasters[id]) return;
    // Zero-size first: browsers give the memory back sooner.
    PWC.rasters[id].width = PWC.rasters[id].height = 0;
    PWC.rasters[id] = null;
    PWC.free.push(id);
  },

  // Vector commands: 0 begin, 1 move x y, 2 line x y, 3 cubic 6, 4 close, 5 fill color alpha,
  // 6 gradient fill type n (color alpha ratio)*n a b c d tx ty, 7 stroke width color alpha.
  pw_raster_paint: function(id, ops, count, a, b, c, d, tx, ty) {
    var r = PWC.rasters[id];
    if (!r) return;
    var ctx = r.getContext('2d');
    ctx.globalAlpha = PWC.alphaOf(r);
    var v = HEAPF64.subarray(ops >> 3, (ops >> 3) + count);
    ctx.setTransform(a, b, c, d, tx, ty);
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    var i = 0;
    while (i < count) {
      switch (v[i++]) {
      case 0: ctx.beginPath(); break;
      case 1: ctx.moveTo(v[i], v[i + 1]); i += 2; break;
      case 2: ctx.lineTo(v[i], v[i + 1]); i += 2; break;
      case 3: ctx.bezierCurveTo(v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5]); i += 6; break;
      case 4: ctx.closePath(); break;
      case 5: ctx.fillStyle = PWC.css(v[i], v[i + 1]); i += 2; ctx.fill('nonzero'); break;
      case 6: {
        var radial = v[i] === 1, n = v[i + 1];
        i += 2;
        var g = radial ? ctx.createRadialGradient(0, 0, 0, 0, 0, 819.2) : ctx.createLinearGradient(-819.2, 0, 819.2, 0);
        for (var k = 0; k < n; ++k) {
          g.addColorStop(Math.min(1, Math.max(0, v[i + 2] / 255)), PWC.css(v[i], v[i + 1]));
          i += 3;
        }
        var m = v.subarray(i, i + 6);
        i += 6;
        ctx.save();
        if (m[0] * m[3] - m[1] * m[2] !== 0) ctx.transform(m[0], m[1], m[2], m[3], m[4], m[5]);
        ctx.fillStyle = g;
        ctx.fill('nonzero');
        ctx.restore();
        break;
      }
      case 7:
        ctx.lineWidth = v[i];
        ctx.strokeStyle = PWC.css(v[i + 1], v[i + 2]);
        i += 3;
        ctx.stroke();
        break;
      default: i = count; break;
      }
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
  },

  // Premultiplied 0xAARRGGBB pixels (little-endian bytes B G R A) drawn under a matrix.
  pw_raster_bitmap: function(id, pixels, w, h, smooth, a, b, c, d, tx, ty) {
    var r = PWC.rasters[id];
    if (!r || w <= 0 || h <= 0) return;
    var src = HEAPU8.subarray(pixels, pixels + w * h * 4);
    var img = new ImageData(w, h);
    var dst = img.data;
    for (var p = 0; p < w * h * 4; p += 4) {
      var al = src[p + 3];
      if (al === 0) continue;
      var f = 255 / al;
      dst[p] = Math.min(255, Math.round(src[p + 2] * f));
      dst[p + 1] = Math.min(255, Math.round(src[p + 1] * f));
      dst[p + 2] = Math.min(255, Math.round(src[p] * f));
      dst[p + 3] = al;
    }
    var pic = PWC.make(w, h);
    pic.getContext('2d').putImageData(img, 0, 0);
    var ctx = r.getContext('2d');
    ctx.globalAlpha = PWC.alphaOf(r);
    ctx.setTransform(a, b, c, d, tx, ty);
    ctx.imageSmoothingEnabled = !!smooth;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(pic, 0, 0);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
  },

  pw_raster_text: function(id, layout, boxW, boxH, a, b, c, d, tx, ty) {
    var r = PWC.rasters[id];
    var l = PWT.layouts[layout];
    if (!r || !l) return;
    var ctx = r.getContext('2d');
    ctx.globalAlpha = PWC.alphaOf(r);
    ctx.setTransform(a, b, c, d, tx, ty);
    PWT.draw(ctx, l, boxW, boxH);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
  },

  pw_raster_alpha: function(id, alpha) {
    var r = PWC.rasters[id];
    if (r) r.pwAlpha = alpha;
  },
  // Another picture into this one, at a whole-pixel place.
  pw_raster_draw: function(id, from, x, y, alpha) {
    var r = PWC.rasters[id], f = PWC.rasters[from];
    if (!r || !f || !f.width || !f.height) return;
    var ctx = r.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = Math.max(0, Math.min(1, alpha));
    ctx.drawImage(f, x, y);
    ctx.globalAlpha = 1;
  },

  pw_raster_filter: function(id, kind, color, alpha, blurX, blurY, strength, dx, dy, inner, knockout) {
    var r = PWC.rasters[id];
    if (!r) return;
    PWC.rasters[id] = PWC.filter(r, kind, color, alpha, blurX, blurY, strength, dx, dy, inner, knockout);
  },

  pw_compose: function(list, n, fromBase, rects, nr) {
    if (!PWC.ctx) return;
    var items = HEAPF64.subarray(list >> 3, (list >> 3) + 4 * n);
    var base = fromBase && PWC.base && PWC.base.width === PWC.width && PWC.base.height === PWC.height ? PWC.base : null;
    if (!nr) {
      PWC.compose(PWC.ctx, items, n, PWC.width, PWC.height, base);
      return;
    }
    // Only the changed parts: clipped to them, the base (or white) and the pictures there again.
    var ctx = PWC.ctx, r = HEAPF64.subarray(rects >> 3, (rects >> 3) + 4 * nr);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    for (var k = 0; k < nr; ++k) ctx.rect(r[4 * k], r[4 * k + 1], r[4 * k + 2], r[4 * k + 3]);
    ctx.clip();
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    ctx.fillStyle = '#fff';
    for (k = 0; k < nr; ++k) {
      var x = r[4 * k], y = r[4 * k + 1], w = r[4 * k + 2], h = r[4 * k + 3];
      if (base) ctx.drawImage(base, x, y, w, h, x, y, w, h);
      else ctx.fillRect(x, y, w, h);
    }
    PWC.draw(ctx, items, 0, n);
    ctx.restore();
  },
  pw_base_make: function(list, n) {
    if (!PWC.base || PWC.base.width !== PWC.width || PWC.base.height !== PWC.height) PWC.base = PWC.make(PWC.width, PWC.height);
    PWC.compose(PWC.base.getContext('2d'), HEAPF64.subarray(list >> 3, (list >> 3) + 4 * n), n, PWC.width, PWC.height);
  },

  // The same pictures composed into a PNG of the page's files (window.purrwick.files).
  pw_file_compose: function(name, list, n, w, h) {
    try {
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      PWC.compose(c.getContext('2d'), HEAPF64.subarray(list >> 3, (list >> 3) + 4 * n), n, w, h);
      PWP.files[UTF8ToString(name)] = c.toDataURL('image/png');
      return 1;
    } catch (e) { return 0; }
  },

  // The same pictures composed into memory: w x h premultiplied 0xAARRGGBB pixels at out.
  pw_snapshot: function(list, n, w, h, out) {
    var c = PWC.make(w, h);
    var ctx = c.getContext('2d');
    PWC.compose(ctx, HEAPF64.subarray(list >> 3, (list >> 3) + 4 * n), n, w, h);
    var px = ctx.getImageData(0, 0, w, h).data;
    for (var p = 0; p < w * h * 4; p += 4) {
      var al = px[p + 3];
      HEAPU8[out + p] = Math.round(px[p + 2] * al / 255);
      HEAPU8[out + p + 1] = Math.round(px[p + 1] * al / 255);
      HEAPU8[out + p + 2] = Math.round(px[p] * al / 255);
      HEAPU8[out + p + 3] = al;
    }
  },
};

autoAddDeps(LibraryPurrwickCanvas, '$PWC');
mergeInto(LibraryManager.library, LibraryPurrwickCanvas);
