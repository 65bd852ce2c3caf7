// The add-item form takes a price in lira and stores kuruş: the typed number times 100.

export const MIN_ITEM_PRICE = 100;

export const BAD_PRICE = 'Geçerli bir TL fiyatı girin (örn: 39.90).';

/**
 * The leading decimal number of the field, with its first "," read as the decimal point, times
 * 100 and rounded: "39,90" gives 3990, "12abc" 1200, "1,234,5" 123. NaN when no number leads.
 */
export function priceKurusFromLira(text: string): number {
  return Math.round(100 * Number.parseFloat(text.replace(',', '.')));
}

export function isAcceptedPrice(kurus: number): boolean {
  return Number.isFinite(kurus) && kurus >= MIN_ITEM_PRICE;
}
