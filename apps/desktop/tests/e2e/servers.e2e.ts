import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { dialog, railButton, serviceAs, toastText } from './communitySupport';
import { journeyPerFile, waitForRequest } from './harness';
import { eventually, openSignedIn, shoot, textsOf } from './shellSupport';

const serverName = (page: Page) => textsOf(page, '[data-part="server-name"]');
const conversationTitle = (page: Page) => textsOf(page, '[data-part="conversation-title"]');

interface ServerRef {
  id: string;
  name: string;
}

describe('servers: create or join, discovery, roles, security and events', () => {
  const journey = journeyPerFile();

  async function openServerOf(page: Page, name: string) {
    await page.locator(`[data-part="rail-server"][aria-label$=" – ${name}"]`).click();
    await eventually(() => serverName(page)).toEqual([name]);
  }

  it('creating "Deneme" from the rail with a double Enter makes one server, without a description, and opens its first text channel', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await railButton(page, 'Sunucu Oluştur veya Katıl').click();
    const field = dialog(page, 'create-server').getByPlaceholder('Örn: Oyun Ekibi');
    await field.fill('Deneme');
    await shoot(page, 'servers-create');
    await field.press('Enter');
    await field.press('Enter').catch(() => undefined);
    await eventually(() => serverName(page)).toEqual(['Deneme']);
    await eventually(() => conversationTitle(page)).toEqual(['genel']);
    const created = journey.service.control.requests({ method: 'POST', path: '/api/v1/servers' });
    expect(created.map((r) => r.body)).toEqual([{ name: 'Deneme' }]);
    await eventually(() => toastText(page)).toEqual(['Deneme sunucusu oluşturuldu!']);
    expect(app.pageErrors).toEqual([]);
  });

  it('another user pasting a full share link with "?invite=" joins with its code and lands in the server', async () => {
    const valorant = (await serviceAs(journey, 'demo')<ServerRef[]>('GET', '/api/v1/servers')).find((s) => s.name === 'Valorant TR');
    const { code } = await serviceAs(journey, 'demo')<{ code: string }>('POST', `/api/v1/servers/${valorant?.id}/invites`, { expires_in_hours: 168 });
    const app = journey.keep(await openSignedIn(journey, { user: 'elif' }));
    const { page } = app;
    await railButton(page, 'Sunucu Oluştur veya Katıl').click();
    await dialog(page, 'create-server').getByPlaceholder('Davet kodu...').fill(`  https://indir.tomiza.app/?ref=x&invite=${code}  `);
    await dialog(page, 'create-server').getByRole('button', { name: 'Katıl' }).click();
    await eventually(() => serverName(page)).toEqual(['Valorant TR']);
    await waitForRequest(journey.service.control, (r) => r.path === `/api/v1/invites/${code}/join` && r.status === 200);
    await eventually(() => toastText(page)).toEqual(['Valorant TR sunucusuna katıldınız!']);
    expect(app.pageErrors).toEqual([]);
  });

  it('a discovery search whose first answer is late ends with the list for the final text', async () => {
    const app = journey.keep(await openSignedIn(journey, { user: 'elif' }));
    const { page } = app;
    journey.service.control.addFault({ path: '/api/v1/discovery/servers', delay_ms: 1_500, times: 1 });
    await railButton(page, 'Sunucu Keşfet & Hazır Şablonlar').click();
    const discovery = dialog(page, 'discovery');
    await discovery.getByPlaceholder('Topluluk veya etiket ara (valorant, cs2, yazılım, ders)...').pressSequentially('valo', { delay: 30 });
    await eventually(() => textsOf(page, '[data-section="public-servers"] h3')).toEqual(['Valorant TR']);
    await waitForRequest(journey.service.control, (r) => r.path === '/api/v1/discovery/servers' && r.query === '?q=' && r.status === 200, 5_000);
    await eventually(() => app.answersHandled('/api/v1/discovery/servers?q=')).toBe(1);
    expect(await textsOf(page, '[data-section="public-servers"] h3')).toEqual(['Valorant TR']);
    await shoot(page, 'servers-discovery');
    expect(app.pageErrors).toEqual([]);
  });

  it('a server built from a template with public listing off is sent as not public and opens', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await railButton(page, 'Sunucu Keşfet & Hazır Şablonlar').click();
    const discovery = dialog(page, 'discovery');
    await discovery.getByRole('tab', { name: '⚡ Tek Tıkla Hazır Şablonla Sunucu Kur' }).click();
    await discovery.getByRole('radio', { name: /Sınıf \/ Ders/ }).click();
    await discovery.getByPlaceholder('Yeni sunucunun adı (örn: Gece Kartalları E-Spor)').fill('Ders Grubu');
    await discovery.getByRole('checkbox', { name: 'Sunucu Keşfet vitrininde herkese açık listelensin' }).uncheck();
    await shoot(page, 'servers-templates');
    await discovery.getByRole('button', { name: 'Şablon Kanallarıyla Sunucuyu Kur' }).click();
    await eventually(() => serverName(page)).toEqual(['Ders Grubu']);
    const sent = journey.service.control.requests({ path: '/api/v1/servers/from-template' });
    expect(sent.map((r) => r.body)).toEqual([{ name: 'Ders Grubu', template: 'study', is_public: false }]);
    expect(app.pageErrors).toEqual([]);
  });

  it('a role with one permission unticked and another ticked is sent with that mask, and its chip appears', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openServerOf(page, 'Valorant TR');
    await page.getByRole('button', { name: 'Roller ve İzinler' }).click();
    const roles = dialog(page, 'server-roles');
    await roles.getByPlaceholder('Yeni rol adı (ör. Moderatör)').fill('Koç');
    await roles.getByRole('checkbox', { name: 'Kanalları Gör' }).uncheck();
    await roles.getByRole('checkbox', { name: 'Dosya Ekle' }).check();
    await roles.getByRole('button', { name: 'Rol Oluştur' }).click();
    await eventually(() => textsOf(page, '[data-section="roles"] [data-role]')).toContain('Koç');
    const sent = journey.service.control.requests({ method: 'POST' }).filter((r) => r.path.endsWith('/roles'));
    expect(sent.map((r) => r.body)).toEqual([{ name: 'Koç', color_rgb: 0x4f46e5, permissions_bitmask: 7174 }]);
    await shoot(page, 'servers-roles');
    expect(app.pageErrors).toEqual([]);
  });

  it('saving in the security dialog keeps the settings it does not show', async () => {
    const asDemo = serviceAs(journey, 'demo');
    const valorant = (await asDemo<ServerRef[]>('GET', '/api/v1/servers')).find((s) => s.name === 'Valorant TR');
    const stored = {
      is_public: 1,
      category: 'espor',
      tags: 'valorant,rekabet',
      vanity_slug: 'valorant',
      welcome_message: 'Sunucumuza hoş geldin!',
      rules_text: 'Küfür yok.',
      automod_profanity: 0,
      automod_spam: 0,
      automod_links: 1,
      automod_caps: 0,
      raid_lockdown: 0,
      verification_gate_minutes: 10,
      boost_level: 2,
    };
    await asDemo('PUT', `/api/v1/servers/${valorant?.id}/security-settings`, stored);
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openServerOf(page, 'Valorant TR');
    await page.getByRole('button', { name: 'AutoMod, Baskın Kalkanı & Maç Takvimi' }).click();
    const security = dialog(page, 'server-security');
    await eventually(() => security.getByPlaceholder('Özel davet kısa adı (örn: ekip)').inputValue()).toBe('valorant');
    await security.locator('[data-switch="raidLockdown"] [role="switch"]').click();
    await shoot(page, 'servers-security');
    journey.service.control.clearRequests();
    await security.getByRole('button', { name: 'Ayarları Kaydet' }).click();
    await eventually(() => toastText(page)).toEqual(['Sunucu AutoMod ve güvenlik ayarları kaydedildi!']);
    const saved = journey.service.control.requests({ method: 'PUT' });
    expect(saved.map((r) => r.body)).toEqual([{ ...stored, raid_lockdown: 1 }]);
    expect(app.pageErrors).toEqual([]);
  });

  it('switching servers while the first security load is late shows only the second server’s settings', async () => {
    const asDemo = serviceAs(journey, 'demo');
    const second = await asDemo<ServerRef>('POST', '/api/v1/servers', { name: 'İkinci' });
    const valorant = (await asDemo<ServerRef[]>('GET', '/api/v1/servers')).find((s) => s.name === 'Valorant TR');
    const settings = (slug: string) => ({
      is_public: 0, category: 'gaming', tags: '', vanity_slug: slug, welcome_message: '', rules_text: '',
      automod_profanity: 1, automod_spam: 1, automod_links: 0, automod_caps: 0, raid_lockdown: 0, verification_gate_minutes: 0, boost_level: 1,
    });
    await asDemo('PUT', `/api/v1/servers/${valorant?.id}/security-settings`, settings('valorant'));
    await asDemo('PUT', `/api/v1/servers/${second.id}/security-settings`, settings('ikinci'));
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openServerOf(page, 'Valorant TR');
    journey.service.control.addFault({ path: `/api/v1/servers/${valorant?.id}/security-settings`, method: 'GET', delay_ms: 1_500, times: 1 });
    await page.getByRole('button', { name: 'AutoMod, Baskın Kalkanı & Maç Takvimi' }).click();
    const security = dialog(page, 'server-security');
    await security.waitFor();
    // A switch that does not go through the dialog's backdrop, as a link or a shortcut would make it.
    await page.locator('[data-part="rail-server"][aria-label$=" – İkinci"]').dispatchEvent('click');
    const slug = security.getByPlaceholder('Özel davet kısa adı (örn: ekip)');
    await eventually(() => slug.inputValue()).toBe('ikinci');
    await waitForRequest(journey.service.control, (r) => r.path === `/api/v1/servers/${valorant?.id}/security-settings` && r.status === 200, 5_000);
    const securityAnswers = journey.service.control.requests({ path: `/api/v1/servers/${valorant?.id}/security-settings` }).filter((r) => r.status === 200).length;
    await eventually(() => app.answersHandled(`/api/v1/servers/${valorant?.id}/security-settings`)).toBe(securityAnswers);
    expect(await slug.inputValue()).toBe('ikinci');
    expect(await security.getAttribute('aria-labelledby')).toBeTruthy();
    expect(await security.locator('h2').textContent()).toContain('İkinci');
    expect(app.pageErrors).toEqual([]);
  });

  it('an event gets "✅ 1 Katılıyor" after answering "Katılıyorum"', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openServerOf(page, 'Valorant TR');
    await page.getByRole('button', { name: 'AutoMod, Baskın Kalkanı & Maç Takvimi' }).click();
    const security = dialog(page, 'server-security');
    await security.getByPlaceholder('Etkinlik adı (örn: 5v5 Antrenman Maçı)').fill('5v5 Antrenman Maçı');
    await security.getByRole('button', { name: 'Ekle' }).click();
    const line = security.locator('[data-event="5v5 Antrenman Maçı"] [data-part="rsvp-line"]');
    await eventually(() => line.textContent()).toBe('🕒 Bu Akşam 21:00 • ✅ 0 Katılıyor • 🤔 0 Belki');
    await security.locator('[data-event="5v5 Antrenman Maçı"]').getByRole('button', { name: '✅ Katılıyorum' }).click();
    await eventually(() => line.textContent()).toBe('🕒 Bu Akşam 21:00 • ✅ 1 Katılıyor • 🤔 0 Belki');
    expect(await security.getByPlaceholder('Oyun').inputValue()).toBe('Valorant');
    await shoot(page, 'servers-events');
    expect(app.pageErrors).toEqual([]);
  });
});
