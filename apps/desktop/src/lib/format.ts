// Number and text formats shared by every screen, so one value reads the same wherever it shows.

const trGrouping = new Intl.NumberFormat('tr-TR', { maximumFractionDigits: 0 });

/** A whole number with Turkish digit grouping: 12500 → "12.500". */
export function groupedNumber(value: number): string {
  return trGrouping.format(value);
}

/** The first character in upper case without locale rules ("i" gives "I", never "İ"). */
export function initialOf(name: string, fallback: string): string {
  const first = Array.from(name.trim())[0];
  return first ? first.toUpperCase() : fallback;
}

/** A label of at most two characters for a rail button: "ab" gives "AB". */
export function shortLabel(name: string): string {
  return Array.from(name).slice(0, 2).join('').toUpperCase();
}

/** A wait in words: whole seconds under a minute, whole minutes from then on ("45 saniye", "3 dakika"). */
export function waitWords(ms: number): string {
  const seconds = Math.max(1, Math.ceil(ms / 1000));
  return seconds < 60 ? `${seconds} saniye` : `${Math.ceil(seconds / 60)} dakika`;
}
