// Unread messages in the real desktop executable: what arrives in the open conversation while the
// window is hidden in the tray stays unread, and bringing the window back, where the messages are on
// screen, reads them: the list's badge goes and the service counts nothing unread. A network that
// drops for a while under the app in the tray: once it is back the live connection comes back by
// itself, what arrived meanwhile is shown and counted unread, and the user's game mode shows again.
// The same after the machine slept (the app's processes frozen while the service gave up on its socket
// and its access token expired).

import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { describe, expect, it } from 'vitest';
import { desktopBinary, requestWindowClose, restoreSession, xembedTrayIcon } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';
import { until } from './harness';

const bin = desktopBinary();
const run = promisify(execFile);
const TIMEOUT_MS = 20_000;
/** Missing pongs replace the socket 20 to 30 s after the network went; room for a loaded machine. */
const SOCKET_REPLACED_WAIT_MS = 45_000;
const WINDOW_NAME = 'Tomiza \\(Beta\\)';

const desktop = desktopJourneyPerFile();

const demo = () => desktop.service.control.users().find((u: { username: string }) => u.username === 'demo')!;
const demoConnections = () => desktop.service.control.clients().filter((c: { user_id: string }) => c.user_id === demo().id);

/** The process and every process it started, children before their parents' parents. */
async function processTree(pid: number): Promise<number[]> {
  const { stdout } = await run('ps', ['-e', '-o', 'pid=,ppid=']);
  const children = new Map<number, number[]>();
  for (const line of stdout.trim().split('\n')) {
    const [child, parent] = line.trim().split(/\s+/).map(Number);
    children.set(parent, [...(children.get(parent) ?? []), child]);
  }
  const tree: number[] = [];
  const visit = (id: number) => {
    tree.push(id);
    for (const child of children.get(id) ?? []) visit(child);
  };
  visit(pid);
  return tree;
}

async function unreadForDemo(conversationId: string): Promise<number | undefined> {
  const { access_token } = desktop.service.control.issueTokens('demo');
  const answer = await fetch(`${desktop.service.url}/api/v1/conversations`, { headers: { Authorization: `Bearer ${access_token}` } });
  const list = (await answer.json()) as { id: string; unread_count: number }[];
  return list.find((c) => c.id === conversationId)?.unread_count;
}

