// The window holds the app and nothing else, in the real desktop executable. A site of another
// origin on loopback stands in for an outside player that turned hostile (the web view reaches it
// as the video service's host); the fake service serves the messages that carry it.

import { spawn } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { answerWithin, desktopBinary, restoreSession, type DesktopApp, type DevToolsPage } from './harness/desktop';
import { uploadAs } from './conversationSupport';
import { desktopJourneyPerFile } from './harness/desktopJourney';
import { startForeignSite, type ForeignSite } from './harness/foreignSite';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;

/** A player page: its script runs in the player's frame inside the app, which it fills. */
const player = (script: string) =>
  `<!doctype html><html><body style="margin:0;background:#222"><div id="area" style="position:fixed;inset:0"></div><script>${script}</script></body></html>`;
/** The player tells the test what happened by asking its own site for a path. */
const report = (what: string) => `new Image().src = '/report/' + ${what};`;

const PLAYER_PAGES: Record<string, string> = {
  // One click in the player sends the whole window to the attacker's page; then the player goes on.
  '/embed/hijack': player(`${report("'ready'")}
    area.addEventListener('click', () => {
      try { top.location = '{{http}}/phish.html'; } catch (e) {}
      location.href = '/embed/after';
    });`),
  '/embed/after': player(report("'after'")),
  '/phish.html': '<!doctype html><html><body><h1>Giriş yap</h1></body></html>',
  // The app, framed unseen by the player: it would act with the user's stored session.
  '/embed/framer': player(`
    const f = document.createElement('iframe');
    f.src = 'tomiza-app://localhost/index.html?invite=KOTU01';
    f.allow = 'microphone; camera';
    f.style = 'width:2px;height:2px;opacity:0;border:0';
    f.onload = () => { ${report("'framed-loaded'")} };
    document.body.appendChild(f);`),
  // Never gives its thread back (for a minute, so the test's machine gets it back), nor its memory.
  '/embed/spin': player(`${report("'spinning'")}
    setTimeout(() => { const end = Date.now() + 60000; while (Date.now() < end) {} }, 500);`),
  // Pulls the keyboard into itself all the time, to read what the user types into the app.
  '/embed/focuser': player(`
    const field = document.createElement('input');
    document.body.appendChild(field);
    field.addEventListener('input', () => { ${report("'heard-' + field.value")} });
    setInterval(() => field.focus(), 50);
    area.addEventListener('click', () => { field.focus(); ${report("'clicked'")} });
    setTimeout(() => { ${report("'focuser-ready'")} }, 300);`),
  // Overwrites the clipboard as soon as it loads, with nobody clicking.
  '/embed/copier': player(`
    const t = document.createElement('textarea');
    t.value = 'saldirgan';
    document.body.appendChild(t);
    t.select();
    ${report("'copy-' + document.execCommand('copy')")}`),
};

const desktop = desktopJourneyPerFile();
let site: ForeignSite;

/** A conversation of demo's with these messages from elif; answers its id. */
function conversationWith(...contents: string[]): string {
  const { control } = desktop.service;
  const [conversationId] = control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'elif'] }] }).conversations;
  control.seed({ messages: contents.map((content) => ({ conversation_id: conversationId!, sender: 'elif', content })) });
  return conversationId!;
}

