// Nothing is lost across a dropped gateway connection: the service drops the socket (or leaves it
// half-open), other users write, edit, delete, react and pin during the gap, and after the
// reconnection the open conversation shows the service's state: every message once, in order, a
// marked gap where more came than the service gives back, and the list's badge counts what the user
// has not read, in Chromium against the fake service.

import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { journeyPerFile, until } from './harness';
import { eventually, openSignedIn, shoot, textsOf } from './shellSupport';

const journey = journeyPerFile();

// Generous: the journey checks that the catch-up happens, not how fast (a benchmark times it).
const CATCH_UP_MS = 10_000;

async function as(user: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const { access_token } = journey.service.control.issueTokens(user);
  const answer = await fetch(`${journey.service.url}${path}`, {
    method,
    headers: { Authorization: `Bearer ${access_token}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  expect(answer.status).toBeLessThan(300);
  const text = await answer.text();
  return text === '' ? undefined : JSON.parse(text);
}

async function send(from: string, conversationId: string, content: string) {
  await as(from, 'POST', `/api/v1/conversations/${conversationId}/messages`, { content });
}

/** Waits for the demo account's next connection after the given one. */
async function reconnectionAfter(connection: { connected_at: string }, timeoutMs = 10_000): Promise<void> {
  await until('the reconnection', demoConnections, (now) => now.length === 1 && now[0].connected_at !== connection.connected_at, timeoutMs);
}

async function openConversation(page: Page, conversationId: string) {
  await page.locator(`[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`).click();
  await eventually(() => page.locator(`[data-part="conversation"][data-conversation-id="${conversationId}"]`).count()).toBe(1);
}

const messageIdsWithGap = (page: Page) =>
  page.evaluate(() =>
    [...document.querySelectorAll('[data-part="message-list"] > *')].map((row) =>
      row instanceof HTMLElement && row.dataset.part === 'message-gap' ? 'gap' : ((row as HTMLElement).dataset.messageId ?? '?'),
    ),
  );

const demoConnections = () =>
  journey.service.control.clients().filter((c: { user_id: string }) => c.user_id === journey.service.control.users().find((u: { username: string }) => u.username === 'demo')?.id);

const messageTexts = (page: Page) => textsOf(page, '[data-part="message-list"] [data-message-id] [data-part="message-text"]');
const badgeOf = (page: Page, conversationId: string) =>
  page.locator(`[data-conversation-id="${conversationId}"] [data-part="unread-badge"]`).textContent({ timeout: 200 }).catch(() => null);

describe('reconnect journey', () => {
  it('shows the messages sent during the gap once, in order, after the reconnection, with the badges right', async () => {
    const [open, other] = journey.service.control.seed({
      conversations: [
        { kind: 'group_dm', title: 'Kopma Odası', members: ['demo', 'ayse'] },
        { kind: 'group_dm', title: 'Öteki Oda', members: ['demo', 'zeynep'] },
      ],
    }).conversations;
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await eventually(() => demoConnections().length).toBe(1);

    await page.locator(`[data-part="conversation-list"] [data-conversation-id="${open}"]`).click();
    await eventually(() => page.locator(`[data-part="conversation"][data-conversation-id="${open}"]`).count()).toBe(1);
    await eventually(() => page.locator(`[data-conversation-id="${other}"]`).count()).toBe(1);
    const unreadBefore = Number((await badgeOf(page, other)) ?? 0);
    const before = await messageTexts(page);

    const [connection] = demoConnections();
    expect(journey.service.control.drop({ user: 'demo' }).dropped).toBe(1);
    const gap = ['Boşlukta bir', 'Boşlukta iki', 'Boşlukta üç'];
    for (const text of gap) await send('ayse', open, text);
    await send('zeynep', other, 'Sen yokken yazdım');
    await send('zeynep', other, 'Bir daha yazdım');

    await reconnectionAfter(connection);

    await expect.poll(() => messageTexts(page), { timeout: CATCH_UP_MS, interval: 50 }).toEqual([...before, ...gap]);
    await expect.poll(() => badgeOf(page, other), { timeout: CATCH_UP_MS, interval: 50 }).toBe(String(unreadBefore + 2));
    expect(await badgeOf(page, open)).toBeNull();

    // A message after the catch-up still arrives live, once.
    await send('ayse', open, 'Canlı');
    await eventually(() => messageTexts(page)).toEqual([...before, ...gap, 'Canlı']);
  });

  it('shows what others sent before the user\'s own send during the drop, and their edits, deletions, reactions and pins', async () => {
    const [open] = journey.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Değişim Odası', members: ['demo', 'ayse'] }] }).conversations;
    const [edited, deleted, reacted, pinned] = journey.service.control.seed({
      messages: ['düzenlenecek', 'silinecek', 'tepki alacak', 'sabitlenecek'].map((content) => ({ conversation_id: open, sender: 'ayse', content })),
    }).messages;
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await eventually(() => demoConnections().length).toBe(1);
    await openConversation(page, open);
    await eventually(() => messageTexts(page)).toEqual(['düzenlenecek', 'silinecek', 'tepki alacak', 'sabitlenecek']);

    const [connection] = demoConnections();
    journey.service.control.drop({ user: 'demo' });
    await as('ayse', 'PATCH', `/api/v1/messages/${edited}`, { content: 'düzenlendi' });
    await as('ayse', 'DELETE', `/api/v1/messages/${deleted}`);
    await as('ayse', 'POST', `/api/v1/messages/${reacted}/reactions`, { emoji_key: '🔥' });
    await as('ayse', 'POST', `/api/v1/conversations/${open}/pins/${pinned}`);
    for (const text of ['Boşlukta bir', 'Boşlukta iki', 'Boşlukta üç']) await send('ayse', open, text);
    // The user answers while the socket is still down: the send goes by REST and shows at once.
    await page.locator('[data-part="composer-input"]').fill('Benim cevabım');
    await page.locator('[data-part="composer-input"]').press('Enter');
    await eventually(() => messageTexts(page).then((t) => t.at(-1))).toBe('Benim cevabım');
    expect(demoConnections()).toEqual([]);

    await reconnectionAfter(connection);
    const expected = ['düzenlendi', 'tepki alacak', 'sabitlenecek', 'Boşlukta bir', 'Boşlukta iki', 'Boşlukta üç', 'Benim cevabım'];
    await expect.poll(() => messageTexts(page), { timeout: CATCH_UP_MS, interval: 50 }).toEqual(expected);
    await eventually(() => page.locator(`[data-message-id="${reacted}"] [data-part="reactions"]`).textContent()).toContain('🔥');
    await eventually(() => textsOf(page, '[data-part="pin-count"]')).toEqual(['1']);
    expect(await page.locator(`[data-message-id="${edited}"]`).textContent()).toContain('düzenlendi');
    expect(await page.locator('[data-part="message-gap"]').count()).toBe(0);
  });

  it('marks the gap when more came during the drop than the service gives back, instead of joining the two sides', async () => {
    const [open] = journey.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Taşkın Odası', members: ['demo', 'ayse'] }] }).conversations;
    const seen = journey.service.control.seed({
      messages: Array.from({ length: 5 }, (_, i) => ({ conversation_id: open, sender: 'ayse', content: `Önce ${i + 1}` })),
    }).messages;
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await eventually(() => demoConnections().length).toBe(1);
    await openConversation(page, open);
    await eventually(() => messageTexts(page)).toHaveLength(5);

    const [connection] = demoConnections();
    journey.service.control.drop({ user: 'demo' });
    const missed = journey.service.control.seed({
      messages: Array.from({ length: 70 }, (_, i) => ({ conversation_id: open, sender: 'ayse', content: `Kopukken ${i + 1}` })),
    }).messages;
    await reconnectionAfter(connection);

    // The newest 60 follow the marker; the 10 before them are not shown as if they never were.
    await expect.poll(() => messageIdsWithGap(page), { timeout: CATCH_UP_MS, interval: 50 }).toEqual([...seen, 'gap', ...missed.slice(10)]);
    expect(await page.locator('[data-part="message-gap"]').textContent()).toBe('Bağlantı koptuğu sırada gelen bazı eski mesajlar gösterilemiyor.');
    await page.locator('[data-part="message-gap"]').scrollIntoViewIfNeeded();
    await shoot(page, 'reconnect-gap');

    // A live message after the catch-up goes after the newest, the marker stays where the gap is.
    await send('ayse', open, 'Canlı');
    await eventually(() => messageTexts(page).then((t) => t.at(-1))).toBe('Canlı');
    expect((await messageIdsWithGap(page)).indexOf('gap')).toBe(5);
  });

  it('finds a half-open socket by its missing pongs, connects again and catches up', async () => {
    const [open] = journey.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Sessiz Hat', members: ['demo', 'ayse'] }] }).conversations;
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await eventually(() => demoConnections().length).toBe(1);
    await openConversation(page, open);
    const before = await messageTexts(page);

    const [connection] = demoConnections();
    expect(journey.service.control.stall({ user: 'demo' }).stalled).toBe(1);
    const gap = ['Duyulmadı bir', 'Duyulmadı iki', 'Duyulmadı üç'];
    for (const text of gap) await send('ayse', open, text);
    // Two pings go unanswered (10 s apart), the next beat replaces the socket: 20 to 30 s.
    await reconnectionAfter(connection, 40_000);
    await expect.poll(() => messageTexts(page), { timeout: CATCH_UP_MS, interval: 50 }).toEqual([...before, ...gap]);
  }, 90_000);

  it('fetches the open server\'s detail again after the reconnection', async () => {
    const [serverId] = journey.service.control.seed({
      servers: [{ name: 'Kopma Sunucusu', owner: 'demo', channels: [{ name: 'genel', kind: 'text' }] }],
    }).servers;
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await eventually(() => demoConnections().length).toBe(1);
    await page.getByRole('button', { name: 'Kopma Sunucusu' }).first().click();
    await eventually(() => page.locator('[data-part="sidebar"]').textContent()).toContain('Metin Kanalları');
    const detailRequests = () => journey.service.control.requests({ method: 'GET', path: `/api/v1/servers/${serverId}` }).length;
    const asked = detailRequests();
    journey.service.control.drop({ user: 'demo' });
    await eventually(detailRequests).toBe(asked + 1);
  });
});
