// Live cosmetics, gifts and wallet changes.

import type { GatewayHandlerTable } from '../../gateway/dispatch';
import { groupedNumber } from '../../lib/format';

export function giftText(fromUsername: string, itemTitle: string, note: string): string {
  const text = `🎁 @${fromUsername} sana "${itemTitle}" hediye etti!`;
  return note ? `${text} Not: "${note}"` : text;
}

export const marketGatewayHandlers: GatewayHandlerTable = {
  'user.cosmetics_updated': (e, ctx) => ctx.state().upsertUserCosmetics(e.cosmetics),

  'market.gift_received': (e, ctx) => {
    ctx.tones.playMessage();
    const text = giftText(e.from_username ?? '', e.item_title ?? '', e.note ?? '');
    ctx.state().setNotice({ id: `gift-${ctx.now()}`, title: 'Yeni Market Hediyesi!', body: text });
    ctx.notify('Tomiza Market — Hediye Geldi!', text, () => ctx.state().setModal('market'));
    // The inventory and the balance shown come from the user record.
    void ctx.api
      .getMe()
      .then((user) => ctx.state().refreshUser(user))
      .catch(() => undefined);
  },

  'wallet.updated': (e, ctx) =>
    ctx.state().showToast('success', `💎 T-Kristal bakiyen güncellendi: ${groupedNumber(e.balance_kurus)} T-Kristal`),
};
