// A network that misbehaves, in the real desktop executable (its engine is Chromium 102): a path that
// goes silent for good, where the socket's replacement hangs in its handshake and a send hangs; a
// stored session that meets an unreachable or silent service at start, as when the app starts with the
// desktop session before the Wi-Fi is up; a busy service that names its wait, at start and while the live
// connection comes back, and one busy when the catch-up or the lists ask; an invite link opened while
// the service cannot be reached; pictures met by an outage or by an access token that expired while the
// app sat idle.

import { describe, expect, it } from 'vitest';
import { desktopBinary, pointAtService, restoreSession, screenShown, switchSession, type DevToolsPage } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';
import { until } from './harness';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;
/** Missing pongs replace the socket 20 to 30 s after the stall; room for a loaded machine. */
const SOCKET_REPLACED_WAIT_MS = 45_000;
/** A hung handshake is abandoned after 10 s, the next one follows within 4 s. */
const RECONNECT_WAIT_MS = 25_000;
/** A send into a silent path fails within its time limit (20 s). */
const SEND_LIMIT_WAIT_MS = 30_000;
/** A picture that could not be fetched is asked for again after 2 s, then ever less often. */
const MEDIA_RETRY_WAIT_MS = 20_000;
/** The smallest PNG: one transparent pixel. */
const ONE_PIXEL_PNG = Buffer.from('89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8cfc0f01f0005000200a5a1b8f40000000049454e44ae426082', 'hex');

const desktop = desktopJourneyPerFile();

const demoConnections = () => {
  const demo = desktop.service.control.users().find((u: { username: string }) => u.username === 'demo');
  return desktop.service.control.clients().filter((c: { user_id: string }) => c.user_id === demo?.id);
};


const rowShown = (text: string) =>
  `[...document.querySelectorAll('[data-part="message-list"] [data-part="message-text"]')].some((e) => e.textContent.trim() === ${JSON.stringify(text)})`;
const composerValue = (page: DevToolsPage) => page.evaluate<string>(`document.querySelector('[data-part="composer-input"]').value`);

async function openConversation(page: DevToolsPage, conversationId: string): Promise<void> {
  await page.waitFor(`document.querySelector('[data-part="conversation-list"] [data-conversation-id="${conversationId}"]')`, SCREEN_TIMEOUT_MS);
  await page.click(`[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`);
  await page.waitFor(`document.querySelector('[data-part="conversation"][data-conversation-id="${conversationId}"] [data-part="composer-input"]')`, SCREEN_TIMEOUT_MS);
}

/**
 * The app started on the test's service with demo's session stored, as left by an earlier run; it
 * restores that session on the next load of the page.
 */
async function startWithStoredSession(): Promise<{ page: DevToolsPage; issued: { access_token: string; refresh_token: string } }> {
  const page = (await desktop.start()).devtools;
  const issued = desktop.service.control.issueTokens('demo');
  await pointAtService(page, desktop.service.url);
  await page.evaluate(`(() => {
    localStorage.setItem('tomiza_access_token', ${JSON.stringify(issued.access_token)});
    localStorage.setItem('tomiza_refresh_token', ${JSON.stringify(issued.refresh_token)});
  })()`);
  return { page, issued };
}

/** The app signed in as demo on a new group conversation with ayse, open, with the live connection up. */
async function openOnNewConversation(title: string): Promise<{ page: DevToolsPage; open: string }> {
  const [open] = desktop.service.control.seed({ conversations: [{ kind: 'group_dm', title, members: ['demo', 'ayse'] }] }).conversations;
  const page = (await desktop.start()).devtools;
  await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
  await openConversation(page, open);
  await until('the live connection', () => demoConnections().length === 1, Boolean, SCREEN_TIMEOUT_MS);
  return { page, open };
}