describe.skipIf(!bin)('unread messages in the desktop app', () => {
  it('reads what arrived in the open conversation while the window was in the tray once the window is back', async () => {
    const [open] = desktop.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Tepsi Odası', members: ['demo', 'ayse'] }] }).conversations;
    const app = await desktop.start({ xembedTray: true });
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="conversation-list"] [data-conversation-id="${open}"]')`, TIMEOUT_MS);
    await page.click(`[data-part="conversation-list"] [data-conversation-id="${open}"]`);
    await page.waitFor(`document.querySelector('[data-part="conversation"][data-conversation-id="${open}"]')`, TIMEOUT_MS);
    for (let tries = 0; desktop.service.control.clients().length === 0 && tries < 100; tries += 1) await new Promise((r) => setTimeout(r, 100));

    await page.evaluate(`window.__TOMIZA_IPC__.invoke('set_minimize_to_tray', { enabled: true })`);
    await requestWindowClose(app.display, WINDOW_NAME);
    await page.waitFor('document.visibilityState === "hidden"', TIMEOUT_MS);

    const { access_token } = desktop.service.control.issueTokens('ayse');
    const sent = await fetch(`${desktop.service.url}/api/v1/conversations/${open}/messages`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${access_token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ content: 'Sen yokken yazdım' }),
    });
    expect(sent.ok).toBe(true);
    const badge = `document.querySelector('[data-conversation-id="${open}"] [data-part="unread-badge"]')`;
    // Nobody was looking: the message waits unread.
    await page.waitFor(`${badge}?.textContent.trim() === '1'`, TIMEOUT_MS);
    expect(await unreadForDemo(open)).toBe(1);

    // The tray icon's left button brings the window back.
    const icon = await xembedTrayIcon(app.display);
    await run('xdotool', ['mousemove', String(icon.x), String(icon.y), 'click', '1'], { env: { ...process.env, DISPLAY: app.display } });
    await page.waitFor('document.visibilityState === "visible" && document.hasFocus()', TIMEOUT_MS);
    await page.waitFor(`!${badge}`, TIMEOUT_MS);
    expect(await unreadForDemo(open)).toBe(0);
  });

  it('in the tray through a network drop: the live connection comes back by itself, with the unread marks and the game mode right', async () => {
    const [open, other] = desktop.service.control.seed({
      conversations: [
        { kind: 'group_dm', title: 'Tepsi Kesinti', members: ['demo', 'ayse'] },
        { kind: 'group_dm', title: 'Tepsi Öteki', members: ['demo', 'zeynep'] },
      ],
    }).conversations;
    const app = await desktop.start({ xembedTray: true });
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="conversation-list"] [data-conversation-id="${open}"]')`, TIMEOUT_MS);
    await page.click(`[data-part="conversation-list"] [data-conversation-id="${open}"]`);
    await page.waitFor(`document.querySelector('[data-part="conversation"][data-conversation-id="${open}"]')`, TIMEOUT_MS);
    const [first] = await until('the live connection', demoConnections, (c) => c.length === 1, TIMEOUT_MS);
    // Game mode on with its shortcut: the others see the user in a game.
    await page.evaluate(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'G', ctrlKey: true, shiftKey: true }))`);
    await until('game mode at the service', () => demo().presence, (p) => p === 'in_game', TIMEOUT_MS);

    await page.evaluate(`window.__TOMIZA_IPC__.invoke('set_minimize_to_tray', { enabled: true })`);
    await requestWindowClose(app.display, WINDOW_NAME);
    await page.waitFor('document.visibilityState === "hidden"', TIMEOUT_MS);

    // The network goes: nothing gets through either way, and what the others send meanwhile never
    // reaches the app live.
    desktop.service.control.stallPath();
    desktop.service.control.seed({
      messages: [
        { conversation_id: open, sender: 'ayse', content: 'Ağ yokken burada' },
        { conversation_id: other, sender: 'zeynep', content: 'Ağ yokken orada' },
      ],
    });
    await until('a handshake held by the dead network', () => desktop.service.control.path().handshakes, (n) => n > 0, SOCKET_REPLACED_WAIT_MS);
    desktop.service.control.restorePath();

    await until('a new connection', demoConnections, (c) => c.some((x: { connected_at: string }) => x.connected_at !== first.connected_at), TIMEOUT_MS);
    const badge = (id: string) => `document.querySelector('[data-conversation-id="${id}"] [data-part="unread-badge"]')?.textContent.trim()`;
    await page.waitFor(`${badge(open)} === '1' && ${badge(other)} === '1'`, TIMEOUT_MS);
    await page.waitFor(`[...document.querySelectorAll('[data-part="message-text"]')].some((e) => e.textContent.trim() === 'Ağ yokken burada')`, TIMEOUT_MS);
    expect([await unreadForDemo(open), await unreadForDemo(other)]).toEqual([1, 1]);
    await until('game mode at the service again', () => demo().presence, (p) => p === 'in_game', TIMEOUT_MS);
  }, 120_000);

  it('after the machine slept: the live connection comes back with a renewed session, with the unread marks and the game mode right', async () => {
    const [open, other] = desktop.service.control.seed({
      conversations: [
        { kind: 'group_dm', title: 'Uyku Açık', members: ['demo', 'ayse'] },
        { kind: 'group_dm', title: 'Uyku Öteki', members: ['demo', 'zeynep'] },
      ],
    }).conversations;
    const app = await desktop.start();
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="conversation-list"] [data-conversation-id="${open}"]')`, TIMEOUT_MS);
    await page.click(`[data-part="conversation-list"] [data-conversation-id="${open}"]`);
    await page.waitFor(`document.querySelector('[data-part="conversation"][data-conversation-id="${open}"]')`, TIMEOUT_MS);
    await until('the live connection', demoConnections, (c) => c.length === 1, TIMEOUT_MS);
    await page.evaluate(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'G', ctrlKey: true, shiftKey: true }))`);
    await until('game mode at the service', () => demo().presence, (p) => p === 'in_game', TIMEOUT_MS);

    // Asleep: nothing of the app runs. The service gives up on its socket, the access token runs out,
    // and the others write meanwhile.
    desktop.service.control.clearRequests();
    const frozen = await processTree(app.pid);
    for (const pid of frozen) process.kill(pid, 'SIGSTOP');
    try {
      desktop.service.control.drop({ user: 'demo' });
      desktop.service.control.expireTokens('demo');
      const send = async (user: string, conversation: string, content: string) => {
        const { access_token } = desktop.service.control.issueTokens(user);
        const sent = await fetch(`${desktop.service.url}/api/v1/conversations/${conversation}/messages`, {
          method: 'POST',
          headers: { Authorization: `Bearer ${access_token}`, 'Content-Type': 'application/json' },
          body: JSON.stringify({ content }),
        });
        expect(sent.ok).toBe(true);
      };
      await send('zeynep', other, 'Sen uyurken yazdım');
      await send('ayse', open, 'Uyanınca gör');
    } finally {
      for (const pid of frozen.reverse()) process.kill(pid, 'SIGCONT');
    }

    await until('a new connection', demoConnections, (c) => c.length === 1, TIMEOUT_MS);
    const badge = (id: string) => `document.querySelector('[data-conversation-id="${id}"] [data-part="unread-badge"]')?.textContent.trim()`;
    await page.waitFor(`${badge(other)} === '1'`, TIMEOUT_MS);
    await page.waitFor(`[...document.querySelectorAll('[data-part="message-text"]')].some((e) => e.textContent.trim() === 'Uyanınca gör')`, TIMEOUT_MS);
    await until('game mode at the service again', () => demo().presence, (p) => p === 'in_game', TIMEOUT_MS);
    expect(await unreadForDemo(other)).toBe(1);
    // One renewal, shared by everything that met the expired token on waking.
    expect(desktop.service.control.requests({ method: 'POST', path: '/api/v1/auth/refresh' })).toHaveLength(1);
    expect(await page.evaluate<string | null>(`document.querySelector('[data-part="connection-line"]')?.textContent ?? null`)).toBeNull();
  }, 120_000);
});
