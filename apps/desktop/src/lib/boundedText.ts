// How much of a text from the service a place shows or reads out. The service caps what it stores,
// but a service that does not keep its caps (or a name of thousands of characters) must not make a
// row hold the page or a notice read out for minutes.

/** How much of a text a notice, a notification or a spoken description says. */
export const ANNOUNCED_TEXT_MAX = 300;

/** The text up to the bound (never splitting a character outside the basic plane) and whether it was cut. */
export function boundedText(text: string, max: number): { text: string; cut: boolean } {
  if (text.length <= max) return { text, cut: false };
  const last = text.charCodeAt(max - 1);
  const end = last >= 0xd800 && last <= 0xdbff ? max - 1 : max;
  return { text: text.slice(0, end), cut: true };
}

/** What a notice or a notification says of a text: the bound's worth, then an ellipsis where it was cut. */
export function announcedText(text: string): string {
  const bounded = boundedText(text, ANNOUNCED_TEXT_MAX);
  return bounded.cut ? `${bounded.text}…` : bounded.text;
}