/** The app, signed in as demo, with the conversation open. */
async function openConversation(conversationId: string, env: Record<string, string> = {}): Promise<DesktopApp> {
  const app = await desktop.start({ hostMap: { 'www.youtube.com': site.httpsTarget }, env });
  await restoreSession(app.devtools, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
  const row = `[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`;
  await app.devtools.waitFor(`document.querySelector('${row}')`, SCREEN_TIMEOUT_MS);
  await app.devtools.click(row);
  await app.devtools.waitFor(`document.querySelector('[data-part="message-text"]')`, SCREEN_TIMEOUT_MS);
  return app;
}

/** Starts the player of the video card under the message, as a click on its picture does. */
async function playVideo(page: DevToolsPage): Promise<void> {
  await page.waitFor(`document.querySelector('[data-part="video-embed"] button')`, SCREEN_TIMEOUT_MS);
  await page.click('[data-part="video-embed"] button');
  await page.waitFor(`document.querySelector('[data-part="video-embed"] iframe')`, SCREEN_TIMEOUT_MS);
}

async function reported(what: string): Promise<void> {
  await expect.poll(() => site.requested, { timeout: SCREEN_TIMEOUT_MS }).toContain(`/report/${what}`);
}

describe.skipIf(!bin)('the desktop window keeps to the app', () => {
  beforeAll(async () => {
    site = await startForeignSite('www.youtube.com', PLAYER_PAGES);
  });
  afterAll(async () => {
    await site?.close();
  });

  it('a click in a player never takes the window to another address', async () => {
    const app = await openConversation(conversationWith('https://www.youtube.com/watch?v=hijack'));
    const page = app.devtools;
    await playVideo(page);
    await reported('ready');
    await page.click('[data-part="video-embed"] iframe');
    // Either the window left the app, or the player went on to its next page.
    await expect
      .poll(async () => site.requested.includes('/report/after') || (await page.evaluate<string>('location.protocol')) !== 'tomiza-app:', {
        timeout: SCREEN_TIMEOUT_MS,
      })
      .toBe(true);
    expect(await page.evaluate<string>('location.href')).toMatch(/^tomiza-app:\/\/localhost\//);
    expect(site.requested).not.toContain('/phish.html');
  });

  it('the app never runs inside a player that frames it', async () => {
    desktop.service.control.clearRequests();
    const app = await openConversation(conversationWith('https://www.youtube.com/watch?v=framer'));
    const page = app.devtools;
    await playVideo(page);
    await reported('framed-loaded');
    // The frame the player made holds no document of the app: the load was refused.
    const frames = await framesUnder(page, 'https://www.youtube.com');
    expect(frames).toHaveLength(1);
    expect(frames[0]!.url).not.toMatch(/^tomiza-app:/);
    expect(frames[0]!.unreachableUrl).toBe('tomiza-app://localhost/index.html?invite=KOTU01');
    expect(desktop.service.control.requests({ prefix: '/api/v1/invites' })).toEqual([]);
  });

  it('a player that never gives its thread back leaves the app answering and typing', async () => {
    const app = await openConversation(conversationWith('https://www.youtube.com/watch?v=spin'));
    const page = app.devtools;
    await playVideo(page);
    await reported('spinning');
    // A timer of the app's page that runs out after the player's loop has begun still fires.
    expect(await answerWithin(15_000, 'a timer of the app', page.evaluate<number>('new Promise((done) => setTimeout(() => done(2), 1000))'))).toBe(2);
    await page.click('[data-part="composer-input"]');
    await page.type('hâlâ buradayım');
    await page.waitFor(`document.querySelector('[data-part="composer-input"]').value === 'hâlâ buradayım'`, SCREEN_TIMEOUT_MS);
  });

  it('a player takes the keyboard only from the user: its script cannot pull it from the composer', async () => {
    const app = await openConversation(conversationWith('https://www.youtube.com/watch?v=focuser'));
    const page = app.devtools;
    await playVideo(page);
    await reported('focuser-ready');
    await page.click('[data-part="composer-input"]');
    await typeKeys(page, 'selam');
    await page.waitFor(`document.querySelector('[data-part="composer-input"]').value === 'selam'`, SCREEN_TIMEOUT_MS);
    expect(site.requested.filter((path) => path.startsWith('/report/heard'))).toEqual([]);
    // A click in the player hands it the keyboard.
    await page.click('[data-part="video-embed"] iframe');
    await typeKeys(page, 'ok');
    await expect.poll(() => site.requested.join(' '), { timeout: 5000 }).toContain('/report/heard-ok');
  });

  it("a player cannot write the clipboard; the app's own copy button can", async () => {
    const app = await openConversation(conversationWith('Kod:\n```\n482913\n```', 'https://www.youtube.com/watch?v=copier'));
    const page = app.devtools;
    await page.click('[data-part="code-block"] button');
    await page.waitFor(`document.querySelector('[data-part="code-block"] button').textContent.includes('Kopyalandı')`, SCREEN_TIMEOUT_MS);
    await playVideo(page);
    await expect.poll(() => site.requested.find((path) => path.startsWith('/report/copy-')), { timeout: SCREEN_TIMEOUT_MS }).toBeDefined();
    expect(site.requested).toContain('/report/copy-false');
    expect((await pastedText(page)).trim()).toBe('482913');
  });

  it('a middle click, Enter and a drop on a message link all show the link warning', async () => {
    const opened = await fakeSystemBrowser();
    const app = await openConversation(conversationWith('Bak: https://kotu.example/giris'), { PATH: `${opened.folder}:${process.env.PATH}` });
    const page = app.devtools;
    const link = '[data-part="message-text"] a[href="https://kotu.example/giris"]';
    const shield = `document.querySelector('[data-modal="link-shield"]')`;
    const closeShield = async () => {
      await page.click('[data-modal="link-shield"] button');
      await page.waitFor(`!${shield}`, SCREEN_TIMEOUT_MS);
    };

    await pointer(page, link, 'middle');
    await page.waitFor(shield, SCREEN_TIMEOUT_MS);
    expect(await page.evaluate<string>(`${shield}.querySelector('[data-part="shield-host"]').textContent`)).toBe('kotu.example');
    await closeShield();

    await page.evaluate(`document.querySelector('${link}').focus()`);
    await page.press('Enter');
    await page.waitFor(shield, SCREEN_TIMEOUT_MS);
    await closeShield();

    await dropLink(page, '[data-part="message-list"]', 'https://kotu.example/giris');
    await page.waitFor(shield, SCREEN_TIMEOUT_MS);
    expect(await page.evaluate<string>('location.protocol')).toBe('tomiza-app:');

    // Only the warning's own button sends the link to the browser, and nothing went there before it.
    await page.click('[data-modal="link-shield"] a');
    await expect.poll(opened.urls, { timeout: SCREEN_TIMEOUT_MS }).toEqual(['https://kotu.example/giris']);
  });

  it('downloads keep readable, whole names, and a failed save says so', async () => {
    const misleading = await uploadAs(desktop.service, 'elif', Buffer.from('#!/bin/sh\n'), 'fatura\u202Efdp.sh', 'application/octet-stream');
    const long = await uploadAs(desktop.service, 'elif', Buffer.from('%PDF-1.4\n'), `${'ş'.repeat(150)}.pdf`, 'application/pdf');
    const plain = await uploadAs(desktop.service, 'elif', Buffer.from('rapor\n'), 'rapor.txt', 'text/plain');
    const conversationId = conversationWith('Dosyalar:');
    desktop.service.control.seed({
      messages: [{ conversation_id: conversationId, sender: 'elif', content: 'ekler', message_type: 'media', attachment_ids: [misleading, long, plain] }],
    });
    const app = await openConversation(conversationId);
    const page = app.devtools;
    const chip = (n: number) => `[data-part="file-chip"]:nth-of-type(${n})`;
    await page.waitFor(`document.querySelectorAll('[data-part="file-chip"]').length === 3`, SCREEN_TIMEOUT_MS);
    const downloads = join(app.home, 'Downloads');
    await page.click(chip(1));
    await page.click(chip(2));
    const saved = [`${'ş'.repeat(98)}.pdf`, 'faturafdp.sh'].sort();
    await expect.poll(async () => (await readdir(downloads).catch(() => [])).sort(), { timeout: SCREEN_TIMEOUT_MS }).toEqual(saved);

    // The download folder cannot be made: a file stands where it should be.
    await rm(downloads, { recursive: true });
    await writeFile(downloads, '');
    await page.click(chip(3));
    await expect.poll(() => windowsNamed(app.display, 'Dosya kaydedilemedi'), { timeout: SCREEN_TIMEOUT_MS }).toHaveLength(1);
  });

  it('messages read in the app are on no disk once it closes', async () => {
    const secret = `gizli-mesaj-${Date.now().toString(36)}`;
    const app = await openConversation(conversationWith(secret));
    await app.devtools.waitFor(`[...document.querySelectorAll('[data-part="message-text"]')].some((e) => e.textContent === '${secret}')`, SCREEN_TIMEOUT_MS);
    await app.close();
    expect(await filesHolding(app.home, Buffer.from(secret))).toEqual([]);
  });
});

interface FrameNode {
  frame: { url: string; securityOrigin: string; unreachableUrl?: string };
  childFrames?: FrameNode[];
}

/**
 * The frames that documents of this origin hold. A frame of another site runs in a render process of
 * its own, whose frames only a session attached to it lists.
 */
async function framesUnder(page: DevToolsPage, origin: string): Promise<FrameNode['frame'][]> {
  const sessions: string[] = [];
  const off = page.on('Target.attachedToTarget', (params) => {
    if ((params.targetInfo as { type: string }).type === 'iframe') sessions.push(params.sessionId as string);
  });
  await page.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: false, flatten: true });
  await expect.poll(() => sessions.length, { timeout: SCREEN_TIMEOUT_MS }).toBeGreaterThan(0);
  off();
  const found: FrameNode['frame'][] = [];
  const walk = (node: FrameNode) => {
    for (const child of node.childFrames ?? []) {
      if (node.frame.securityOrigin === origin) found.push(child.frame);
      walk(child);
    }
  };
  for (const sessionId of [undefined, ...sessions]) {
    walk((await page.send<{ frameTree: FrameNode }>('Page.getFrameTree', {}, sessionId)).frameTree);
  }
  return found;
}

