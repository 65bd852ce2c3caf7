// The security dialog shows six of a server's thirteen settings. Saving sends the settings as loaded
// with only those six changed, so the hidden ones the staff set elsewhere are kept; the fixed values
// below are what a server without any stored settings gets.

import { isApiError } from '../../api/apiError';
import type { RsvpStatus, ServerEvent, ServerSecuritySettings } from '../../api/endpoints';

export type { ServerEvent, ServerSecurityOverview } from '../../api/endpoints';

export interface SecurityForm {
  isPublic: boolean;
  vanitySlug: string;
  /** `automod_profanity`: the harmful and fake-gift link filter. */
  linkFilter: boolean;
  /** `automod_links`. */
  blockLinks: boolean;
  /** `automod_caps`. */
  capsLimit: boolean;
  raidLockdown: boolean;
}

export const DEFAULT_SECURITY_FORM: SecurityForm = {
  isPublic: false,
  vanitySlug: '',
  linkFilter: true,
  blockLinks: false,
  capsLimit: false,
  raidLockdown: false,
};

const SETTINGS_WITHOUT_RECORD: ServerSecuritySettings = {
  is_public: 0,
  category: 'gaming',
  tags: 'oyun,topluluk',
  vanity_slug: null,
  welcome_message: 'Hoş geldin!',
  rules_text: 'Saygılı ol.',
  automod_profanity: 1,
  automod_spam: 1,
  automod_links: 0,
  automod_caps: 0,
  raid_lockdown: 0,
  verification_gate_minutes: 0,
  boost_level: 1,
};

const flag = (on: boolean): number => (on ? 1 : 0);

export function securityForm(settings: ServerSecuritySettings | null | undefined): SecurityForm {
  if (!settings) return DEFAULT_SECURITY_FORM;
  return {
    isPublic: settings.is_public === 1,
    vanitySlug: settings.vanity_slug ?? '',
    linkFilter: settings.automod_profanity === 1,
    blockLinks: settings.automod_links === 1,
    capsLimit: settings.automod_caps === 1,
    raidLockdown: settings.raid_lockdown === 1,
  };
}

/** What "Ayarları Kaydet" sends: the loaded record with the shown fields replaced. */
export function settingsToSave(loaded: ServerSecuritySettings | null | undefined, form: SecurityForm): ServerSecuritySettings {
  return {
    ...(loaded ?? SETTINGS_WITHOUT_RECORD),
    is_public: flag(form.isPublic),
    vanity_slug: form.vanitySlug === '' ? null : form.vanitySlug,
    automod_profanity: flag(form.linkFilter),
    automod_links: flag(form.blockLinks),
    automod_caps: flag(form.capsLimit),
    raid_lockdown: flag(form.raidLockdown),
  };
}

export function rsvpCounts(event: ServerEvent): { going: number; maybe: number } {
  const answers = Object.values(event.rsvp ?? {});
  return {
    going: answers.filter((a) => a === 'going').length,
    maybe: answers.filter((a) => a === 'maybe').length,
  };
}

export const RSVP_BUTTONS: { status: RsvpStatus; label: string }[] = [
  { status: 'going', label: '✅ Katılıyorum' },
  { status: 'maybe', label: '🤔 Belki' },
  { status: 'no', label: '❌ Yokum' },
];

/**
 * What a failed save says: the service's own message; "Yetkiniz yok." only for a refusal that came
 * without one; and a failure to reach the service is never passed off as a refusal.
 */
export function securitySaveFailureText(error: unknown): string {
  if (!isApiError(error)) return 'Sunucuya ulaşılamadı; ayarlar kaydedilmedi.';
  if ((error.status === 401 || error.status === 403) && error.code === 'http_error') return 'Yetkiniz yok.';
  return error.message;
}
