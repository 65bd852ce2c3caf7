// The vault card's three states: buyable now, sold out for this opening, or waiting to open.

import { formatCountdown } from './crystals';
import type { MarketItem, MythicVault } from './marketTypes';

export type VaultOffer =
  | { state: 'buy'; item: MarketItem; buttonText: string }
  | { state: 'sold-out'; item: MarketItem; text: string }
  | { state: 'closed'; item: MarketItem; text: string };

/** The stock pill; both counts come from the service. */
export function vaultStockPill(vault: MythicVault): string {
  return `🌌 Efsanevi Kasa (3-4 Haftada Bir Açılır • Küresel Stok: ${vault.stock_remaining}/${vault.stock_total})`;
}

/** None without a featured item: then no vault card is drawn. The service checks level, balance and stock. */
export function vaultOffer(vault: MythicVault | null | undefined): VaultOffer | null {
  const item = vault?.featured_item;
  if (!vault || !item) return null;
  if (vault.is_open && vault.stock_remaining > 0) {
    return { state: 'buy', item, buttonText: `🔥 Kasadan Hemen Al (${formatCountdown(vault.closes_in_seconds)} Kaldı)` };
  }
  if (vault.stock_remaining === 0) {
    // The whole stock of this opening is gone: say so with the real total, not a fixed one.
    return { state: 'sold-out', item, text: `❌ Bu Dönemin ${vault.stock_total}/${vault.stock_total} Stoğu Tükendi!` };
  }
  return { state: 'closed', item, text: `🔒 Kasa Açılışına: ${formatCountdown(vault.opens_in_seconds)}` };
}
