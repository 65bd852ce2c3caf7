// What a screen reader hears in the real desktop executable, whose engine is an older Chromium with
// its own accessibility names: read from the engine's accessibility tree over the DevTools Protocol.

import { describe, expect, it } from 'vitest';
import { desktopBinary, focusWindow, restoreSession, screenShown, type DevToolsPage } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';
import { until } from './harness';
import { readNode, type ProtocolSend } from './readingSupport';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;

const desktop = desktopJourneyPerFile();

const protocol = (page: DevToolsPage): ProtocolSend => (method, params) => page.send(method, params);

describe.skipIf(!bin)('what a screen reader reads in the desktop app', () => {
  it('reads a message row as its content and its bar as a named toolbar', async () => {
    const [conversationId] = desktop.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'ayse'] }] }).conversations;
    const { messages } = desktop.service.control.seed({
      messages: [
        { conversation_id: conversationId, sender: 'ayse', content: 'Ben **varım**', reactions: { '👍': ['ayse'] } },
        { conversation_id: conversationId, sender: 'demo', content: 'Süper', read_by: ['ayse'] },
      ],
    });
    const app = await desktop.start();
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    const entry = `[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`;
    await page.waitFor(`document.querySelector('${entry}')`, SCREEN_TIMEOUT_MS);
    await page.click(entry);
    await page.waitFor(`document.querySelectorAll('[data-part="message-list"] > [data-message-id]').length === 2`, SCREEN_TIMEOUT_MS);

    const theirs = `[data-message-id="${messages[0]}"]`;
    // Focus events reach the page only while its window holds the focus.
    await focusWindow(app.display, 'Tomiza');
    await page.click('[data-part="composer-input"]');
    await page.evaluate(`document.querySelector('[data-message-id="${messages[1]}"]').focus()`);
    await page.press('ArrowUp');
    await page.waitFor(`document.querySelector('${theirs} [data-part="message-actions"]')`, SCREEN_TIMEOUT_MS);
    const send = protocol(page);
    expect((await readNode(send, theirs))?.name).toMatch(/^Ayşe Kaya, Ben varım, \d\d:\d\d, tepkiler: 👍 1 kişi$/);
    expect(await readNode(send, `${theirs} [data-part="message-actions"]`)).toMatchObject({ role: 'toolbar', name: 'Mesaj işlemleri' });
    expect((await readNode(send, `[data-message-id="${messages[1]}"]`))?.name).toMatch(/^Demo Oyuncu, Süper, \d\d:\d\d, okundu$/);
  });

  it('announces a ringing call by who and how, on the part that takes the focus', async () => {
    const [conversationId] = desktop.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'ayse'] }] }).conversations;
    const app = await desktop.start();
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    await focusWindow(app.display, 'Tomiza');
    const ayse = desktop.service.control.users().find((u: { username: string }) => u.username === 'ayse');
    const demoId = desktop.service.control.users().find((u: { username: string }) => u.username === 'demo')?.id;
    // A ring pushed before the app's gateway is connected would reach nobody.
    await until('the app connected to the gateway', () => desktop.service.control.clients().filter((c: { user_id: string }) => c.user_id === demoId).length, (n) => n > 0);
    desktop.service.control.push('demo', { type: 'call.signal', action: 'ring', conversation_id: conversationId, caller_id: ayse!.id, caller_name: 'Ayşe Kaya', video: false });
    await page.waitFor(`document.activeElement?.getAttribute('data-part') === 'incoming-call'`, SCREEN_TIMEOUT_MS);
    const send = protocol(page);
    expect(await readNode(send, '[data-modal="incoming-call"]')).toMatchObject({ role: 'alertdialog', name: 'Gelen sesli çağrı: Ayşe Kaya' });
    const ringing = await readNode(send, '[data-part="incoming-call"]');
    expect(ringing).toMatchObject({ role: 'group', name: 'Gelen sesli çağrı: Ayşe Kaya' });
    expect(ringing?.props.focused).toBe(true);
  });

  it('reads no sign-in or registration field as invalid before anything was typed, and the password by its label', async () => {
    const app = await desktop.start();
    const page = app.devtools;
    await page.waitFor(screenShown('auth'), SCREEN_TIMEOUT_MS);
    const send = protocol(page);
    /** The invalid state the engine gives each text field of the shown form (it leaves out a false one). */
    const invalidStates = async () => {
      const count = await page.evaluate<number>(`(() => {
        const fields = document.querySelectorAll('[data-screen="auth"] form input:not([type="checkbox"])');
        fields.forEach((field, at) => field.setAttribute('data-field-at', String(at)));
        return fields.length;
      })()`);
      const states: unknown[] = [];
      for (let at = 0; at < count; at += 1) states.push((await readNode(send, `[data-field-at="${at}"]`))?.props.invalid ?? 'false');
      return states;
    };
    expect(await invalidStates()).toEqual(['false', 'false']);
    // The password is named by its label alone, not with the eye button beside it.
    expect((await readNode(send, '[data-field-at="1"]'))?.name).toBe('Şifre');
    await page.evaluate(`[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Ücretsiz Kayıt Ol').click()`);
    await page.waitFor(`document.querySelector('[data-screen="auth"] input[autocomplete="name"]')`, SCREEN_TIMEOUT_MS);
    const registration = await invalidStates();
    expect(registration.length).toBeGreaterThanOrEqual(5);
    expect(registration.every((state) => state === 'false')).toBe(true);
  });
});
