// An expired, revoked or forgotten session, and a page loaded again, in Chromium against the fake
// service: an idle client whose access token expired renews it once and reconnects; a session the
// service will not renew (its refresh token spent on another device or presented again after a lost
// answer, or the service restarted without its state) ends at once on the sign-in screen with
// words, and the user's draft and place come back with the next sign-in, also the text of a send the
// ended session refused; a reload keeps the open conversation and its draft.

import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { DEMO_PASSWORD } from '../fake-service/index.mjs';
import { journeyPerFile } from './harness';
import { eventually, openSignedIn, shoot, textsOf } from './shellSupport';

const journey = journeyPerFile();

const SESSION_EXPIRED_TEXT = 'Oturumunun süresi doldu. Devam etmek için yeniden giriş yap.';

const demoConnections = () => {
  const demo = journey.service.control.users().find((u: { username: string }) => u.username === 'demo');
  return journey.service.control.clients().filter((c: { user_id: string }) => c.user_id === demo?.id);
};

const messageTexts = (page: Page) => textsOf(page, '[data-part="message-list"] [data-message-id] [data-part="message-text"]');
const composer = (page: Page) => page.locator('[data-part="composer-input"]');
const refreshes = () => journey.service.control.requests({ method: 'POST', path: '/api/v1/auth/refresh' }).length;
/** The number of the last request the service saw so far. */
const lastSeq = () => journey.service.control.requests().at(-1)?.seq ?? 0;
/** Whether the service answered a request for the conversation list after the given one. */
const listedAfter = (seq: number) =>
  journey.service.control.requests({ method: 'GET', path: '/api/v1/conversations' }).some((r) => r.seq > seq && r.status === 200);
const storedRefreshToken = (page: Page) => page.evaluate(() => localStorage.getItem('tomiza_refresh_token'));

async function send(from: string, conversationId: string, content: string) {
  const { access_token } = journey.service.control.issueTokens(from);
  const answer = await fetch(`${journey.service.url}/api/v1/conversations/${conversationId}/messages`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${access_token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ content }),
  });
  expect(answer.status).toBe(200);
}

async function openConversation(page: Page, conversationId: string) {
  await page.locator(`[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`).click();
  await page.waitForSelector(`[data-part="conversation"][data-conversation-id="${conversationId}"] [data-part="composer-input"]`);
}

function seedConversation(title: string) {
  const [id] = journey.service.control.seed({ conversations: [{ kind: 'group_dm', title, members: ['demo', 'ayse'] }] }).conversations;
  return id;
}