describe.skipIf(!bin)('a bad network in the desktop app', () => {
  it('comes back live after a silent path, and gives a send into it back with its failure', async () => {
    const { page, open } = await openOnNewConversation('Masaüstü Sessiz Yol');
    const [first] = demoConnections();

    desktop.service.control.stallPath();
    await page.click('[data-part="composer-input"]');
    await page.type('Masaüstünde kaybolmasın');
    await page.press('Enter');
    await page.waitFor(`document.querySelector('[data-part="composer-input"]').value === ''`, SCREEN_TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="composer-input"]').value === 'Masaüstünde kaybolmasın'`, SEND_LIMIT_WAIT_MS);
    expect(await page.evaluate<string>(`document.querySelector('[data-part="toast"]')?.textContent ?? ''`)).toContain('Mesaj gönderilemedi.');

    // Meanwhile the missing pongs have made the client replace its socket; the new handshake hangs.
    await until('a handshake held by the stall', () => desktop.service.control.path().handshakes > 0, Boolean, SOCKET_REPLACED_WAIT_MS);
    desktop.service.control.restorePath();
    await until('a new connection', () => demoConnections().some((c: { connected_at: string }) => c.connected_at !== first.connected_at), Boolean, RECONNECT_WAIT_MS);
    const { access_token } = desktop.service.control.issueTokens('ayse');
    const sent = await fetch(`${desktop.service.url}/api/v1/conversations/${open}/messages`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${access_token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ content: 'Yol yeniden açık' }),
    });
    expect(sent.status).toBe(200);
    await page.waitFor(rowShown('Yol yeniden açık'), SCREEN_TIMEOUT_MS);

    await page.click('[data-part="composer-input"]');
    await page.press('Enter');
    await page.waitFor(rowShown('Masaüstünde kaybolmasın'), SCREEN_TIMEOUT_MS);
    expect(await composerValue(page)).toBe('');
  }, 150_000);

  it('an answer lost after the service stored the send: a second try reuses its key and stores nothing twice', async () => {
    const { page, open } = await openOnNewConversation('Masaüstü Kesik Cevap');
    const sendPath = `/api/v1/conversations/${open}/messages`;

    // No live connection to show the stored row, and every answer cut: the text comes back with the failure.
    desktop.service.control.stall({ user: 'demo' });
    desktop.service.control.addFault({ path: sendPath, method: 'POST', cut_answer: true });
    await page.click('[data-part="composer-input"]');
    await page.type('Masaüstünde iki kez saklanmasın');
    await page.press('Enter');
    await page.waitFor(`document.querySelector('[data-part="composer-input"]').value === 'Masaüstünde iki kez saklanmasın'`, SEND_LIMIT_WAIT_MS);
    expect(await page.evaluate<string>(`document.querySelector('[data-part="toast"]')?.textContent ?? ''`)).toContain('Mesaj gönderilemedi.');

    desktop.service.control.clearFaults();
    await page.click('[data-part="composer-input"]');
    await page.press('Enter');
    await page.waitFor(rowShown('Masaüstünde iki kez saklanmasın'), SCREEN_TIMEOUT_MS);
    expect(await composerValue(page)).toBe('');
    const sends = desktop.service.control.requests({ method: 'POST', path: sendPath });
    expect(new Set(sends.map((r) => r.headers['idempotency-key'])).size).toBe(1);
    const { access_token } = desktop.service.control.issueTokens('demo');
    const listed = (await (await fetch(`${desktop.service.url}${sendPath}?limit=100`, { headers: { Authorization: `Bearer ${access_token}` } })).json()) as { content: string }[];
    expect(listed.filter((m) => m.content === 'Masaüstünde iki kez saklanmasın')).toHaveLength(1);
  }, 90_000);

  it('keeps a stored session while the service cannot be reached at start, and signs it in once it answers', async () => {
    const { page, issued } = await startWithStoredSession();
    desktop.service.control.addFault({ path: '/api/v1/*', network: true });
    // Every screen the page shows from its first paint on.
    await page.send('Page.addScriptToEvaluateOnNewDocument', {
      source: `window.__screens = [];
        new MutationObserver(() => {
          for (const element of document.querySelectorAll('[data-screen]')) {
            if (window.__screens.at(-1) !== element.dataset.screen) window.__screens.push(element.dataset.screen);
          }
        }).observe(document, { childList: true, subtree: true, attributes: true });`,
    });
    await page.reload();
    await page.waitFor(`document.querySelector('[data-part="splash-text"]')?.textContent === 'Sunucuya ulaşılamıyor, yeniden deneniyor...'`, SCREEN_TIMEOUT_MS);
    const tries = () => desktop.service.control.requests({ method: 'GET', path: '/api/v1/users/me' }).length;
    const before = tries();
    await until('another try', () => tries() > before, Boolean, SCREEN_TIMEOUT_MS);

    desktop.service.control.clearFaults();
    await page.waitFor(screenShown('signed-in'), SCREEN_TIMEOUT_MS);
    expect(await page.evaluate<string[]>('window.__screens')).not.toContain('auth');
    expect(await page.evaluate<string | null>(`localStorage.getItem('tomiza_refresh_token')`)).toBe(issued.refresh_token);
  }, 90_000);

  it('says so on the splash while a silent path holds the first try at start, and signs in once the path works', async () => {
    const { page } = await startWithStoredSession();
    desktop.service.control.stallPath();
    await page.reload();
    await page.waitFor(`document.querySelector('[data-part="splash-text"]')?.textContent === 'Sunucu yanıt vermiyor, bekleniyor...'`, SCREEN_TIMEOUT_MS);
    desktop.service.control.restorePath();
    // The held try runs out its time limit; the next one gets through.
    await page.waitFor(screenShown('signed-in'), SEND_LIMIT_WAIT_MS);
  }, 90_000);

  it('keeps to the wait a busy service named at start, says so, and signs in after it', async () => {
    const { page } = await startWithStoredSession();
    desktop.service.control.clearRequests();
    desktop.service.control.addFault({ path: '/api/v1/users/me', method: 'GET', status: 503, headers: { 'Retry-After': '6' }, times: 1 });
    await page.reload();
    await page.waitFor(`document.querySelector('[data-part="splash-text"]')?.textContent === 'Sunucu şu an yoğun, 6 saniye sonra yeniden denenecek...'`, SCREEN_TIMEOUT_MS);
    await page.waitFor(screenShown('signed-in'), SCREEN_TIMEOUT_MS);
    const [busy, next] = desktop.service.control.requests({ method: 'GET', path: '/api/v1/users/me' });
    expect(busy.status).toBe(503);
    expect(Date.parse(next.at) - Date.parse(busy.at)).toBeGreaterThanOrEqual(5_500);
  }, 90_000);

  it('an invite link opened while the service cannot be reached says why, and joins once it answers', async () => {
    const app = await desktop.start();
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    const owner = desktop.service.control.issueTokens('ayse');
    const hub = (await (await fetch(`${desktop.service.url}/api/v1/servers`, { headers: { Authorization: `Bearer ${owner.access_token}` } })).json())[0];
    const invite = await (
      await fetch(`${desktop.service.url}/api/v1/servers/${hub.id}/invites`, {
        method: 'POST',
        headers: { Authorization: `Bearer ${owner.access_token}`, 'Content-Type': 'application/json' },
        body: '{"expires_in_hours":24}',
      })
    ).json();
    const toastShown = (text: string) => `[...document.querySelectorAll('[data-part="toast"]')].some((t) => t.textContent === ${JSON.stringify(text)})`;

    const outage = desktop.service.control.addFault({ path: '/api/v1/invites/*', network: true }).id;
    expect((await app.startAgain([`tomiza://invite/${invite.code}`])).code).toBe(0);
    await page.waitFor(toastShown('Sunucuya şu an ulaşılamıyor; davet linki bağlantı gelince işlenecek.'), SCREEN_TIMEOUT_MS);
    desktop.service.control.removeFault(outage);
    await page.waitFor(toastShown(`🏰 Davet linki ile ${hub.name} sunucusuna katıldın!`), SCREEN_TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="server-name"]')?.textContent === ${JSON.stringify(hub.name)}`, SCREEN_TIMEOUT_MS);
  }, 90_000);

  it("keeps the live connection's tries to the wait a busy service named, says so, and reconnects after it", async () => {
    const { page } = await openOnNewConversation('Masaüstü Yoğun Sunucu');
    const [first] = demoConnections();
    // The service refuses handshakes and asks for 8 s; its session check says the same.
    const busy = { status: 503, headers: { 'Retry-After': '8' }, times: 1000 };
    const handshakes = desktop.service.control.addFault({ path: '/ws/v1', ...busy }).id;
    desktop.service.control.addFault({ path: '/api/v1/users/me', method: 'GET', ...busy });
    const refused = () => 1000 - (desktop.service.control.faults().find((f: { id: number }) => f.id === handshakes)?.remaining ?? 1000);
    desktop.service.control.drop({ user: 'demo' });

    await until('a refused handshake', refused, (n) => n >= 1, SCREEN_TIMEOUT_MS);
    const firstRefusal = Date.now();
    await page.waitFor(`document.querySelector('[data-part="connection-line"]')?.textContent.includes('Sunucu şu an yoğun, canlı bağlantı 8 saniye sonra yeniden denenecek...')`, SCREEN_TIMEOUT_MS);
    await until('the next handshake', refused, (n) => n >= 2, SCREEN_TIMEOUT_MS);
    expect(Date.now() - firstRefusal).toBeGreaterThanOrEqual(7_000);

    desktop.service.control.clearFaults();
    await until('a new connection', () => demoConnections().some((c: { connected_at: string }) => c.connected_at !== first.connected_at), Boolean, SCREEN_TIMEOUT_MS);
    await page.waitFor(`!document.querySelector('[data-part="connection-line"]')`, SCREEN_TIMEOUT_MS);
  }, 90_000);

  it('tries the catch-up after a reconnection again when the service was busy just then, and the lists after a sign-in', async () => {
    const { page, open } = await openOnNewConversation('Masaüstü Yoğun Dönüş');
    const [first] = demoConnections();
    const listed = () => desktop.service.control.requests({ method: 'GET', path: `/api/v1/conversations/${open}/messages` }).filter((r: { status: number }) => r.status === 200);
    await until('the history of the open conversation', listed, (r) => r.length > 0, SCREEN_TIMEOUT_MS);
    // The service is busy for the catch-up's first look at the open conversation.
    desktop.service.control.addFault({ path: `/api/v1/conversations/${open}/messages`, method: 'GET', status: 503, times: 1 });
    desktop.service.control.drop({ user: 'demo' });
    const { access_token } = desktop.service.control.issueTokens('ayse');
    const sent = await fetch(`${desktop.service.url}/api/v1/conversations/${open}/messages`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${access_token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ content: 'Kopukken yazıldı' }),
    });
    expect(sent.status).toBe(200);
    await until('a new connection', () => demoConnections().some((c: { connected_at: string }) => c.connected_at !== first.connected_at), Boolean, RECONNECT_WAIT_MS);
    await page.waitFor(rowShown('Kopukken yazıldı'), SCREEN_TIMEOUT_MS);

    // A sign-in whose lists met a busy service shows them once it answers.
    desktop.service.control.addFault({ path: '/api/v1/conversations', method: 'GET', status: 503, times: 1 });
    await switchSession(page, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="conversation-list"] [data-conversation-id="${open}"]')`, SCREEN_TIMEOUT_MS);
  }, 90_000);

  it('shows a picture once the service answers again after an outage met it, and one that arrived after the access token expired', async () => {
    const [open] = desktop.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Masaüstü Resimler', members: ['demo', 'ayse'] }] }).conversations;
    const ayse = desktop.service.control.issueTokens('ayse');
    const sendPicture = async (name: string) => {
      const form = new FormData();
      form.append('file', new Blob([ONE_PIXEL_PNG], { type: 'image/png' }), name);
      const upload = (await (await fetch(`${desktop.service.url}/api/v1/media/upload`, { method: 'POST', headers: { Authorization: `Bearer ${ayse.access_token}` }, body: form })).json()) as { id: string };
      const sent = await fetch(`${desktop.service.url}/api/v1/conversations/${open}/messages`, {
        method: 'POST',
        headers: { Authorization: `Bearer ${ayse.access_token}`, 'Content-Type': 'application/json' },
        body: JSON.stringify({ content: name, attachment_ids: [upload.id] }),
      });
      return ((await sent.json()) as { id: string }).id;
    };
    const pictureShown = (messageId: string) => `document.querySelector('[data-message-id="${messageId}"] [data-part="image"] img')?.naturalWidth > 0`;
    const first = await sendPicture('kesinti.png');
    const app = await desktop.start();
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);

    // The network is away while the conversation opens: the picture stands as its file meanwhile.
    const outage = desktop.service.control.addFault({ path: '/api/v1/media/*', network: true }).id;
    await openConversation(page, open);
    await page.waitFor(`document.querySelector('[data-message-id="${first}"] [data-part="file-chip"]')`, SCREEN_TIMEOUT_MS);
    desktop.service.control.removeFault(outage);
    await page.waitFor(pictureShown(first), MEDIA_RETRY_WAIT_MS);

    // A picture that arrives once the access token has expired meets the refused token first.
    desktop.service.control.expireTokens('demo');
    const second = await sendPicture('sonra.png');
    await page.waitFor(pictureShown(second), MEDIA_RETRY_WAIT_MS);
  }, 90_000);
});
