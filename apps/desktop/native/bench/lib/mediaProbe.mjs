// Members of a voice room that are no app: headless Chromium pages running the interface's own
// media-room engine (tests/e2e/probes/mediaProbe.ts, built here), joined with a room token from the
// fake service. Each sends its fake camera and microphone as a member would.

import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium as playwright } from 'playwright-core';
import { build } from 'vite';
import { chromium } from './apps.mjs';

const appDir = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');

/** Starts the members' browser; answers { join(user, channelId, { camera }) → page, close() }. */
export async function startProbeMembers(service) {
  const dir = mkdtempSync(join(tmpdir(), 'tomiza-probe-'));
  await build({
    configFile: false,
    root: appDir,
    logLevel: 'warn',
    build: { outDir: dir, emptyOutDir: true, minify: false, target: 'es2022', lib: { entry: join(appDir, 'tests/e2e/probes/mediaProbe.ts'), formats: ['es'], fileName: () => 'media.js' } },
  });
  const page = `<!doctype html><html><head><meta charset="UTF-8"><script type="module">import { probe } from './media.js'; window.__mediaProbe = probe;</script></head><body></body></html>`;
  // The probe and the scripts it loads later (the media library is a chunk of its own).
  const server = createServer((request, response) => {
    const name = basename(new URL(request.url, 'http://x').pathname);
    const file = join(dir, name);
    if (name.endsWith('.js') && existsSync(file)) {
      response.writeHead(200, { 'content-type': 'text/javascript' });
      response.end(readFileSync(file));
    } else {
      response.writeHead(200, { 'content-type': 'text/html' });
      response.end(page);
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await playwright.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required', '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
  });
  return {
    async join(user, channelId, { camera = true } = {}) {
      const page = await (await browser.newContext()).newPage();
      await page.goto(url);
      await page.waitForFunction(() => '__mediaProbe' in window);
      const { access_token } = service.control.issueTokens(user);
      const token = await (await fetch(`${service.url}/api/v1/rtc/channels/${channelId}/token`, { method: 'POST', headers: { Authorization: `Bearer ${access_token}` } })).json();
      await page.evaluate(
        async ([t, on]) => {
          await window.__mediaProbe.join(t, { pttMode: false, muted: true });
          if (on) await window.__mediaProbe.engine.toggleCamera(true);
        },
        [token, camera],
      );
      return page;
    },
    async close() {
      await browser.close();
      server.close();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
