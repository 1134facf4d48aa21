// Line breaking of the page's text layout, under node with a canvas stand-in whose glyphs are all
// half the font size wide. Run: node --test src/backend/web/web_text.test.cjs
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const vm = require('node:vm');

function loadLayout() {
  const lib = {};
  const sandbox = {
    Intl, Map, RegExp, Math, JSON,
    mergeInto: (_, l) => Object.assign(lib, l),
    autoAddDeps: () => {},
    LibraryManager: {library: {}},
    OffscreenCanvas: class {
      getContext() {
        return {
          font: '12px x',
          measureText(text) {
            const size = parseFloat(/(\d+(?:\.\d+)?)px/.exec(this.font)[1]);
            return {width: [...text].length * size / 2, fontBoundingBoxAscent: size, fontBoundingBoxDescent: size / 4};
          },
        };
      }
    },
  };
  vm.createContext(sandbox);
  vm.runInContext(fs.readFileSync(__dirname + '/web_text.js', 'utf8') + '\nthis.PWT = LibraryPurrwickText.$PWT;', sandbox);
  sandbox.PWT = sandbox.PWT || lib.$PWT;
  vm.runInContext('var PWT = this.PWT;', sandbox);
  return sandbox.PWT;
}

const PWT = loadLayout();
const fmt = {f: '', s: 20, b: 0, i: 0, u: 0, c: 0, a: 0};
const lay = (lang, text, w, wrap = true) => {
  PWT.setLanguage(lang);
  const l = PWT.layout({r: [Object.assign({t: text}, fmt)], d: Object.assign({}, fmt), w, wrap, lead: 0});
  // Plain arrays of this realm, for deepStrictEqual.
  return JSON.parse(JSON.stringify(l.lines.map((L) => l.text.substring(L.from, L.to))));
};
const words = (lang, text) => [...new Intl.Segmenter(lang, {granularity: 'word'}).segment(text)].map((s) => s.index);

test('lines break where the language allows and every line fits', () => {
  const cases = [
    // language, text, box width (10 px a character, 4 px of gutters)
    ['en', 'Feed the hungry kitten now', 84],
    ['th', 'ให้อาหารลูกแมวที่หิวตอนนี้เลย', 84],
    ['ja', 'おなかがすいたこねこにミルクをあげよう。', 84],
    ['zh-cn', '给饥饿的小猫喂牛奶吧', 64],
  ];
  for (const [lang, text, w] of cases) {
    const lines = lay(lang, text, w);
    assert.ok(lines.length > 1, lang + ' wraps');
    assert.strictEqual(lines.join(''), text, lang + ' loses nothing');
    let at = 0;
    const allowed = lang === 'en' ? null : new Set(words(lang, text));
    for (const line of lines.slice(0, -1)) {
      at += line.length;
      assert.ok(line.trimEnd().length * 10 <= w - 4 + 0.01, lang + ' line fits: ' + line);
      if (allowed) assert.ok(allowed.has(at), lang + ' breaks between words, not inside one, at ' + at);
      else assert.ok(text[at - 1] === ' ', 'en breaks after a space');
    }
  }
});

test('punctuation stays with the word before it', () => {
  const lines = lay('ja', 'ねこ。いぬ。', 44);
  for (const line of lines) assert.ok(!line.startsWith('。'), JSON.stringify(lines));
});

test('a word wider than the box is cut where it stops fitting', () => {
  assert.deepStrictEqual(lay('en', 'Supercalifragilistic', 64), ['Superc', 'alifra', 'gilist', 'ic']);
});

test('an endless word is cut into lines that fill the box, as a word a little too wide is', () => {
  for (const [name, word] of [['letters', 'a'.repeat(30000)], ['pairs of surrogates', '\u{1F63A}'.repeat(3000)]]) {
    const text = 'Feed ' + word + ' now';
    const lines = lay('en', text, 84);
    assert.strictEqual(lines.join(''), text, name + ' loses nothing');
    assert.strictEqual(lines[0], 'Feed ', name);
    const cut = lines.slice(1, -2);
    assert.ok(cut.length > 100, name);
    for (const line of cut) assert.strictEqual([...line].length, 8, name + ' fills the line: ' + line);
    for (const line of lines) assert.ok([...line.trimEnd()].length * 10 <= 80, name + ' fits: ' + line);
  }
});

test('line breaks in the text start paragraphs; without wrapping nothing else breaks', () => {
  assert.deepStrictEqual(lay('en', 'one two three\nfour', 1000, false), ['one two three', 'four']);
  assert.deepStrictEqual(lay('en', 'one two three four', 30, false), ['one two three four']);
});

test('right-to-left lines keep their pieces in visual order and their alignment', () => {
  PWT.setLanguage('ar');
  const run = (t, b) => Object.assign({}, fmt, {t, b});
  const l = PWT.layout({r: [run('مرحبا ', 0), run('قطة', 1)], d: Object.assign({}, fmt), w: 400, wrap: true, lead: 0});
  assert.strictEqual(l.lines.length, 1);
  assert.deepStrictEqual(JSON.parse(JSON.stringify(l.lines[0].pieces.map((p) => p.t.trim()))), ['قطة', 'مرحبا']);
  assert.strictEqual(l.lines[0].align, 0);
  assert.ok(l.lines[0].rtl);
});

test('justified lines fill the box, each paragraph\'s last line stays as it is', () => {
  PWT.setLanguage('en');
  const just = Object.assign({}, fmt, {a: 3});
  const l = PWT.layout({r: [Object.assign({t: 'aa bb cc dd ee ff\ngg hh'}, just)], d: just, w: 104, wrap: true, lead: 0});
  const drawn = [];
  const ctx = {save() {}, restore() {}, beginPath() {}, rect() {}, clip() {}, fillRect() {},
               fillText(t, x, y) { drawn.push({t, x, y}); }};
  PWT.draw(ctx, l, 104, 200);
  const rows = new Map();
  for (const d of drawn) rows.set(d.y, (rows.get(d.y) || []).concat([d]));
  const ends = [...rows.values()].map((r) => r[r.length - 1].x + r[r.length - 1].t.length * 10);
  const firsts = [...rows.values()].map((r) => r[0].x);
  assert.ok(rows.size >= 3, 'wraps: ' + JSON.stringify(drawn));
  // Gutters of 2 px: justified lines end at 102; the paragraphs' last lines end short.
  for (const e of ends.slice(0, rows.size - 2)) assert.ok(Math.abs(e - 102) < 0.01, 'fills the box: ' + ends);
  assert.ok(ends[rows.size - 2] < 100 && ends[rows.size - 1] < 100, 'last lines not stretched: ' + ends);
  for (const f of firsts) assert.strictEqual(f, 2);
});