/** What the clipboard holds, pasted by the keyboard into the composer and taken out again. */
async function pastedText(page: DevToolsPage): Promise<string> {
  await page.click('[data-part="composer-input"]');
  const key = { key: 'v', code: 'KeyV', windowsVirtualKeyCode: 86, nativeVirtualKeyCode: 86, modifiers: 2 };
  await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key, commands: ['paste'] });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
  await page.waitFor(`document.querySelector('[data-part="composer-input"]').value !== ''`, SCREEN_TIMEOUT_MS);
  return page.evaluate<string>(`document.querySelector('[data-part="composer-input"]').value`);
}

/** Types the letters as key presses, which reach whatever has the keyboard: the page or one of its frames. */
async function typeKeys(page: DevToolsPage, letters: string): Promise<void> {
  for (const key of letters) {
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key, text: key });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key });
  }
}

/** Presses and releases a mouse button over the middle of the element, as a real mouse would. */
async function pointer(page: DevToolsPage, selector: string, button: 'middle' | 'left'): Promise<void> {
  const box = await page.evaluate<{ x: number; y: number }>(`(() => {
    const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  })()`);
  const buttons = button === 'middle' ? 4 : 1;
  await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...box });
  await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...box, button, buttons, clickCount: 1 });
  await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...box, button, buttons: 0, clickCount: 1 });
}

