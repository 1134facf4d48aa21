// Text fields laid out with the browser's own shaping: measureText for widths, Intl.Segmenter
// for where a line may break in languages written without spaces.

var LibraryPurrwickText = {
  $PWT: {
    GUTTER: 2,
    layouts: [null],
    free: [],
    ctx: null,
    lang: 'en',
    segmenter: null,
    // Maps and patterns are made on first use: the library's object is copied into the
    // program as text, which keeps neither.
    widths: null,
    metrics: null,
    re: null,

    init: function() {
      if (PWT.re) return;
      PWT.widths = new Map();
      PWT.metrics = new Map();
      PWT.re = {
        // Ideographs, kana, Hangul syllables, Thai, Lao, Khmer, Myanmar: no spaces between words.
        noSpaces: new RegExp('[\\u0E00-\\u0EFF\\u1000-\\u109F\\u1780-\\u17FF\\u3040-\\u30FF\\u3400-\\u4DBF\\u4E00-\\u9FFF\\uF900-\\uFAFF\\uAC00-\\uD7AF]'),
        rtl: new RegExp('[\\u0590-\\u08FF\\uFB1D-\\uFDFF\\uFE70-\\uFEFF]'),
        strong: new RegExp('[A-Za-z\\u00C0-\\u024F\\u0370-\\u03FF\\u0400-\\u04FF\\u0900-\\u0DFF\\u0E00-\\u0EFF\\u3040-\\u9FFF\\uAC00-\\uD7AF\\u0590-\\u08FF\\uFB1D-\\uFDFF\\uFE70-\\uFEFF]'),
        space: new RegExp('\\s'),
        leadingSpace: new RegExp('^\\s'),
        word: new RegExp('\\w'),
      };
    },

    context: function() {
      if (!PWT.ctx) {
        var c = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(1, 1) : document.createElement('canvas');
        PWT.ctx = c.getContext('2d');
      }
      return PWT.ctx;
    },

    family: function(f) {
      if (!f || f === '_sans') return '"Noto Sans", sans-serif';
      else if (f === '_serif') return '"Noto Serif", serif';
      else if (f === '_typewriter') return '"Noto Sans Mono", monospace';
      return '"' + f.replace(/["\\]/g, '') + '", "Noto Sans", sans-serif';
    },

    font: function(fmt) {
      return (fmt.i ? 'italic ' : '') + (fmt.b ? 'bold ' : '') + fmt.s + 'px ' + PWT.family(fmt.f);
    },

    width: function(font, text) {
      PWT.init();
      var key = font + '\u0000' + text;
      var w = PWT.widths.get(key);
      if (w === undefined) {
        var ctx = PWT.context();
        ctx.font = font;
        w = ctx.measureText(text).width;
        if (PWT.widths.size > 20000) PWT.widths.clear();
        PWT.widths.set(key, w);
      }
      return w;
    },

    // Ascent and descent of a font: the font's own box where the browser tells it.
    lineMetrics: function(font, size) {
      PWT.init();
      var m = PWT.metrics.get(font);
      if (!m) {
        var ctx = PWT.context();
        ctx.font = font;
        var t = ctx.measureText('Hg');
        var asc = t.fontBoundingBoxAscent, desc = t.fontBoundingBoxDescent;
        if (!(asc > 0)) { asc = size * 1.069; desc = size * 0.293; }
        m = {asc: asc, desc: desc};
        PWT.metrics.set(font, m);
      }
      return m;
    },

    setLanguage: function(tag) {
      PWT.lang = tag || 'en';
      PWT.segmenter = null;
      try {
        if (typeof Intl !== 'undefined' && Intl.Segmenter) PWT.segmenter = new Intl.Segmenter(PWT.lang, {granularity: 'word'});
      } catch (e) { PWT.segmenter = null; }
      try { document.documentElement.lang = PWT.lang; } catch (e) {}
    },


    // Places where a paragraph may break: after spaces, after punctuation, and between the
    // words the segmenter finds in scripts written without spaces. Returns break offsets.
    breaks: function(text) {
      PWT.init();
      var out = [];
      if (PWT.segmenter && PWT.re.noSpaces.test(text)) {
        // A break comes before a word, or after a space; never before punctuation, which
        // stays with what it follows.
        for (var s of PWT.segmenter.segment(text)) {
          if (s.index === 0 || PWT.re.leadingSpace.test(s.segment)) continue;
          if (s.isWordLike || PWT.re.space.test(text[s.index - 1])) out.push(s.index);
        }
        return out;
      }
      for (var i = 1; i < text.length; ++i) {
        var p = text.charCodeAt(i - 1), c = text.charCodeAt(i);
        var pSpace = p === 32 || p === 9 || p === 0x3000, cSpace = c === 32 || c === 9 || c === 0x3000;
        if (pSpace && !cSpace) out.push(i);
        else if (!PWT.segmenter && PWT.re.noSpaces.test(text[i]) && !cSpace && (c < 0xDC00 || c > 0xDFFF)) out.push(i);
        else if (p === 45 && !cSpace && i > 1 && PWT.re.word.test(text[i - 2])) out.push(i);  // after a hyphen
      }
      return out;
    },

    // Characters between two places to break beyond which a word is taken as broken text.
    LONGEST_WORD: 1024,

    // The end of the longest part [from, end) of [from, to) no wider than `avail`, at least one
    // character: parts of growing length, then halving, so an endless word costs about a line.
    longestFit: function(measure, from, to, avail) {
      var fits = from + 1, step = 64, over = -1;
      while (over < 0) {
        var end = Math.min(to, from + step);
        if (measure(from, end) <= avail) {
          fits = end;
          if (end === to) return to;
          step *= 2;
        } else {
          over = end;
        }
      }
      while (over - fits > 1) {
        var mid = (fits + over) >> 1;
        if (measure(from, mid) <= avail) fits = mid;
        else over = mid;
      }
      return fits;
    },

    // Lays out runs [{t, f, s, b, i, u, c, a}] into lines of pieces.
    layout: function(spec) {
      PWT.init();
      var runs = spec.r, wrap = !!spec.wrap;
      var avail = Math.max(0, spec.w - 2 * PWT.GUTTER);
      var leading = spec.lead || 0;
      var text = '', spans = [];
      for (var k = 0; k < runs.length; ++k) {
        var r = runs[k];
        if (!r.t) continue;
        r.font = PWT.font(r);
        spans.push({from: text.length, to: text.length + r.t.length, f: r});
        text += r.t;
      }
      var deflt = spec.d;
      deflt.font = PWT.font(deflt);
      var fmtAt = function(i) {
        for (var q = 0; q < spans.length; ++q) if (i < spans[q].to) return spans[q].f;
        return spans.length ? spans[spans.length - 1].f : deflt;
      };
      var lines = [];
      // Paragraphs at line breaks; each takes the alignment of its first character.
      var start = 0;
      var paragraphs = [];
      for (var i = 0; i <= text.length; ++i) {
        var ch = text[i];
        if (i === text.length || ch === '\n' || ch === '\r') {
          paragraphs.push([start, i]);
          if (ch === '\r' && text[i + 1] === '\n') ++i;
          start = i + 1;
        }
      }
      for (var pi = 0; pi < paragraphs.length; ++pi) {
        var p0 = paragraphs[pi][0], p1 = paragraphs[pi][1];
        var fmt0 = fmtAt(p0);
        var para = text.substring(p0, p1);
        var first = para.match(PWT.re.strong);
        var rtl = !!(first && PWT.re.rtl.test(first[0]));
        // 0 left, 1 center, 2 right, 3 justify (drawn left); right-to-left lines keep their
        // field's alignment, as the desktop's engine lays them out.
        var align = fmt0.a || 0;
        var cuts = wrap ? PWT.breaks(para) : [];
        cuts.push(para.length);
        // Width of text [a, b) of the paragraph, piece by piece of one format; trailing
        // spaces do not count.
        var measure = function(a, b) {
          while (b > a && PWT.re.space.test(para[b - 1])) --b;
          var w = 0;
          for (var q = 0; q < spans.length && a < b; ++q) {
            var sp = spans[q];
            var lo = Math.max(a + p0, sp.from), hi = Math.min(b + p0, sp.to);
            if (lo < hi) w += PWT.width(sp.f.font, text.substring(lo, hi));
          }
          return w;
        };
        var lineStart = 0;
        if (!wrap || para.length === 0) {
          lines.push({from: p0, to: p1, align: align, rtl: rtl});
          continue;
        }
        var ci = 0;
        while (lineStart < para.length) {
          while (cuts[ci] <= lineStart) ++ci;
          var best = -1, cj = ci;
          if (cuts[ci] - lineStart > PWT.LONGEST_WORD) {
            // Far longer than any word: measured a piece at a time, never as a whole.
            var fit = PWT.longestFit(measure, lineStart, cuts[ci], avail + 0.01);
            if (fit < cuts[ci]) {
              if (fit < para.length && (para.charCodeAt(fit) & 0xFC00) === 0xDC00) ++fit;
              best = fit;
              cj = cuts.length;
            }
          }
          for (; cj < cuts.length; ++cj) {
            if (measure(lineStart, cuts[cj]) <= avail + 0.01) best = cuts[cj];
            else break;
          }
          if (best < 0) {
            // One word wider than the box: cut it where it stops fitting, by characters.
            var e = lineStart + 1;
            while (e < cuts[ci] && measure(lineStart, e + 1) <= avail + 0.01) ++e;
            if (e < para.length && (para.charCodeAt(e) & 0xFC00) === 0xDC00) ++e;
            best = e;
          }
          lines.push({from: p0 + lineStart, to: p0 + best, align: align, rtl: rtl});
          lineStart = best;
        }
      }
      // Line boxes.
      var top = 0, maxW = 0;
      for (var li = 0; li < lines.length; ++li) {
        var L = lines[li];
        var pieces = [], asc = 0, desc = 0, w = 0;
        var end = L.to;
        while (end > L.from && PWT.re.space.test(text[end - 1]) && wrap) --end;
        for (var q2 = 0; q2 < spans.length; ++q2) {
          var sp2 = spans[q2];
          var lo2 = Math.max(L.from, sp2.from), hi2 = Math.min(end, sp2.to);
          var m = PWT.lineMetrics(sp2.f.font, sp2.f.s);
          if (Math.max(L.from, sp2.from) <= Math.min(L.to, sp2.to) && (lo2 < hi2 || L.from === L.to)) {
            asc = Math.max(asc, m.asc);
            desc = Math.max(desc, m.desc);
          }
          if (lo2 >= hi2) continue;
          var t = text.substring(lo2, hi2);
          var pw = PWT.width(sp2.f.font, t);
          pieces.push({t: t, from: lo2, f: sp2.f, w: pw});
          w += pw;
        }
        if (asc === 0) {
          var md = PWT.lineMetrics(fmtAt(L.from).font || deflt.font, fmtAt(L.from).s || deflt.s);
          asc = md.asc;
          desc = md.desc;
        }
        if (L.rtl) pieces.reverse();
        L.pieces = pieces;
        L.w = w;
        L.asc = asc;
        L.h = asc + desc;
        if (li > 0) top += leading;
        L.top = top;
        top += L.h;
        maxW = Math.max(maxW, w);
      }
      return {lines: lines, text: text, width: maxW, height: top, wrap: wrap, boxW: spec.w};
    },

    lineX: function(l, L, boxW) {
      var avail = Math.max(0, boxW - 2 * PWT.GUTTER);
      if (L.align === 1) return PWT.GUTTER + (avail - L.w) / 2;
      if (L.align === 2) return PWT.GUTTER + avail - L.w;
      return PWT.GUTTER;
    },

    // Extra width for each space of a justified line: every wrapped line but a paragraph's last
    // fills the box, as on the desktop (right-to-left lines stay as aligned).
    justifyGap: function(l, L, boxW) {
      if (L.align !== 3 || !l.wrap || L.rtl) return 0;
      var next = l.text[L.to];
      if (L.to >= l.text.length || next === '\n' || next === '\r') return 0;
      var spaces = 0;
      for (var k = 0; k < L.pieces.length; ++k) spaces += L.pieces[k].t.split(' ').length - 1;
      return spaces ? Math.max(0, Math.max(0, boxW - 2 * PWT.GUTTER) - L.w) / spaces : 0;
    },

    draw: function(ctx, l, boxW, boxH) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(0, 0, boxW, boxH);
      ctx.clip();
      ctx.textBaseline = 'alphabetic';
      ctx.textAlign = 'left';
      for (var i = 0; i < l.lines.length; ++i) {
        var L = l.lines[i];
        var x = PWT.lineX(l, L, boxW);
        var base = PWT.GUTTER + L.top + L.asc;
        ctx.direction = L.rtl ? 'rtl' : 'ltr';
        var gap = PWT.justifyGap(l, L, boxW);
        for (var k = 0; k < L.pieces.length; ++k) {
          var p = L.pieces[k], f = p.f, w = p.w;
          ctx.font = f.font;
          ctx.fillStyle = '#' + (0x1000000 + (f.c || 0)).toString(16).substring(1);
          // With rtl the anchor is the piece's right end.
          ctx.textAlign = L.rtl ? 'right' : 'left';
          if (gap > 0) {
            // Word by word, each space widened.
            var words = p.t.split(' '), wx = x, space = PWT.width(f.font, ' ');
            for (var j = 0; j < words.length; ++j) {
              if (j > 0) wx += space + gap;
              if (words[j]) ctx.fillText(words[j], wx, base);
              wx += PWT.width(f.font, words[j]);
            }
            w = wx - x;
          } else {
            ctx.fillText(p.t, L.rtl ? x + p.w : x, base);
          }
          if (f.u) ctx.fillRect(x, base + Math.max(1, f.s / 12), w, Math.max(1, f.s / 16));
          x += w;
        }
      }
      ctx.restore();
    },

    // UTF-16 index -> [x, y, w, h] in the field, or null.
    charBox: function(l, index, boxW) {
      if (index < 0 || index >= l.text.length) return null;
      for (var i = 0; i < l.lines.length; ++i) {
        var L = l.lines[i];
        if (index < L.from || (index >= L.to && !(i === l.lines.length - 1 || index < l.lines[i + 1].from))) continue;
        var x = PWT.lineX(l, L, boxW);
        for (var k = 0; k < L.pieces.length; ++k) {
          var p = L.pieces[k];
          if (index >= p.from && index < p.from + p.t.length) {
            var pre = PWT.width(p.f.font, p.t.substring(0, index - p.from));
            var n = (p.t.charCodeAt(index - p.from) & 0xFC00) === 0xD800 ? 2 : 1;
            var cw = PWT.width(p.f.font, p.t.substring(index - p.from, index - p.from + n));
            if (L.rtl) return [x + p.w - pre - cw, PWT.GUTTER + L.top, cw, L.h];
            return [x + pre, PWT.GUTTER + L.top, cw, L.h];
          }
          x += p.w;
        }
        return [x, PWT.GUTTER + L.top, 0, L.h];
      }
      return null;
    },

    charAt: function(l, x, y, boxW) {
      var yy = y - PWT.GUTTER;
      for (var i = 0; i < l.lines.length; ++i) {
        var L = l.lines[i];
        if (yy < L.top || yy >= L.top + L.h) continue;
        for (var k = 0; k < L.pieces.length; ++k) {
          var p = L.pieces[k];
          for (var j = 0; j < p.t.length; ++j) {
            var b = PWT.charBox(l, p.from + j, boxW);
            if (b && x >= b[0] && x < b[0] + b[2]) return p.from + j;
          }
        }
        return -1;
      }
      return -1;
    },
  },

  pw_text_language: function(tag) { PWT.setLanguage(UTF8ToString(tag)); },

  // Lays out a field from its description (JSON); out gets width, height, lines. A handle.
  pw_text_layout: function(json, out) {
    var l = PWT.layout(JSON.parse(UTF8ToString(json)));
    var id = PWT.free.length ? PWT.free.pop() : PWT.layouts.length;
    PWT.layouts[id] = l;
    HEAPF64[out >> 3] = l.width;
    HEAPF64[(out >> 3) + 1] = l.height;
    HEAPF64[(out >> 3) + 2] = Math.max(1, l.lines.length);
    return id;
  },
  pw_text_free: function(id) {
    if (!PWT.layouts[id]) return;
    PWT.layouts[id] = null;
    PWT.free.push(id);
  },
  pw_text_char_box: function(id, index, boxW, out) {
    var l = PWT.layouts[id];
    var b = l && PWT.charBox(l, index, boxW);
    if (!b) return 0;
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = b[i];
    return 1;
  },
  pw_text_char_at: function(id, x, y, boxW) {
    var l = PWT.layouts[id];
    return l ? PWT.charAt(l, x, y, boxW) : -1;
  },
};

autoAddDeps(LibraryPurrwickText, '$PWT');
mergeInto(LibraryManager.library, LibraryPurrwickText);
