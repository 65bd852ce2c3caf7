// Typed text is compared the way Turkish readers expect: the dotted and dotless i in either case are one
// letter, so "SCRİM", "scrım" and "Scrim" all find "scrim". The default lower-casing turns "İ" into "i"
// plus a combining dot and leaves "ı" apart, which is why every filter goes through this one fold.

const DOTTED_AND_DOTLESS = /[Iıİ]/g;
const COMBINING_DOT_ABOVE_AFTER_I = /i\u0307/g;

/** The text as filters compare it: Turkish i-letters made one, then lower-cased. */
export function foldText(text: string): string {
  return text
    .normalize('NFC')
    .replace(DOTTED_AND_DOTLESS, 'i')
    .toLowerCase()
    .replace(COMBINING_DOT_ABOVE_AFTER_I, 'i');
}

/** Builds a test for the typed query (trimmed and folded once); a blank query matches everything. */
export function foldedMatcher(query: string): (text: string | null | undefined) => boolean {
  const needle = foldText(query.trim());
  if (needle === '') return () => true;
  return (text) => text != null && foldText(text).includes(needle);
}