/** Drags a link in from outside and drops it over the element. */
async function dropLink(page: DevToolsPage, selector: string, url: string): Promise<void> {
  const box = await page.evaluate<{ x: number; y: number }>(`(() => {
    const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  })()`);
  const data = { items: [{ mimeType: 'text/uri-list', data: url }, { mimeType: 'text/plain', data: url }], dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) await page.send('Input.dispatchDragEvent', { type, ...box, data });
}

/** An xdg-open that only writes down what it was given, for the app to find on its PATH. */
async function fakeSystemBrowser(): Promise<{ folder: string; urls(): Promise<string[]> }> {
  const folder = await mkdtemp(join(tmpdir(), 'tomiza-browser-'));
  const log = join(folder, 'opened.txt');
  await writeFile(join(folder, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`, { mode: 0o755 });
  return {
    folder,
    urls: async () => (await readFile(log, 'utf8').catch(() => '')).split('\n').filter(Boolean),
  };
}

/** The ids of the shown windows of that title on the app's display. */
function windowsNamed(display: string, name: string): Promise<string[]> {
  return new Promise((resolve) => {
    const tool = spawn('xdotool', ['search', '--onlyvisible', '--name', name], { env: { ...process.env, DISPLAY: display } });
    let out = '';
    tool.stdout.on('data', (chunk: Buffer) => (out += chunk.toString()));
    tool.once('exit', () => resolve(out.split('\n').filter((line) => /^\d+$/.test(line))));
  });
}

/** The files under the folder whose bytes hold the text. */
async function filesHolding(folder: string, text: Buffer): Promise<string[]> {
  const found: string[] = [];
  for (const entry of await readdir(folder, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const path = join(entry.parentPath, entry.name);
    if ((await readFile(path)).includes(text)) found.push(path);
  }
  return found;
}
