/* global process, console, URL, window, document, performance, requestAnimationFrame, MessageChannel, navigator, setTimeout */
// Pieces the measuring scripts share: the built interface served on loopback, a quiet Chromium, a
// context signed in to the fake service, and the figures.

import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const appDir = fileURLToPath(new URL('..', import.meta.url));
export const distDir = process.env.TOMIZA_DIST || join(appDir, 'dist');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2', '.woff': 'font/woff' };

/** Serves dist/ on a loopback port the system picks; any other path answers index.html. */
export function serveDist() {
  const server = createServer((req, res) => {
    const path = new URL(req.url ?? '/', 'http://x').pathname;
    let file = join(distDir, path);
    if (!file.startsWith(distDir) || !statSync(file, { throwIfNoEntry: false })?.isFile()) file = join(distDir, 'index.html');
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/** Debian's Chromium, headless, without a sandbox, GPU or background traffic. */
export async function launchChromium() {
  const { chromium } = await import('playwright-core');
  return chromium.launch({
    executablePath: process.env.TOMIZA_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

/** A 1280 × 800 context whose storage points at the service and holds the given sign-in. */
export async function signedInContext(browser, appUrl, serviceUrl, tokens) {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 800 },
    storageState: {
      cookies: [],
      origins: [
        {
          origin: new URL(appUrl).origin,
          localStorage: [
            { name: 'tomiza_api_base_url', value: serviceUrl },
            { name: 'tomiza_pages_manifest_url', value: serviceUrl },
            { name: 'tomiza_access_token', value: tokens.access_token },
            { name: 'tomiza_refresh_token', value: tokens.refresh_token },
          ],
        },
      ],
    },
  });
  // The development service on this machine is no part of a measurement.
  await context.route('http://127.0.0.1:8080/**', (route) => route.abort());
  return context;
}

export const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];

export const median = (sorted) => (sorted[(sorted.length - 1) >> 1] + sorted[sorted.length >> 1]) / 2;

/** Stops with a hint when the interface has not been built. */
export function requireDist() {
  try {
    statSync(join(distDir, 'index.html'));
  } catch {
    console.error('dist/index.html is missing: run "npx vite build" first.');
    process.exit(1);
  }
}

/** Prints the functions that took the most time of their own in a CDP profile. */
export function printProfile(profile, title) {
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const step = new Map();
  profile.samples.forEach((id, i) => step.set(id, (step.get(id) ?? 0) + (profile.timeDeltas[i] ?? 0)));
  for (const [id, us] of step) {
    const { functionName, url, lineNumber } = byId.get(id).callFrame;
    const key = `${functionName || '(anonymous)'} ${url.split('/').pop()}:${lineNumber + 1}`;
    self.set(key, (self.get(key) ?? 0) + us);
  }
  console.log(`  ${title}:`);
  for (const [key, us] of [...self].sort((x, y) => y[1] - x[1]).slice(0, 15)) console.log(`    ${(us / 1000).toFixed(0).padStart(6)} ms  ${key}`);
}

/** The machine's load average, printed beside every figure a busy machine would move. */
export async function loadLine() {
  const { loadavg, cpus } = await import('node:os');
  return `load average ${loadavg().map((l) => l.toFixed(2)).join(' ')} on ${cpus().length} cores`;
}

/** "median a–b ms, p95 c–d ms" over several runs' figures: the range of each run's median and p95. */
export function rangeLine(runs, unit = 'ms') {
  const span = (values) => {
    const lo = Math.min(...values);
    const hi = Math.max(...values);
    return lo === hi ? lo.toFixed(1) : `${lo.toFixed(1)}–${hi.toFixed(1)}`;
  };
  return `median ${span(runs.map((r) => r.median))} ${unit}, p95 ${span(runs.map((r) => r.p95))} ${unit}`;
}

/** "median a ms [lo–hi]" of a figure each run measured once. */
export function medianRange(values, unit = 'ms') {
  return `median ${summary(values).median.toFixed(0)} ${unit} [${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}]`;
}

/**
 * For each engine named on the command line (the build checked first when Chromium is among them),
 * the results of `runs` runs of `oneRun(engine)`, one after another.
 */
export async function* runsPerEngine(argv, runs, oneRun) {
  const engines = enginesFromArgs(argv);
  if (engines.includes('chromium')) requireDist();
  for (const engine of engines) {
    const results = [];
    for (let run = 0; run < runs; run += 1) results.push(await oneRun(engine));
    yield results;
  }
}

/** Median and p95 of one run's samples. */
export function summary(samples) {
  const sorted = [...samples].sort((x, y) => x - y);
  return { median: median(sorted), p95: percentile(sorted, 95), samples };
}

/**
 * In the page: arms the measure of the next click, which the driver then gives as a real (trusted)
 * input event. `window.__clickWork` answers, in ms:
 * - `work`: the main thread's own work for the click: `task`, the click's task (its handlers and the
 *   render they start, up to the end of the event's dispatch), plus `frame`, the frame after it
 *   (animation callbacks, style, layout and paint, up to the task after that frame). The wait for
 *   the frame is not in it.
 * - `latency`: from the input event to the end of the first frame that shows `selector`.
 * - `shownAtFirstFrame`: whether that first frame already showed it.
 * - `worstFrameGap`: the longest gap between frames in `watchMs` after that frame (a frame's work
 *   over 16 ms shows as a gap over 33 ms).
 */
export function armClickWork([selector, watchMs]) {
  window.__clickWork = new Promise((resolve) => {
    let clicked = 0;
    let stamp = 0;
    let syncEnd = 0;
    const afterFrame = (then) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => then(performance.now());
      channel.port2.postMessage(0);
    };
    const watchFrames = (done) => {
      const until = performance.now() + watchMs;
      let last = performance.now();
      let worst = 0;
      const tick = (now) => {
        worst = Math.max(worst, now - last);
        last = now;
        if (now < until) requestAnimationFrame(tick);
        else done(worst);
      };
      requestAnimationFrame(tick);
    };
    const onFrame = (frameStart, first, parts) => {
      const shown = !selector || document.querySelector(selector) !== null;
      afterFrame((end) => {
        const own = parts ?? { task: syncEnd - clicked, frame: end - frameStart };
        const work = own.task + own.frame;
        if (!shown) {
          if (end - clicked > 10_000) resolve({ work, ...own, latency: Number.NaN, shownAtFirstFrame: false, worstFrameGap: 0 });
          else requestAnimationFrame(() => onFrame(performance.now(), false, own));
          return;
        }
        watchFrames((worstFrameGap) => resolve({ work, ...own, latency: end - stamp, shownAtFirstFrame: first, worstFrameGap }));
      });
    };
    window.addEventListener(
      'click',
      (event) => {
        clicked = performance.now();
        stamp = event.timeStamp;
        syncEnd = clicked;
        // Registered before the app's own handlers run, so it is the frame's first callback.
        requestAnimationFrame(() => onFrame(performance.now(), true, undefined));
      },
      { capture: true, once: true },
    );
    // Microtasks run after each handler of a real event, so the render a handler starts is done here.
    window.addEventListener('click', () => (syncEnd = performance.now()), { once: true });
  });
}

/** A spot that answers no click: a small element with no handler, over everything else. */
export const NO_OP_TARGET = '#bench-no-op';

/** In the page: adds the spot of NO_OP_TARGET (once). */
export function addNoOpTarget() {
  if (document.getElementById('bench-no-op')) return;
  const spot = document.createElement('div');
  spot.id = 'bench-no-op';
  spot.style.cssText = 'position:fixed;left:0;bottom:0;width:6px;height:6px;z-index:2147483647';
  document.body.append(spot);
}

/** In the page: the middle of the first element matching the selector, or null. */
export function centreOf(selector) {
  const element = document.querySelector(selector);
  if (!element) return null;
  const r = element.getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
}

/**
 * Measures one real click on `target` (see armClickWork); `shows` is what the click must bring
 * on screen (null: nothing, for the floor of a click that changes nothing).
 */
export async function measureClick(app, target, shows, watchMs = 300) {
  if (target === NO_OP_TARGET) await app.evaluate(addNoOpTarget);
  const box = await app.evaluate(centreOf, target);
  if (!box) throw new Error(`nothing to click at ${target}`);
  await app.mouse('mouseMoved', box);
  await app.evaluate(armClickWork, [shows, watchMs]);
  await app.mouse('mousePressed', box);
  await app.mouse('mouseReleased', box);
  return app.evaluate(() => window.__clickWork);
}

/**
 * The app to measure, signed in to the service with the tokens, in one of two engines: Debian's
 * Chromium under Playwright ('chromium') or the desktop executable's own engine over DevTools
 * ('host', TOMIZA_DESKTOP_BIN, with the interface embedded in its build). Answers { engine,
 * evaluate(fn, arg), mouse(type, {x, y}), cdp(method, params), close() }.
 */
export async function openApp(kind, serviceUrl, tokens) {
  if (kind === 'host') {
    const apps = await import('../native/bench/lib/apps.mjs');
    const app = await apps.launch('tomiza', { interfaceUrl: '' });
    await apps.pointAtService(app, serviceUrl);
    await app.page.evaluate(`(() => {
      localStorage.setItem('tomiza_access_token', ${JSON.stringify(tokens.access_token)});
      localStorage.setItem('tomiza_refresh_token', ${JSON.stringify(tokens.refresh_token)});
    })()`);
    await app.page.reload();
    const evaluate = (fn, arg) => app.page.settledEvaluate(`(${fn.toString()})(${arg === undefined ? '' : JSON.stringify(arg)})`);
    const engine = `host engine (${await evaluate(() => navigator.userAgent.match(/Chrome\/[\d.]+/)?.[0] ?? 'unknown')})`;
    return {
      engine,
      evaluate,
      mouse: (type, { x, y }) =>
        app.page.send('Input.dispatchMouseEvent', { type, x, y, button: type === 'mouseMoved' ? 'none' : 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 }),
      cdp: (method, params) => app.page.send(method, params),
      close: () => app.close(),
    };
  }
  const server = await serveDist();
  const appUrl = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium();
  const context = await signedInContext(browser, appUrl, serviceUrl, tokens);
  // Outside thumbnails would only measure this machine's network.
  await context.route(/^https:\/\//, (route) => route.abort());
  const page = await context.newPage();
  await page.goto(appUrl);
  const session = await context.newCDPSession(page);
  return {
    engine: `Chromium ${browser.version()}`,
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    mouse: (type, { x, y }) =>
      session.send('Input.dispatchMouseEvent', { type, x, y, button: type === 'mouseMoved' ? 'none' : 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 }),
    cdp: (method, params) => session.send(method, params),
    async close() {
      await context.close();
      await browser.close();
      server.close();
    },
  };
}

/** In the page: resolves once the selector matches (polling each frame); rejects after 30 s. */
export function waitForSelector(selector) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const check = () => {
      if (document.querySelector(selector)) resolve(true);
      else if (performance.now() - started > 30_000) reject(new Error(`${selector} not there after 30 s`));
      else setTimeout(check, 20);
    };
    check();
  });
}

/** The engines named on the command line (--engine=chromium,host); Chromium when none is. */
export function enginesFromArgs(argv) {
  const given = argv.find((a) => a.startsWith('--engine='));
  return given ? given.slice('--engine='.length).split(',') : ['chromium'];
}

/** A number given on the command line as --name=N, else the fallback. */
export function numberArg(argv, name, fallback) {
  const given = argv.find((a) => a.startsWith(`--${name}=`));
  return given ? Number(given.slice(name.length + 3)) : fallback;
}

/** A "message.created" event as the service sends it, from a sender the bench names. */
export function messageCreated(id, conversationId, senderId, { username, displayName, content }) {
  return {
    type: 'message.created',
    message: {
      id,
      conversation_id: conversationId,
      sender_id: senderId,
      sender_username: username,
      sender_display_name: displayName,
      content: `${content} ${id}`,
      message_type: 'text',
      reply_to_message_id: null,
      created_at: new Date().toISOString(),
    },
  };
}
