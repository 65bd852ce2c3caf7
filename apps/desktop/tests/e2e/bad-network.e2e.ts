// A network that misbehaves the way real ones do, in Chromium against the fake service: a path that
// goes silent for good (a router that lost its state), a service that cannot be reached when the app
// starts. Nothing the user typed goes missing, and the app comes back by itself once the path works.

import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { DEMO_PASSWORD } from '../fake-service/index.mjs';
import { journeyPerFile, until } from './harness';
import { eventually, openSignedIn, shoot, textsOf } from './shellSupport';
import { openSignInPage } from './signinSupport';

const journey = journeyPerFile();

/** A send into a silent path fails within its time limit (20 s), with some room for a loaded machine. */
const SEND_LIMIT_WAIT_MS = 30_000;
/** Missing pongs replace the socket 20 to 30 s after the stall; room for a loaded machine. */
const SOCKET_REPLACED_WAIT_MS = 45_000;
/** A hung handshake is abandoned after 10 s, the next one follows within 4 s. */
const RECONNECT_WAIT_MS = 25_000;

const demoId = () => journey.service.control.users().find((u: { username: string }) => u.username === 'demo')!.id;
const demoConnections = () => journey.service.control.clients().filter((c: { user_id: string }) => c.user_id === demoId());


async function sendAs(user: string, conversationId: string, content: string): Promise<void> {
  const { access_token } = journey.service.control.issueTokens(user);
  const answer = await fetch(`${journey.service.url}/api/v1/conversations/${conversationId}/messages`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${access_token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ content }),
  });
  expect(answer.status).toBe(200);
}

async function openConversation(page: Page, conversationId: string): Promise<void> {
  await page.locator(`[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`).click();
  await page.waitForSelector(`[data-part="conversation"][data-conversation-id="${conversationId}"] [data-part="composer-input"]`);
}

const messageTexts = (page: Page) => textsOf(page, '[data-part="message-list"] [data-message-id] [data-part="message-text"]');
const storedCopies = (conversationId: string, content: string) =>
  journey.service.control
    .requests({ method: 'POST', path: `/api/v1/conversations/${conversationId}/messages` })
    .filter((r) => r.status === 200 && (r.body as { content?: string })?.content === content).length;

/** Every screen the page showed, in order, recorded from the first paint on. */
function recordScreens() {
  const seen: string[] = [];
  (window as unknown as { __screens: string[] }).__screens = seen;
  const look = () => {
    for (const element of document.querySelectorAll('[data-screen]')) {
      const name = (element as HTMLElement).dataset.screen!;
      if (seen.at(-1) !== name) seen.push(name);
    }
  };
  new MutationObserver(look).observe(document, { childList: true, subtree: true, attributes: true });
}

