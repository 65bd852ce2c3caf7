import { describe, expect, it } from 'vitest';
import type { ServerSecuritySettings } from '../../api/endpoints';
import { parseInviteInput } from './parseInviteInput';
import { ApiError } from '../../api/apiError';
import { DEFAULT_SECURITY_FORM, rsvpCounts, securityForm, securitySaveFailureText, settingsToSave } from './securitySettings';
import { DEFAULT_ROLE_MASK, hasPermission, roleColorHex, roleColorValue, serverPermissionBits, togglePermission } from './serverPermissions';

describe('parseInviteInput', () => {
  it.each([
    ['  abc123 ', 'abc123'],
    ['https://indir.tomiza.app/?invite=XYZ', 'XYZ'],
    ['https://indir.tomiza.app/?friend=a&invite=Q1', 'Q1'],
    ['tomiza://invite/K9', 'K9'],
    ['davet invite=XYZ', 'davet invite=XYZ'],
    ['https://indir.tomiza.app/?invitex=1', 'https://indir.tomiza.app/?invitex=1'],
  ])('%j joins with %j', (text, code) => {
    expect(parseInviteInput(text)).toBe(code);
  });
});

describe('role permissions and colour', () => {
  const bit = (name: string) => serverPermissionBits.find((b) => b.name === name)?.value ?? 0;

  it('starts with view, send, voice, speak and screen share, and files off', () => {
    const ticked = serverPermissionBits.filter((b) => hasPermission(DEFAULT_ROLE_MASK, b.value)).map((b) => b.name);
    expect(ticked).toEqual(['view_channels', 'send_messages', 'connect_voice', 'speak', 'share_screen_1080p60']);
  });

  it.each([
    ['view_channels', 7170],
    ['attach_files', 7175],
    ['manage_roles', 7171 + 134217728],
  ])('a click on %s gives %i, a second click gives the default back', (name, mask) => {
    expect(togglePermission(DEFAULT_ROLE_MASK, bit(name))).toBe(mask);
    expect(togglePermission(mask, bit(name))).toBe(DEFAULT_ROLE_MASK);
  });

  it.each([
    ['#4f46e5', 0x4f46e5],
    ['#e11d48', 0xe11d48],
    ['#000000', 5195493],
    ['', 5195493],
    ['#zz', 5195493],
  ])('the picker value %j is sent as %i', (hex, value) => {
    expect(roleColorValue(hex)).toBe(value);
  });

  it('draws a stored colour as six hexadecimal digits', () => {
    expect(roleColorHex(0x10b981)).toBe('#10b981');
    expect(roleColorHex(0xff)).toBe('#0000ff');
  });
});

describe('server security settings', () => {
  const stored: ServerSecuritySettings = {
    is_public: 1,
    category: 'egitim',
    tags: 'ders',
    vanity_slug: 'ekip',
    welcome_message: 'Selam',
    rules_text: 'Kurallar',
    automod_profanity: 0,
    automod_spam: 0,
    automod_links: 1,
    automod_caps: 1,
    raid_lockdown: 0,
    verification_gate_minutes: 10,
    boost_level: 3,
  };

  it('reads the six shown fields, and defaults with the link filter on when the server has none', () => {
    expect(securityForm(stored)).toEqual({ isPublic: true, vanitySlug: 'ekip', linkFilter: false, blockLinks: true, capsLimit: true, raidLockdown: false });
    expect(securityForm(undefined)).toEqual(DEFAULT_SECURITY_FORM);
  });

  it('saves the loaded record with only the shown fields changed, hidden fields kept', () => {
    const saved = settingsToSave(stored, { ...securityForm(stored), raidLockdown: true, vanitySlug: '' });
    expect(saved).toEqual({ ...stored, raid_lockdown: 1, vanity_slug: null });
  });

  it('uses the fixed values only when nothing was loaded; a short name of spaces goes unchanged', () => {
    expect(settingsToSave(null, { ...DEFAULT_SECURITY_FORM, vanitySlug: '  ' })).toEqual({
      is_public: 0,
      category: 'gaming',
      tags: 'oyun,topluluk',
      vanity_slug: '  ',
      welcome_message: 'Hoş geldin!',
      rules_text: 'Saygılı ol.',
      automod_profanity: 1,
      automod_spam: 1,
      automod_links: 0,
      automod_caps: 0,
      raid_lockdown: 0,
      verification_gate_minutes: 0,
      boost_level: 1,
    });
  });

  it('counts going and maybe answers, not the refusals; no rsvp object counts zero', () => {
    expect(rsvpCounts({ id: 'e', title: 't', game_name: 'g', starts_at: 's', rsvp: { a: 'going', b: 'maybe', c: 'no', d: 'going' } })).toEqual({ going: 2, maybe: 1 });
    expect(rsvpCounts({ id: 'e', title: 't', game_name: 'g', starts_at: 's' })).toEqual({ going: 0, maybe: 0 });
  });
});

describe('securitySaveFailureText', () => {
  it.each([
    ['the service’s own refusal', new ApiError(403, 'forbidden', 'Bu sunucunun sahibi değilsin.'), 'Bu sunucunun sahibi değilsin.'],
    ['a refusal without a message', new ApiError(403, 'http_error', 'Sunucu hatası (403)'), 'Yetkiniz yok.'],
    ['another failure with a message', new ApiError(400, 'bad_request', 'Kısa ad geçersiz.'), 'Kısa ad geçersiz.'],
    ['a network failure', new TypeError('Failed to fetch'), 'Sunucuya ulaşılamadı; ayarlar kaydedilmedi.'],
  ])('%s reads %j', (_, error, text) => {
    expect(securitySaveFailureText(error)).toBe(text);
  });
});
