import { describe, expect, it } from 'vitest';
import { visibleName } from './decode';

describe('visibleName', () => {
  it.each([
    ['a right-to-left override that turns the name around', '\u202Enimda', 'nimda'],
    ['an isolate and a mark around a name', '\u2067Ada\u2069\u200F', 'Ada'],
    ['zero-width spaces, joiners and a byte-order mark inside a Latin name', 'Ad\u200Bm\u200Ci\u200Dn\uFEFF', 'Admin'],
    ['a Hangul filler standing for a blank name', '\u3164', ''],
    ['a soft hyphen', 'Ze\u00ADynep', 'Zeynep'],
    ['hidden tag text after a name', 'Mert\u{E0041}\u{E0042}', 'Mert'],
  ])('takes out %s', (_name, given, shown) => {
    expect(visibleName(given)).toBe(shown);
  });

  it.each([
    ['Turkish letters', 'Şükrü Çağlayan'],
    ['an emoji family joined by joiners', 'Aile \u{1F468}\u200D\u{1F469}\u200D\u{1F467}'],
    ['a rainbow flag', 'Gökkuşağı \u{1F3F3}\uFE0F\u200D\u{1F308}'],
    ["a region's flag spelt with tags", '\u{1F3F4}\u{E0067}\u{E0062}\u{E0065}\u{E006E}\u{E0067}\u{E007F} Taraftar'],
    ['a Persian name with its non-joiner', 'می\u200Cخواهم'],
    ['a Hindi name with a joiner', 'क्\u200Dष'],
    ['an Arabic name without controls', 'محمد'],
  ])('keeps %s', (_name, given) => {
    expect(visibleName(given)).toBe(given);
  });
});