describe('a bad network', () => {
  it('replaces a socket on a silent path, gives up its hung handshake, says it is reconnecting, and is live again once the path works', async () => {
    const [open] = journey.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Sessiz Yol', members: ['demo', 'ayse'] }] }).conversations;
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, open);
    await until('the first connection', () => demoConnections().length === 1, Boolean, 10_000);
    const [first] = demoConnections();
    const line = page.locator('[data-part="connection-line"]');
    expect(await line.count()).toBe(0);

    journey.service.control.stallPath();
    // The missing pongs make the client replace its socket; the new handshake lands in the stall.
    await until('a handshake held by the stall', () => journey.service.control.path().handshakes > 0, Boolean, SOCKET_REPLACED_WAIT_MS);
    // A few seconds away, one quiet line says so, however many tries fail meanwhile.
    await expect.poll(() => line.count(), { timeout: RECONNECT_WAIT_MS }).toBe(1);
    expect(await line.getAttribute('role')).toBe('status');
    await shoot(page, 'bad-network-reconnecting');

    journey.service.control.restorePath();
    // Trying now does not wait out the hung handshake's time limit.
    await page.getByRole('button', { name: 'Şimdi dene' }).click();
    await until('a new connection', () => demoConnections().some((c: { connected_at: string }) => c.connected_at !== first.connected_at), Boolean, RECONNECT_WAIT_MS);
    await eventually(() => line.count()).toBe(0);
    expect(await page.evaluate(() => document.activeElement !== document.body)).toBe(true);
    expect(await page.locator('[data-part="toast"]').count()).toBe(0);

    await sendAs('ayse', open, 'Yol yeniden açık');
    await eventually(() => messageTexts(page)).toContain('Yol yeniden açık');
  }, 120_000);

  it('gives a send on a silent path back with its failure at the time limit, and sends it once when asked again', async () => {
    const [open] = journey.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Kayıp Mesaj', members: ['demo', 'ayse'] }] }).conversations;
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, open);
    const composer = page.locator('[data-part="composer-input"]');

    journey.service.control.stallPath();
    await composer.fill('Bu metin kaybolmasın');
    await composer.press('Enter');
    await eventually(() => composer.inputValue()).toBe('');
    await expect.poll(() => composer.inputValue(), { timeout: SEND_LIMIT_WAIT_MS }).toBe('Bu metin kaybolmasın');
    expect(await page.locator('[data-part="toast"]').textContent()).toContain('Mesaj gönderilemedi.');
    // The held request never ran: nothing was stored, and no row claims it was.
    expect(storedCopies(open, 'Bu metin kaybolmasın')).toBe(0);
    expect(await messageTexts(page)).not.toContain('Bu metin kaybolmasın');

    journey.service.control.restorePath();
    await composer.press('Enter');
    await eventually(() => messageTexts(page)).toContain('Bu metin kaybolmasın');
    expect(await composer.inputValue()).toBe('');
    expect(storedCopies(open, 'Bu metin kaybolmasın')).toBe(1);
  }, 90_000);

  it('an answer lost after the service stored the send: one row, no false failure, and a second try stores nothing twice', async () => {
    const [open] = journey.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Kesik Cevap', members: ['demo', 'ayse'] }] }).conversations;
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, open);
    await until('the connection', () => demoConnections().length === 1, Boolean, 10_000);
    const composer = page.locator('[data-part="composer-input"]');
    const sendPath = `/api/v1/conversations/${open}/messages`;
    const rowsOf = async (text: string) => (await messageTexts(page)).filter((t) => t === text).length;
    // Counts the sends that have settled, as the marker that the page has handled one.
    await page.evaluate(() => {
      const counted = window as unknown as { __settledSends: number };
      counted.__settledSends = 0;
      const fetchNow = window.fetch.bind(window);
      window.fetch = (input, init) => {
        const answer = fetchNow(input, init);
        if (init?.method === 'POST' && String(input).endsWith('/messages')) {
          answer.then(
            () => setTimeout(() => (counted.__settledSends += 1)),
            () => setTimeout(() => (counted.__settledSends += 1)),
          );
        }
        return answer;
      };
    });

    // The live connection shows the stored message: the lost answer is no failure.
    journey.service.control.addFault({ path: sendPath, method: 'POST', cut_answer: true });
    await composer.fill('Cevap yolda kaldı');
    await composer.press('Enter');
    await eventually(() => rowsOf('Cevap yolda kaldı')).toBe(1);
    // Every try was cut, so the send failed; once it has, the row that arrived says it was stored.
    await eventually(() => page.evaluate(() => (window as unknown as { __settledSends: number }).__settledSends)).toBe(1);
    expect(await composer.inputValue()).toBe('');
    journey.service.control.clearFaults();
    expect(await page.locator('[data-part="toast"]').count()).toBe(0);

    // Without a live connection the text comes back with the failure; sent again it is not stored twice.
    journey.service.control.stall({ user: 'demo' });
    // Every answer cut until the failure shows: the browser itself sends a request again when a
    // reused connection dies under it, as often as it has such connections.
    journey.service.control.addFault({ path: sendPath, method: 'POST', cut_answer: true });
    await composer.fill('İki kez saklanmasın');
    await composer.press('Enter');
    await eventually(() => composer.inputValue()).toBe('İki kez saklanmasın');
    expect(await page.locator('[data-part="toast"]').textContent()).toContain('Mesaj gönderilemedi.');
    journey.service.control.clearFaults();
    await composer.press('Enter');
    await eventually(() => rowsOf('İki kez saklanmasın')).toBe(1);
    expect(await composer.inputValue()).toBe('');
    const sends = journey.service.control.requests({ method: 'POST', path: sendPath }).filter((r) => (r.body as { content?: string })?.content === 'İki kez saklanmasın');
    expect(sends.length).toBeGreaterThanOrEqual(2);
    expect(new Set(sends.map((r) => r.headers['idempotency-key'])).size).toBe(1);
    const { access_token } = journey.service.control.issueTokens('demo');
    const listed = (await (await fetch(`${journey.service.url}${sendPath}?limit=100`, { headers: { Authorization: `Bearer ${access_token}` } })).json()) as { content: string }[];
    expect(listed.filter((m) => m.content === 'İki kez saklanmasın')).toHaveLength(1);
    expect(listed.filter((m) => m.content === 'Cevap yolda kaldı')).toHaveLength(1);
  }, 60_000);

  it('shows a voice join on a silent path from the click, says so in the polite region, and lets leaving call it off', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await page.locator('[data-part="rail"] [data-part="rail-server"][aria-label*="Valorant TR"]').click();
    const channel = page.locator('[data-part="voice-channels"] [data-channel-id]').first();
    await channel.waitFor();
    const joining = page.locator('[data-part="voice-joining"]');
    journey.service.control.stallPath();
    try {
      await channel.click();
      // At once, not after the token request's time limit.
      await eventually(() => textsOf(page, '[data-part="voice-joining"] p')).toEqual(['Bağlanıyor...', 'Genel Ses']);
      const region = page.locator('[data-part="toast-region"]');
      expect(await region.getAttribute('aria-live')).toBe('polite');
      expect(await region.textContent()).toBe('Genel Ses ses odasına bağlanılıyor...');
      await shoot(page, 'bad-network-voice-joining');
      await joining.locator('[data-action="disconnect-voice"]').click();
      await eventually(() => joining.count()).toBe(0);
      expect(await page.locator('[data-part="voice-room"]').count()).toBe(0);
      expect(await page.evaluate(() => document.activeElement !== document.body)).toBe(true);
    } finally {
      journey.service.control.restorePath();
    }
  }, 60_000);

  it('says so when a conversation cannot be loaded during an outage, and loads it by itself once the service answers', async () => {
    const [open] = journey.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Kesinti Odası', members: ['demo', 'ayse'] }] }).conversations;
    await sendAs('ayse', open, 'Kesintiden önce yazıldı');
    const { page } = journey.keep(await openSignedIn(journey));
    journey.service.control.addFault({ path: `/api/v1/conversations/${open}/messages`, method: 'GET', network: true });
    await page.locator(`[data-part="conversation-list"] [data-conversation-id="${open}"]`).click();
    await eventually(() => page.locator('[data-part="history-failed"]').textContent()).toBe('Mesaj geçmişi yüklenemedi, yeniden deneniyor...');
    expect(await messageTexts(page)).toEqual([]);
    journey.service.control.clearFaults();
    await expect.poll(() => messageTexts(page), { timeout: 20_000 }).toEqual(['Kesintiden önce yazıldı']);
    expect(await page.locator('[data-part="history-failed"]').count()).toBe(0);
  }, 60_000);

  it('sends a sign-out made offline once the service answers, before anything else, so its session cannot be renewed', async () => {
    const issued = journey.service.control.issueTokens('demo');
    const { page } = journey.keep(await openSignedIn(journey, { storage: { tomiza_refresh_token: issued.refresh_token, tomiza_access_token: issued.access_token } }));
    journey.service.control.addFault({ path: '/api/v1/*', network: true });
    await page.getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
    await page.getByRole('tab', { name: '2FA, Bağlantılar & Erişim' }).click();
    await page.getByRole('button', { name: 'Çıkış Yap' }).click();
    await page.waitForSelector('[data-screen="auth"]');
    expect(await page.evaluate(() => localStorage.getItem('tomiza_pending_logouts'))).not.toBeNull();

    journey.service.control.clearFaults();
    await page.getByPlaceholder('kuzey_gg veya kuzey@ornek.com').fill('demo');
    await page.getByPlaceholder('Şifreni gir').fill(DEMO_PASSWORD);
    await page.getByPlaceholder('Şifreni gir').press('Enter');
    await page.waitForSelector('[data-screen="signed-in"]');
    const answered = journey.service.control.requests({ prefix: '/api/v1/auth/' }).filter((r) => r.status > 0 && r.method === 'POST');
    expect(answered.map((r) => r.path).slice(0, 2)).toEqual(['/api/v1/auth/logout', '/api/v1/auth/login']);
    expect(await page.evaluate(() => localStorage.getItem('tomiza_pending_logouts'))).toBeNull();
    // The old session's refresh token, as the profile kept it, renews nothing.
    const renewal = await fetch(`${journey.service.url}/api/v1/auth/refresh`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ refresh_token: issued.refresh_token }),
    });
    expect(renewal.status).toBe(401);
  }, 60_000);

  it('keeps a stored session while the service cannot be reached at start, says so, and signs it in once it answers', async () => {
    const issued = journey.service.control.issueTokens('demo');
    journey.service.control.addFault({ path: '/api/v1/*', network: true });
    const { page } = journey.keep(
      await openSignInPage(journey, {
        storage: { tomiza_access_token: issued.access_token, tomiza_refresh_token: issued.refresh_token },
        initScripts: [recordScreens],
      }),
    );
    await eventually(() => page.locator('[data-part="splash-text"]').textContent()).toBe('Sunucuya ulaşılamıyor, yeniden deneniyor...');
    const tries = () => journey.service.control.requests({ method: 'GET', path: '/api/v1/users/me' }).length;
    // It keeps trying on its own.
    const before = tries();
    await expect.poll(tries, { timeout: 10_000 }).toBeGreaterThan(before);

    journey.service.control.clearFaults();
    await page.getByRole('button', { name: 'Şimdi dene' }).click();
    await page.waitForSelector('[data-screen="signed-in"]', { timeout: 10_000 });
    const screens = await page.evaluate(() => (window as unknown as { __screens: string[] }).__screens);
    expect(screens).not.toContain('auth');
    expect(await page.evaluate(() => localStorage.getItem('tomiza_refresh_token'))).toBe(issued.refresh_token);
  }, 60_000);
});
