import { describe, expect, it } from 'vitest';
import { cosmeticCategoryLabel, equipToastText, ownedCosmetics, passwordChangeProblem, profileUpdate } from './profileForm';

describe('profile save body', () => {
  it.each([
    ['a blank name is left out, the bio goes as typed', { displayName: '   ', bio: '  ', phone: '' }, { bio: '  ' }],
    ['the name and phone are trimmed', { displayName: ' Ece ', bio: 'Merhaba', phone: ' +905551112233 ' }, { display_name: 'Ece', bio: 'Merhaba', phone: '+905551112233' }],
    ['an empty bio clears it', { displayName: 'Ece', bio: '', phone: '  ' }, { display_name: 'Ece', bio: '' }],
  ])('%s', (_case, form, body) => {
    expect(profileUpdate(form)).toEqual(body);
  });
});

describe('password change checks', () => {
  it.each([
    ['short and different: the length is reported first', 'kisa', 'baska', 'Yeni şifre en az 8 karakter olmalıdır.'],
    ['long enough but different', 'Uzun.Sifre1', 'Uzun.Sifre2', 'Yeni şifreler birbiriyle eşleşmiyor.'],
    ['long enough and equal', 'Uzun.Sifre1', 'Uzun.Sifre1', null],
  ])('%s', (_case, next, repeat, problem) => {
    expect(passwordChangeProblem(next, repeat)).toBe(problem);
  });
});

describe('owned cosmetics', () => {
  it('keeps only owned items', () => {
    const items = [
      { id: 'a', title: 'A', icon_emoji: '💠', category: 'avatar_frame', css_variant: 'x', equipped: false, owned: true },
      { id: 'b', title: 'B', icon_emoji: '👑', category: 'avatar_frame', css_variant: 'y', equipped: false, owned: false },
    ];
    expect(ownedCosmetics({ items }).map((item) => item.id)).toEqual(['a']);
    expect(ownedCosmetics({})).toEqual([]);
  });

  it.each([
    ['avatar_frame', 'Avatar Çerçevesi'],
    ['badge', 'Profil Rozeti (KURUCU)'],
    ['nameplate', 'İsim Plakası'],
    ['chat_bubble', 'Sohbet Efekti'],
  ])('labels the category %s as %s', (category, label) => {
    expect(cosmeticCategoryLabel({ category, css_variant: 'KURUCU' })).toBe(label);
  });

  it.each([
    [true, 'Altın Taç çıkarıldı.'],
    [false, '👑 Altın Taç kuşandı!'],
  ])('toasts by the state before the click (equipped %s)', (equipped, text) => {
    expect(equipToastText({ title: 'Altın Taç', icon_emoji: '👑', equipped })).toBe(text);
  });
});
