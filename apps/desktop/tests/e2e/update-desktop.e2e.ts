// Updates in the real desktop executable, built once more to trust a release key of the tests: a
// release server on HTTPS (with a certificate of its own that the app's download tool is told to
// trust) offers a signed fake installer, or none at all. The installer fails on purpose: installed
// from the banner in a voice room, the app leaves the room before it ends, runs the installer
// exactly once with nothing of its own open in it, comes back as the old version, says that the
// update failed and does not loop; a release without a signature costs no installer download.

import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createServer, type Server } from 'node:https';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { promisify } from 'node:util';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { desktopBinary, restoreSession, screenShown, startDesktop, type DesktopApp } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';
import { joinVoiceChannelInDesktop, startVoiceJourney, until, type VoiceJourney } from './voiceSupport';

const run = promisify(execFile);
const bin = desktopBinary();
const keyed = bin ? join(dirname(bin), 'tomiza_test_release_key') : undefined;
const secretKey = bin ? join(dirname(bin), 'tomiza-test-release.key') : undefined;
const ready = Boolean(keyed && secretKey && existsSync(keyed) && existsSync(secretKey));
const SCREEN_TIMEOUT_MS = 30_000;

const desktop = desktopJourneyPerFile();

/** A shell script padded past the smallest installer size; it notes its start and its descriptors, then fails. */
function failingInstaller(): string {
  const script =
    '#!/bin/sh\n' +
    // The parent is the install script, which later becomes the relaunched program.
    'echo "$PPID" >> "$TOMIZA_FAKE_DIR/runs"\n' +
    // Listed from a child shell, so that the listing's own redirection is not among them.
    'sh -c \'ls -l /proc/$PPID/fd > "$0"\' "$TOMIZA_FAKE_DIR/fds"\n' +
    'exit 1\n';
  return script + `#${'x'.repeat(300_000)}\n`;
}

interface ReleaseServer {
  url: string;
  paths: string[];
  close(): Promise<void>;
}

