// The registration form's strength meter. It only informs; the service decides what it accepts.

export type StrengthScore = 0 | 1 | 2 | 3 | 4;

const UPPER = /[A-ZÇĞİÖŞÜ]/;
const LOWER = /[a-zçğıöşü]/;
const DIGIT = /[0-9]/;
// Turkish letters and blanks count as "special" here on purpose: they widen the alphabet too.
const OUTSIDE_ASCII_ALNUM = /[^A-Za-z0-9]/;

/** One point each for: 8 characters, both cases, a digit, a character outside ASCII letters and digits. */
export function passwordStrength(password: string): StrengthScore {
  const tests = [
    Array.from(password).length >= 8,
    UPPER.test(password) && LOWER.test(password),
    DIGIT.test(password),
    OUTSIDE_ASCII_ALNUM.test(password),
  ];
  return tests.filter(Boolean).length as StrengthScore;
}

export function strengthLabel(score: StrengthScore): string {
  if (score <= 1) return 'Zayıf';
  if (score === 2) return 'Orta';
  return score === 3 ? 'Güçlü' : 'Çok Güçlü';
}
