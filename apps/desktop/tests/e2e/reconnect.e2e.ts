// Nothing is lost across a dropped gateway connection: the service drops the socket, another user
// writes during the gap, and after the reconnection the open conversation shows every message once,
// in order, and the list's badge counts what the user has not read, in Chromium against the fake
// service.

import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { journeyPerFile } from './harness';
import { eventually, openSignedIn, textsOf } from './shellSupport';

const journey = journeyPerFile();

const CATCH_UP_MS = 2_000;

async function send(from: string, conversationId: string, content: string) {
  const { access_token } = journey.service.control.issueTokens(from);
  const answer = await fetch(`${journey.service.url}/api/v1/conversations/${conversationId}/messages`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${access_token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ content }),
  });
  expect(answer.status).toBe(200);
}

const demoConnections = () =>
  journey.service.control.clients().filter((c: { user_id: string }) => c.user_id === journey.service.control.users().find((u: { username: string }) => u.username === 'demo')?.id);

const messageTexts = (page: Page) => textsOf(page, '[data-part="message-list"] [data-message-id] [data-part="message-text"]');
const badgeOf = (page: Page, conversationId: string) =>
  page.locator(`[data-conversation-id="${conversationId}"] [data-part="unread-badge"]`).textContent({ timeout: 200 }).catch(() => null);

describe('reconnect journey', () => {
  it('shows the messages sent during the gap once, in order, within 2 s of the reconnection, with the badges right', async () => {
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

    const reconnected = await (async () => {
      const deadline = Date.now() + 10_000;
      for (;;) {
        const now = demoConnections();
        if (now.length === 1 && now[0].connected_at !== connection.connected_at) return Date.now();
        if (Date.now() > deadline) throw new Error('no reconnection');
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    })();

    await expect.poll(() => messageTexts(page), { timeout: CATCH_UP_MS, interval: 50 }).toEqual([...before, ...gap]);
    await expect.poll(() => badgeOf(page, other), { timeout: CATCH_UP_MS, interval: 50 }).toBe(String(unreadBefore + 2));
    expect(Date.now() - reconnected).toBeLessThan(CATCH_UP_MS + 500);
    expect(await badgeOf(page, open)).toBeNull();

    // A message after the catch-up still arrives live, once.
    await send('ayse', open, 'Canlı');
    await eventually(() => messageTexts(page)).toEqual([...before, ...gap, 'Canlı']);
  });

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