describe('session recovery journey', () => {
  it('renews an access token that expired while idle once, when the socket drops, and catches up', async () => {
    const open = seedConversation('Uykulu Oda');
    const { page } = journey.keep(await openSignedIn(journey));
    await eventually(() => demoConnections().length).toBe(1);
    await openConversation(page, open);

    journey.service.control.expireTokens('demo');
    const renewedBefore = refreshes();
    const dropped = lastSeq();
    journey.service.control.drop({ user: 'demo' });
    await send('ayse', open, 'Sen uyurken');

    await eventually(() => demoConnections().length).toBe(1);
    await eventually(() => messageTexts(page)).toEqual(['Sen uyurken']);
    // Still signed in, and no further renewal while the new token holds: the catch-up ends by asking
    // for the lists, so a renewal of its own would have been asked for before that answer.
    await eventually(() => listedAfter(dropped)).toBe(true);
    expect(refreshes()).toBe(renewedBefore + 1);
    expect(await page.locator('[data-screen="signed-in"]').count()).toBe(1);
  });

  it('ends a session revoked elsewhere on the sign-in screen with words, and brings back the place and the draft after signing in', async () => {
    const open = seedConversation('Taslak Odası');
    const { page } = journey.keep(await openSignedIn(journey));
    await eventually(() => demoConnections().length).toBe(1);
    await openConversation(page, open);
    await composer(page).fill('yarım kalan taslak');

    // Another device of the same session renews first; then this one's access token expires and its
    // socket drops: the client presents the spent refresh token, and the service revokes the session.
    journey.service.control.rotateTokens('demo');
    journey.service.control.expireTokens('demo');
    journey.service.control.drop({ user: 'demo' });

    await page.waitForSelector('[data-screen="auth"]', { timeout: 10_000 });
    await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe(SESSION_EXPIRED_TEXT);
    await shoot(page, 'session-revoked');
    const identifier = page.getByPlaceholder('kuzey_gg veya kuzey@ornek.com');
    expect(await identifier.inputValue()).toBe('demo');
    // No endless retries with the refused tokens: the client forgot them, so none can be presented
    // again, and its socket is closed. Until the next sign-in's socket opens, none was.
    const refusedAfter = refreshes();
    expect(await storedRefreshToken(page)).toBeNull();
    expect(demoConnections()).toEqual([]);

    await page.getByPlaceholder('Şifreni gir').fill(DEMO_PASSWORD);
    await page.getByPlaceholder('Şifreni gir').press('Enter');
    await page.waitForSelector(`[data-part="conversation"][data-conversation-id="${open}"]`, { timeout: 10_000 });
    await eventually(() => composer(page).inputValue()).toBe('yarım kalan taslak');
    await eventually(() => demoConnections().length).toBe(1);
    expect(refreshes()).toBe(refusedAfter);
  });

  it('keeps a message sent as the session ended as the conversation\'s draft for the next sign-in', async () => {
    const open = seedConversation('Son Mesaj Odası');
    const { page } = journey.keep(await openSignedIn(journey));
    await eventually(() => demoConnections().length).toBe(1);
    await openConversation(page, open);
    await composer(page).fill('oturum biterken gönderdim');

    // While the send is on its way, the session is revoked elsewhere and the access token expires:
    // the send is refused, and so is its renewal. (Revoked first, the gateway would end the session
    // before the send, and there would be nothing to send.)
    journey.service.control.addFault({ path: '/api/v1/conversations/:id/messages', method: 'POST', delay_ms: 1_500, times: 1 });
    await composer(page).press('Enter');
    await eventually(() => composer(page).inputValue()).toBe('');
    journey.service.control.rotateTokens('demo');
    journey.service.control.expireTokens('demo');

    await page.waitForSelector('[data-screen="auth"]', { timeout: 10_000 });
    await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe(SESSION_EXPIRED_TEXT);
    await page.getByPlaceholder('Şifreni gir').fill(DEMO_PASSWORD);
    await page.getByPlaceholder('Şifreni gir').press('Enter');
    await page.waitForSelector(`[data-part="conversation"][data-conversation-id="${open}"]`, { timeout: 10_000 });
    // Never sent, and not lost: the text waits in the composer.
    await eventually(() => composer(page).inputValue()).toBe('oturum biterken gönderdim');
    expect(await messageTexts(page)).toEqual([]);
  });

  it('ends the session with words when a lost refresh answer makes the client present the spent token again', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await eventually(() => demoConnections().length).toBe(1);
    // The service rotates the pair, but its answer never arrives: the client still holds the spent one.
    journey.service.control.addFault({ path: '/api/v1/auth/refresh', cut_answer: true, times: 1 });
    journey.service.control.expireTokens('demo');
    journey.service.control.drop({ user: 'demo' });
    await page.waitForSelector('[data-screen="auth"]', { timeout: 15_000 });
    await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe(SESSION_EXPIRED_TEXT);
    expect(refreshes()).toBeGreaterThanOrEqual(2);
  });

  it('ends a session the restarted service no longer knows, with words', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await eventually(() => demoConnections().length).toBe(1);
    // A restart that lost every session: the sockets go and no token is known any more.
    journey.service.control.reset();
    await page.waitForSelector('[data-screen="auth"]', { timeout: 10_000 });
    await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe(SESSION_EXPIRED_TEXT);
  });

  it('keeps the open conversation and its draft when the page is loaded again', async () => {
    const open = seedConversation('Yeniden Yüklenen');
    await send('ayse', open, 'Buradaydık');
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, open);
    await composer(page).fill('kaybolmasın');
    await page.reload({ waitUntil: 'domcontentloaded' });
    await page.waitForSelector(`[data-part="conversation"][data-conversation-id="${open}"]`, { timeout: 10_000 });
    await eventually(() => messageTexts(page)).toEqual(['Buradaydık']);
    await eventually(() => composer(page).inputValue()).toBe('kaybolmasın');
    const kept = await page.evaluate(() => sessionStorage.getItem('tomiza_session_place') ?? '');
    expect(kept).not.toMatch(/token/i);
  });

  it('keeps a send that failed after another conversation was opened as that conversation\'s draft', async () => {
    const first = seedConversation('Yavaş Oda');
    const second = seedConversation('Öteki Oda');
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, first);
    journey.service.control.addFault({ method: 'POST', path: `/api/v1/conversations/${first}/messages`, delay_ms: 1_500, status: 500, times: 1 });
    await composer(page).fill('gitmezse kaybolmasın');
    await composer(page).press('Enter');
    await openConversation(page, second);
    await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe('Sunucu hatası (500). Yazdığın metin o sohbette taslak olarak saklandı.');
    expect(await composer(page).inputValue()).toBe('');
    await openConversation(page, first);
    await eventually(() => composer(page).inputValue()).toBe('gitmezse kaybolmasın');
    expect(await messageTexts(page)).toEqual([]);
  });

  it('says the stored session expired when the service refuses to renew it as the app starts', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await eventually(() => demoConnections().length).toBe(1);
    // Another device spent the refresh token, and the access token expires before the next start.
    journey.service.control.rotateTokens('demo');
    journey.service.control.expireTokens('demo');
    await page.reload({ waitUntil: 'domcontentloaded' });
    await page.waitForSelector('[data-screen="auth"]', { timeout: 10_000 });
    await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe(SESSION_EXPIRED_TEXT);
  });
});