async function startReleaseServer(dir: string, files: Record<string, Buffer>): Promise<ReleaseServer> {
  await run('openssl', [
    'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-days', '1',
    '-keyout', join(dir, 'tls.key'), '-out', join(dir, 'tls.pem'), '-subj', '/CN=127.0.0.1',
    '-addext', 'subjectAltName=IP:127.0.0.1', '-addext', 'basicConstraints=critical,CA:TRUE',
  ]);
  const paths: string[] = [];
  const server: Server = createServer({ key: await readFile(join(dir, 'tls.key')), cert: await readFile(join(dir, 'tls.pem')) }, (request, response) => {
    const path = (request.url ?? '').split('?')[0];
    paths.push(path);
    const body = files[path];
    response.writeHead(body ? 200 : 404, { 'Content-Length': String(body?.length ?? 0) });
    response.end(body);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as { port: number };
  return { url: `https://127.0.0.1:${port}`, paths, close: () => new Promise((resolve) => server.close(() => resolve())) };
}

/** The descriptors beyond the standard three in an `ls -l /proc/<pid>/fd` listing whose target is not `own`. */
function foreignDescriptors(listing: string, own: string): string[] {
  return listing
    .split('\n')
    .filter((line) => line.includes(' -> '))
    .map((line) => {
      const [left, target] = line.split(' -> ');
      return { fd: left.trim().split(/\s+/).at(-1)!, target };
    })
    .filter(({ fd, target }) => !['0', '1', '2'].includes(fd) && !target.includes(own))
    .map(({ fd, target }) => `${fd} -> ${target}`);
}


describe.skipIf(!ready)('updates in the desktop app', () => {
  let dir: string;
  let release: ReleaseServer | null = null;
  let relaunched: number | null = null;
  let voice: VoiceJourney | null = null;
  let voiceApp: DesktopApp | null = null;

  beforeEach(async () => {
    dir = await mkdtemp(join(tmpdir(), 'tomiza-update-journey-'));
  });
  afterEach(async () => {
    // The program the install script started again is ours to end.
    if (relaunched) {
      try {
        process.kill(relaunched, 'SIGTERM');
      } catch {
        // already gone
      }
      relaunched = null;
    }
    await voiceApp?.close();
    voiceApp = null;
    await voice?.close();
    voice = null;
    await release?.close();
    release = null;
    await rm(dir, { recursive: true, force: true });
  });

  /** The keyed app, pointed at the fake service and booted once, with the release offered only now. */
  async function startWithRelease(files: Record<string, Buffer>): Promise<DesktopApp> {
    release = await startReleaseServer(dir, files);
    const app = await desktop.start({ bin: keyed, env: { CURL_CA_BUNDLE: join(dir, 'tls.pem'), TOMIZA_FAKE_DIR: dir } });
    desktop.service.control.setManifests({ service: null, static: null });
    await app.devtools.waitFor(screenShown('auth'), SCREEN_TIMEOUT_MS);
    await app.devtools.evaluate(`(() => {
      localStorage.setItem('tomiza_api_base_url', ${JSON.stringify(desktop.service.url)});
      localStorage.setItem('tomiza_pages_manifest_url', ${JSON.stringify(desktop.service.url)});
    })()`);
    desktop.service.control.setManifests({
      service: { latest_version: '0.3.1', download_url: `${release.url}/Tomiza-setup.exe`, announcement: 'Daha hızlı ses.' },
    });
    return app;
  }

  it('installs from the banner in a voice room: leaves the room first, runs the installer once with only the standard descriptors, comes back saying it failed, without a loop', async () => {
    const installer = Buffer.from(failingInstaller());
    await writeFile(join(dir, 'Tomiza-setup.exe'), installer);
    await run('minisign', ['-S', '-s', secretKey!, '-m', join(dir, 'Tomiza-setup.exe'), '-t', 'Tomiza 0.3.1', '-x', join(dir, 'Tomiza-setup.exe.sig')]);
    release = await startReleaseServer(dir, {
      '/Tomiza-setup.exe': installer,
      '/Tomiza-setup.exe.sig': await readFile(join(dir, 'Tomiza-setup.exe.sig')),
    });
    voice = await startVoiceJourney();
    voiceApp = await startDesktop({
      bin: keyed,
      env: { CURL_CA_BUNDLE: join(dir, 'tls.pem'), TOMIZA_FAKE_DIR: dir, QTWEBENGINE_CHROMIUM_FLAGS: '--use-fake-device-for-media-stream' },
    });
    const app = voiceApp;
    const tokens = voice.service.control.issueTokens('demo');
    await restoreSession(app.devtools, voice.service.url, tokens, SCREEN_TIMEOUT_MS);
    await joinVoiceChannelInDesktop(app.devtools, voice.service, tokens.access_token);
    const participant = () => voice!.media.control.rooms().flatMap((room) => room.participants).find((p) => p.identity === tokens.user.id);
    await until('the user in the room', participant, (present) => present !== undefined, SCREEN_TIMEOUT_MS);

    // The release appears; the next check (F5) stages it and the banner offers it.
    voice.service.control.setManifests({
      service: { latest_version: '0.3.1', download_url: `${release.url}/Tomiza-setup.exe`, announcement: 'Daha hızlı ses.' },
      static: null,
    });
    await app.devtools.evaluate(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F5' }))`);
    await app.devtools.waitFor(`document.querySelector('[data-part="update-banner"]')`, SCREEN_TIMEOUT_MS);
    expect(release.paths).toEqual(['/Tomiza-setup.exe.sig', '/Tomiza-setup.exe']);
    // The program may end before the page answers the click.
    await app.devtools
      .evaluate(`[...document.querySelectorAll('[data-part="update-banner"] button')].find((b) => b.textContent === 'Güncelle ve Yeniden Başlat').click()`)
      .catch(() => undefined);
    expect(await app.exited).toBe(0);
    // It left: a program that merely vanished would stay in the room for the media server's
    // resume window, in the others' view. The media server may hear of the exit after this process
    // does: its signal socket's close comes after any leave sent on it, so once that close is in,
    // a leave would have been too.
    const after = await until('the media server to hear the program end', participant, (p) => p === undefined || !p.connected, SCREEN_TIMEOUT_MS);
    expect(after).toBeUndefined();

    // The old version is back: the installer ran once, and the program it left says so.
    const page = await app.reconnect(SCREEN_TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="update-failed"]')`, SCREEN_TIMEOUT_MS);
    const runs = (await readFile(join(dir, 'runs'), 'utf8')).trim().split('\n');
    relaunched = Number(runs[0]);
    expect(runs).toHaveLength(1);
    expect(await page.evaluate(`document.querySelector('[data-part="update-failed"]').textContent`)).toBe(
      'Güncelleme kurulamadı. Yeniden deneyebilirsiniz.',
    );
    const fds = await readFile(join(dir, 'fds'), 'utf8');
    expect(foreignDescriptors(fds, 'memfd:tomiza-installer'), fds).toEqual([]);
    // Its own boot installed nothing and fetched nothing again.
    expect(release.paths).toEqual(['/Tomiza-setup.exe.sig', '/Tomiza-setup.exe']);
  });

  it('fetches no installer for a release without a signature', async () => {
    const app = await startWithRelease({ '/Tomiza-setup.exe': Buffer.from(failingInstaller()) });

    const signatureAsked = () => release!.paths.filter((path) => path === '/Tomiza-setup.exe.sig').length;
    // Each load's check asks for the release once; the second load's request is the marker that
    // the first job had ended by then.
    for (let asked = 1; asked <= 2; asked++) {
      await app.devtools.reload();
      await until(`the signature asked for ${asked} times`, signatureAsked, (count) => count >= asked, SCREEN_TIMEOUT_MS);
    }
    expect(signatureAsked()).toBe(2);
    expect(release!.paths.filter((path) => path === '/Tomiza-setup.exe')).toEqual([]);
  });
});
