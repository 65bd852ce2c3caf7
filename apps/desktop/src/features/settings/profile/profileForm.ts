// The profile tab's forms and owned cosmetics, as plain rules the tab applies.

import type { CosmeticsRecord } from '../../../api/records';
import type { ProfileUpdate } from '../../../api/endpoints';

export interface ProfileFormValues {
  displayName: string;
  bio: string;
  phone: string;
}

/**
 * The profile save's body: a blank name or phone is left out so the stored one stays; the bio goes
 * exactly as typed, so an empty bio clears it.
 */
export function profileUpdate(form: ProfileFormValues): ProfileUpdate {
  const update: { display_name?: string; bio: string; phone?: string } = { bio: form.bio };
  const name = form.displayName.trim();
  const phone = form.phone.trim();
  if (name !== '') update.display_name = name;
  if (phone !== '') update.phone = phone;
  return update;
}

export const MIN_PASSWORD_LENGTH = 8;

/** Why a password change cannot be sent, or null when it can; the length comes before the match. */
export function passwordChangeProblem(next: string, repeat: string): string | null {
  if (next.length < MIN_PASSWORD_LENGTH) return 'Yeni şifre en az 8 karakter olmalıdır.';
  if (next !== repeat) return 'Yeni şifreler birbiriyle eşleşmiyor.';
  return null;
}

/** A market item the user owns, with the fields the tab shows. */
export interface OwnedCosmetic {
  id: string;
  title: string;
  icon_emoji: string;
  category: string;
  css_variant: string;
  equipped: boolean;
}

export interface CosmeticsCatalog {
  items?: (OwnedCosmetic & { owned?: boolean })[];
  my_cosmetics?: CosmeticsRecord;
}

export function ownedCosmetics(catalog: CosmeticsCatalog): OwnedCosmetic[] {
  return (catalog.items ?? []).filter((item) => item.owned === true);
}

export function cosmeticCategoryLabel(item: Pick<OwnedCosmetic, 'category' | 'css_variant'>): string {
  switch (item.category) {
    case 'avatar_frame':
      return 'Avatar Çerçevesi';
    case 'badge':
      return `Profil Rozeti (${item.css_variant})`;
    case 'nameplate':
      return 'İsim Plakası';
    default:
      return 'Sohbet Efekti';
  }
}

/** The toast after a click on "Kuşan" or "Çıkar", by the state the item had before the click. */
export function equipToastText(item: Pick<OwnedCosmetic, 'title' | 'icon_emoji' | 'equipped'>): string {
  return item.equipped ? `${item.title} çıkarıldı.` : `${item.icon_emoji} ${item.title} kuşandı!`;
}
