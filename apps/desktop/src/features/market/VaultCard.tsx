import { Button } from '../../ui';
import { formatCrystals } from './crystals';
import type { MarketItem, MythicVault } from './marketTypes';
import { vaultOffer, vaultStockPill } from './vaultOffer';

/** The limited vault offer on a dark violet ground; nothing without a featured item. */
export function VaultCard({ vault, onBuy }: { vault: MythicVault | null | undefined; onBuy(item: MarketItem): void }) {
  const offer = vaultOffer(vault);
  if (!vault || !offer) return null;
  const { item } = offer;
  return (
    <section
      data-part="vault"
      class="relative overflow-hidden rounded-2xl border border-fuchsia-500/40 bg-[#2e1065] bg-[linear-gradient(135deg,#2e1065,#1e1b4b_55%,#4a044e)] p-5 text-white shadow-lg shadow-fuchsia-900/30"
    >
      <div class="pointer-events-none absolute -right-10 -top-16 h-48 w-48 rounded-full bg-fuchsia-500/25 blur-3xl" />
      <span class="relative inline-block rounded-full bg-white/10 px-3 py-1 text-[0.6875rem] font-bold tracking-wide ring-1 ring-white/20">
        {vaultStockPill(vault)}
      </span>
      <div class="relative mt-4 flex flex-wrap items-center gap-4">
        <span class="grid h-16 w-16 shrink-0 place-items-center rounded-2xl bg-white/10 text-4xl ring-1 ring-fuchsia-300/40" aria-hidden="true">
          {item.icon_emoji}
        </span>
        <div class="min-w-0 flex-1">
          <h3 class="font-display text-lg font-extrabold">{item.title}</h3>
          <p class="text-xs text-violet-200">
            {`${item.description} (En az `}
            <b class="text-amber-300">{`Seviye ${vault.min_level_required}+`}</b>
            {' gerekir)'}
          </p>
          <p class="mt-1 font-display text-base font-bold text-fuchsia-200">{formatCrystals(item.price_kurus)}</p>
        </div>
        {offer.state === 'buy' ? (
          <Button variant="primary" onClick={() => onBuy(item)}>
            {offer.buttonText}
          </Button>
        ) : (
          <p data-part="vault-state" class="rounded-xl bg-black/30 px-4 py-2.5 text-sm font-semibold text-violet-100 ring-1 ring-white/10">
            {offer.text}
          </p>
        )}
      </div>
    </section>
  );
}
