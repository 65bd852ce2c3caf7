import { Button, TextInput, Toggle, usePanelFocus } from '../../ui';
import { formatCrystals } from './crystals';
import type { CheckoutTarget } from './marketTypes';
import type { GiftForm } from './useMarket';

export interface CheckoutPanelProps {
  target: CheckoutTarget;
  balance: number;
  gift: GiftForm;
  busy: boolean;
  onGift(gift: GiftForm): void;
  onCancel(): void;
  onSubmit(): Promise<void>;
}

/** The spending confirmation under the tab body; the service refuses what the balance cannot pay. */
export function CheckoutPanel({ target, balance, gift, busy, onGift, onCancel, onSubmit }: CheckoutPanelProps) {
  const price = formatCrystals(target.priceKurus);
  // It opens below the whole grid: the focus goes into it (the gift's name field, else "Vazgeç", never
  // the spending button), and Escape or "Vazgeç" hands it back to the item's button.
  const panel = usePanelFocus<HTMLFormElement>(onCancel);
  return (
    <form
      ref={panel.ref}
      onKeyDown={panel.onKeyDown}
      data-part="checkout"
      class="flex shrink-0 flex-col gap-3 border-t border-line bg-surface-2 px-5 py-4"
      onSubmit={(event) => {
        event.preventDefault();
        void onSubmit();
      }}
    >
      <div class="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h3 class="text-sm font-bold text-ink">{`T-Kristal Harcama Onayı — ${target.title}`}</h3>
          <p class="text-xs text-ink-muted">
            {'Gereken: '}
            <b class="text-ink">{price}</b>
            {' • Mevcut Bakiyen: '}
            <b class="text-live">{formatCrystals(balance)}</b>
          </p>
        </div>
        <Button size="sm" variant="ghost" onClick={onCancel}>
          Vazgeç
        </Button>
      </div>
      <label class="flex items-center gap-3 text-sm font-semibold text-ink">
        <Toggle checked={gift.giftOn} label="Arkadaşıma Hediye Olarak Gönder" onChange={(giftOn) => onGift({ ...gift, giftOn })} />
        Arkadaşıma Hediye Olarak Gönder
      </label>
      {gift.giftOn ? (
        <div class="grid gap-2 md:grid-cols-2">
          <TextInput required aria-label="Hediye edilecek kullanıcı adı" placeholder="@kullanici_adi" value={gift.recipient} onValue={(recipient) => onGift({ ...gift, recipient })} />
          <TextInput aria-label="Hediye notun" placeholder="Hediye notun (isteğe bağlı)..." value={gift.note} onValue={(note) => onGift({ ...gift, note })} />
        </div>
      ) : null}
      <Button type="submit" variant="primary" block disabled={busy}>
        {busy ? 'İşleniyor...' : `${price} Harca ve Hemen Aç`}
      </Button>
    </form>
  );
}
