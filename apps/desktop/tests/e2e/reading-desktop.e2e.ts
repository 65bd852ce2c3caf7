// What a screen reader hears in the real desktop executable, whose engine is an older Chromium with
// its own accessibility names: read from the engine's accessibility tree over the DevTools Protocol.

import { describe, expect, it } from 'vitest';
import { desktopBinary, focusWindow, restoreSession, switchSession, screenShown, type DevToolsPage } from './harness/desktop';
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

  it('reads no required field of a dialog as invalid before a submit failed, and the field a submit refused as invalid until it is filled', async () => {
    const app = await desktop.start();
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    const send = protocol(page);
    /** Clicks the button of that name (its label, or its text when it has none). */
    const press = (label: string) =>
      page.evaluate(`(() => {
        const button = [...document.querySelectorAll('button')].find((b) => (b.getAttribute('aria-label') ?? b.textContent.trim()) === ${JSON.stringify(label)});
        if (!button) throw new Error('no button ' + ${JSON.stringify(label)});
        button.click();
      })()`);
    const REQUIRED = ':is(input, textarea, select)[required]';
    /** The invalid state the engine gives each required field in the place, by the field's name. */
    const requiredStates = async (place: string) => {
      await page.waitFor(`document.querySelector('${place} ${REQUIRED}')`, SCREEN_TIMEOUT_MS);
      const count = await page.evaluate<number>(`(() => {
        document.querySelectorAll('[data-required-at]').forEach((field) => field.removeAttribute('data-required-at'));
        const fields = document.querySelectorAll('${place} ${REQUIRED}');
        fields.forEach((field, at) => field.setAttribute('data-required-at', String(at)));
        return fields.length;
      })()`);
      const states: Record<string, unknown> = {};
      for (let at = 0; at < count; at += 1) {
        const node = await readNode(send, `[data-required-at="${at}"]`);
        states[node?.name ?? `#${at}`] = node?.props.invalid ?? 'false';
      }
      return states;
    };
    const closeDialog = async () => {
      await page.evaluate(`document.querySelector('[data-modal] button[aria-label="Kapat"]').click()`);
      await page.waitFor(`!document.querySelector('[data-modal]')`, SCREEN_TIMEOUT_MS);
    };
    const openServer = async () => {
      await page.click('[data-part="rail"] [data-part="rail-server"][aria-label*="Valorant TR"]');
      await page.waitFor(`document.querySelector('[data-part="server-name"]')?.textContent.includes('Valorant TR')`, SCREEN_TIMEOUT_MS);
    };

    const places: [place: string, open: () => Promise<unknown>, fields: string[]][] = [
      ['[data-modal="create-server"]', () => press('Sunucu Oluştur veya Katıl'), ['Sunucu adı', 'Davet kodu']],
      ['[data-modal="discovery"]', async () => {
        await press('Sunucu Keşfet & Hazır Şablonlar');
        await page.waitFor(`document.querySelector('[data-modal="discovery"] [role="tab"]')`, SCREEN_TIMEOUT_MS);
        await press('⚡ Tek Tıkla Hazır Şablonla Sunucu Kur');
      }, ['Yeni sunucunun adı']],
      ['[data-modal="gamer-hub"]', async () => {
        await press('Oyuncu Lobisi — Takım & Ekip Bul (LFG)');
        await page.waitFor(`document.querySelector('[data-modal="gamer-hub"] [aria-expanded]')`, SCREEN_TIMEOUT_MS);
        await page.evaluate(`document.querySelector('[data-modal="gamer-hub"] [aria-expanded]').click()`);
      }, ['Kısa açıklama']],
      ['[data-modal="create-group"]', () => press('Yeni Grup Sohbeti'), ['Grup adı']],
      ['[data-modal="support"]', async () => {
        await press('Ayarlar, Temalar, 2FA ve Destek');
        await page.waitFor(`document.querySelector('[data-modal="settings"]')`, SCREEN_TIMEOUT_MS);
        await press('Destek & Hata Bildir');
      }, ['Konu başlığı', 'Sorununuz veya başvurunuz']],
      ['[data-modal="server-security"]', async () => {
        await openServer();
        await press('AutoMod, Baskın Kalkanı & Maç Takvimi');
      }, ['Etkinlik adı']],
      ['[data-modal="server-roles"]', async () => {
        await openServer();
        await press('Roller ve İzinler');
      }, ['Yeni rol adı']],
    ];
    for (const [place, open, fields] of places) {
      await open();
      expect(await requiredStates(place), place).toEqual(Object.fromEntries(fields.map((name) => [name, 'false'])));
      await closeDialog();
    }

    // The poll form sits above the composer of the server's open channel.
    await page.waitFor(`document.querySelector('[data-part="composer-input"]')`, SCREEN_TIMEOUT_MS);
    await press('Canlı Anket Oluştur');
    expect(await requiredStates('[data-part="poll-form"]')).toEqual({ 'Anket sorusu': 'false' });

    // A submit the page's own checks refuse marks the field that failed them, until it is filled.
    await press('Sunucu Oluştur veya Katıl');
    await page.waitFor(`document.querySelector('[data-modal="create-server"] input')`, SCREEN_TIMEOUT_MS);
    await page.click('[data-form="create"] button[type="submit"]');
    const name = '[data-form="create"] input[required]';
    const states = () => requiredStates('[data-modal="create-server"]');
    expect(await until('the refused name read as invalid', states, (read) => read['Sunucu adı'] === 'true')).toEqual({ 'Sunucu adı': 'true', 'Davet kodu': 'false' });
    await page.click(name);
    await page.type('Gece Ekibi');
    expect(await until('the filled name read as valid', states, (read) => read['Sunucu adı'] === 'false')).toEqual({ 'Sunucu adı': 'false', 'Davet kodu': 'false' });
    await closeDialog();

    // The staff's broadcast form, signed in again as an administrator.
    await switchSession(page, desktop.service.control.issueTokens('ayse'), SCREEN_TIMEOUT_MS);
    await press('Uygulama İçi Yönetim & Moderasyon Merkezi');
    await page.waitFor(`document.querySelector('[data-modal="moderation"] [role="tab"]')`, SCREEN_TIMEOUT_MS);
    await press('Genel Bakış & Duyuru');
    expect(await requiredStates('[data-modal="moderation"]')).toEqual({ 'Duyuru başlığı': 'false', 'Duyuru mesajı': 'false' });
  });

  it('announces why a submit was refused in the interface\'s language on a system in English', async () => {
    // The engine's own words follow the locale it starts with; the user's system may be in English.
    const app = await desktop.start({ env: { LANG: 'en_US.UTF-8', LC_ALL: 'en_US.UTF-8', LANGUAGE: 'en_US' } });
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    await page.evaluate(`[...document.querySelectorAll('button')].find((b) => b.getAttribute('aria-label') === 'Sunucu Oluştur veya Katıl').click()`);
    await page.waitFor(`document.querySelector('[data-modal="create-server"] [data-form="create"] input[required]')`, SCREEN_TIMEOUT_MS);
    await page.click('[data-form="create"] button[type="submit"]');
    /** The alerts the engine raises in the page, by their words. */
    const alerts = async () => {
      const { nodes } = await page.send<{ nodes: { ignored: boolean; role?: { value?: unknown }; name?: { value?: unknown } }[] }>('Accessibility.getFullAXTree');
      return nodes.filter((node) => !node.ignored && node.role?.value === 'alert').map((node) => String(node.name?.value ?? ''));
    };
    const said = await until('the refusal announced', alerts, (read) => read.some(Boolean));
    expect(said.filter(Boolean)).toEqual(['Lütfen bu alanı doldurun.']);
    expect(await page.evaluate<string>(`document.querySelector('[data-form="create"] input[required]').validationMessage`)).toBe('Lütfen bu alanı doldurun.');
  });

  it('reads a person\'s name once on a control that shows their picture beside it', async () => {
    const app = await desktop.start();
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    const send = protocol(page);
    await page.click('[data-part="friends-button"]');
    await page.waitFor(`document.querySelector('button[data-person="can"]')`, SCREEN_TIMEOUT_MS);
    const names = {
      ownBar: (await readNode(send, '[data-part="own-bar"] > button'))?.name,
      friend: (await readNode(send, 'button[data-person="can"]'))?.name,
    };
    expect(names).toEqual({ ownBar: 'Demo Oyuncu @demo • Durum seç', friend: 'Can Öztürk @can sana arkadaşlık isteği gönderdi' });
  });
});
