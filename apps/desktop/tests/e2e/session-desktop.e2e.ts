// Expired and revoked sessions in the real desktop executable (its engine is Chromium 102): an idle
// client whose access token expired renews it once when its socket drops, reconnects and catches up;
// a session revoked elsewhere ends at once on the sign-in screen with words.

import { describe, expect, it } from 'vitest';
import { DEMO_PASSWORD } from '../fake-service/index.mjs';
import { desktopBinary, screenShown, signInByTyping } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';
import { until } from './harness/until';

const bin = desktopBinary();
const TIMEOUT_MS = 20_000;
const SESSION_EXPIRED_TEXT = 'Oturumunun süresi doldu. Devam etmek için yeniden giriş yap.';

const desktop = desktopJourneyPerFile();

const demoConnections = () => {
  const demo = desktop.service.control.users().find((u: { username: string }) => u.username === 'demo');
  return desktop.service.control.clients().filter((c: { user_id: string }) => c.user_id === demo?.id);
};
const refreshes = () => desktop.service.control.requests({ method: 'POST', path: '/api/v1/auth/refresh' }).length;

describe.skipIf(!bin)('expired and revoked sessions in the desktop app', () => {
  it('renews an expired token once and catches up, then ends a revoked session with words', async () => {
    const [open] = desktop.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Masaüstü Oturum', members: ['demo', 'ayse'] }] }).conversations;
    const app = await desktop.start();
    const page = app.devtools;
    await signInByTyping(page, desktop.service.url, 'demo', DEMO_PASSWORD, TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="conversation-list"] [data-conversation-id="${open}"]')`, TIMEOUT_MS);
    await page.click(`[data-part="conversation-list"] [data-conversation-id="${open}"]`);
    await page.waitFor(`document.querySelector('[data-part="conversation"][data-conversation-id="${open}"] [data-part="composer-input"]')`, TIMEOUT_MS);
    await until('the connection', () => demoConnections().length, (count) => count === 1, TIMEOUT_MS);

    const [connection] = demoConnections();
    desktop.service.control.expireTokens('demo');
    const renewedBefore = refreshes();
    desktop.service.control.drop({ user: 'demo' });
    const { access_token } = desktop.service.control.issueTokens('ayse');
    const sent = await fetch(`${desktop.service.url}/api/v1/conversations/${open}/messages`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${access_token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ content: 'Masaüstünde uyurken' }),
    });
    expect(sent.status).toBe(200);
    await until('the reconnection', demoConnections, (now) => now.some((c: { connected_at: string }) => c.connected_at !== connection.connected_at), TIMEOUT_MS);
    await page.waitFor(
      `[...document.querySelectorAll('[data-part="message-list"] [data-part="message-text"]')].some((e) => e.textContent.trim() === 'Masaüstünde uyurken')`,
      TIMEOUT_MS,
    );
    expect(refreshes()).toBe(renewedBefore + 1);

    desktop.service.control.rotateTokens('demo');
    desktop.service.control.expireTokens('demo');
    desktop.service.control.drop({ user: 'demo' });
    await page.waitFor(screenShown('auth'), TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="toast"]')?.textContent === ${JSON.stringify(SESSION_EXPIRED_TEXT)}`, TIMEOUT_MS);
  });
});
