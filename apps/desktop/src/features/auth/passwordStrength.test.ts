import { describe, expect, it } from 'vitest';
import { passwordStrength, strengthLabel } from './passwordStrength';

describe('passwordStrength', () => {
  it.each([
    ['', 0, 'Zayıf'],
    ['abcdefgh', 1, 'Zayıf'],
    ['Ab1!xyz', 3, 'Güçlü'], // seven characters: every test but length
    ['abcdeş12', 3, 'Güçlü'], // the Turkish letter counts as the fourth test, not as a case
    ['Abcdefg1', 3, 'Güçlü'],
    ['Abcdef1!', 4, 'Çok Güçlü'],
    ['ÇĞİÖŞÜçğ', 3, 'Güçlü'], // Turkish capitals and small letters make both cases
    ['ABCDEFGı', 3, 'Güçlü'], // dotless ı is a small letter
    ['12345678', 2, 'Orta'],
    ['abcd efg', 2, 'Orta'], // a blank is outside ASCII letters and digits
    ['ABCDEFGH', 1, 'Zayıf'], // one case only
    ['😀😀😀😀😀😀😀', 1, 'Zayıf'], // seven characters, not fourteen code units
  ])('%j scores %d (%s)', (password, score, label) => {
    expect(passwordStrength(password)).toBe(score);
    expect(strengthLabel(passwordStrength(password))).toBe(label);
  });
});
