#!/usr/bin/env node
/* global process, console, window, document, performance, requestAnimationFrame */
// How long one long message takes to lay out and paint in the message font, in Debian's Chromium
// and in the desktop host's own engine, beside the same text in plain ASCII. The service caps a
// message at 4,000 characters; "ş " repeated is the worst case of Turkish text for a font split
// across faces, and its 100 KB form is what once hung the page. A report, not a test.
//
//   node scripts/text-layout-bench.mjs [samples]     (default 5; build first: npx vite build)
//   TOMIZA_DIST            the built interface for Chromium (default dist/)
//   TOMIZA_DESKTOP_BIN     the desktop executable (with its interface embedded); without it, or
//                          when it is not built, only Chromium is measured

import { existsSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { launchChromium, requireDist, serveDist } from './benchSupport.mjs';

const samples = Math.max(3, Number(process.argv[2] ?? 5));
const MESSAGE_CAP = 4_000;

const TURKISH_WORDS = [
  'şöyle', 'güneş', 'ışık', 'çiçek', 'öğrenci', 'üzüm', 'ağaç', 'değil', 'iğne', 'kuş', 'şarkı', 'gökyüzü',
  'çalışma', 'İstanbul', 'Iğdır', 'yağmur', 'düşünce', 'görüşürüz', 'oyuncu', 'sunucu', 'sesli', 'sohbet',
  'arkadaş', 'kanal', 'mesaj', 'bağlantı', 'yükleniyor', 'ayarlar', 'gönder', 'güncelleme', 'şifre', 'akşam',
  'maç', 'takım', 'büyük', 'küçük', 'için', 'çok', 'bir', 've', 'ama', 'hâlâ', 'Şimdi', 'Çarşamba', 'Ömer',
];
const ASCII_OF = { ş: 's', Ş: 'S', ğ: 'g', Ğ: 'G', ı: 'i', İ: 'I', ç: 'c', Ç: 'C', ö: 'o', Ö: 'O', ü: 'u', Ü: 'U', â: 'a' };

/** Turkish prose of exactly `length` characters, the same for the same seed. */
function turkishText(length, seed) {
  let state = seed * 2_654_435_761 + 1;
  const next = (n) => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return state % n;
  };
  let text = '';
  while (text.length < length) {
    text += TURKISH_WORDS[next(TURKISH_WORDS.length)];
    const end = next(24);
    text += end === 0 ? '.\n' : end === 1 ? ', ' : end === 2 ? '! ' : ' ';
  }
  return text.slice(0, length);
}

const asciiTwin = (text) => text.replace(/[şŞğĞıİçÇöÖüÜâ]/g, (c) => ASCII_OF[c]);

const CASES = [
  { name: `Turkish message, ${MESSAGE_CAP.toLocaleString('en-US')} characters`, text: (seed) => turkishText(MESSAGE_CAP, seed) },
  { name: 'the same in plain ASCII', text: (seed) => asciiTwin(turkishText(MESSAGE_CAP, seed)) },
  { name: `"ş " repeated, ${MESSAGE_CAP.toLocaleString('en-US')} characters`, text: () => 'ş '.repeat(MESSAGE_CAP / 2) },
  { name: '"ş " repeated, 100 KB', text: () => 'ş '.repeat(50_000) },
];

/**
 * In the page: lays the text out as a message's text (the rich-text block's classes, in a column
 * as wide as a message's bubble) and answers the forced layout's time and the time until the
 * frame after it is painted, in ms.
 */
async function layOut(text) {
  if (!window.__layoutWarm) {
    // The faces load on first use: use every one first, so no measure waits for a font file.
    const warm = document.createElement('div');
    warm.innerHTML = ['400', '600', '700'].map((w) => `<span style="font-weight:${w}">şğıİçöü abc</span>`).join('');
    document.body.append(warm);
    await document.fonts.ready;
    warm.remove();
    window.__layoutWarm = true;
  }
  const host = document.createElement('div');
  host.style.cssText = 'position:fixed;left:16px;top:16px;z-index:2147483647;width:640px;max-height:760px;overflow:hidden;background:var(--t-surface)';
  const block = document.createElement('div');
  block.className = 'whitespace-pre-wrap break-words text-[13.5px] leading-[1.56] [overflow-wrap:anywhere]';
  block.textContent = text;
  host.append(block);
  const start = performance.now();
  document.body.append(host);
  void block.offsetHeight;
  const layout = performance.now() - start;
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const painted = performance.now() - start;
  host.remove();
  return { layout, painted };
}

const expression = (text) => `(${layOut})(${JSON.stringify(text)})`;

async function measure(evaluate) {
  const results = [];
  for (const testCase of CASES) {
    const layout = [];
    const painted = [];
    for (let i = 0; i < samples; i++) {
      const figures = await evaluate(expression(testCase.text(i + 1)));
      layout.push(figures.layout);
      painted.push(figures.painted);
    }
    results.push({ name: testCase.name, layout, painted });
  }
  return results;
}

const loadLine = () => `load average ${loadavg().map((l) => l.toFixed(2)).join(' ')} on ${cpus().length} cores`;
const sorted = (values) => [...values].sort((a, b) => a - b);
const medianOf = (values) => sorted(values)[values.length >> 1];
const figure = (values) => `${medianOf(values).toFixed(1)} [${Math.min(...values).toFixed(1)}–${Math.max(...values).toFixed(1)}]`;

function print(engine, results) {
  console.log(`\n${engine}: forced layout / until painted, ms, median [range] of ${samples}`);
  for (const { name, layout, painted } of results) console.log(`  ${name.padEnd(40)} ${figure(layout).padStart(26)}  /  ${figure(painted)}`);
}

async function inChromium() {
  requireDist();
  const server = await serveDist();
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForSelector('[data-screen="auth"]', { timeout: 30_000 });
    return await measure((text) => page.evaluate(text));
  } finally {
    await browser.close();
    server.close();
  }
}

async function inHost() {
  const { bin, launch, painted, serveInterface } = await import('../native/bench/lib/apps.mjs');
  if (!existsSync(bin)) return null;
  const site = await serveInterface();
  const app = await launch('tomiza', { interfaceUrl: site.url });
  try {
    await app.page.settledEvaluate(painted('auth'));
    return await measure((text) => app.page.evaluate(text));
  } finally {
    await app.close();
    site.close();
  }
}

console.log(loadLine());
print('Chromium (Debian, headless)', await inChromium());
const host = await inHost();
if (host) print('Tomiza host engine', host);
else console.log('\nTomiza host engine: not measured (no executable; set TOMIZA_DESKTOP_BIN)');
console.log(loadLine());
