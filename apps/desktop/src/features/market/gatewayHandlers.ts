// Live cosmetics, gifts and wallet changes.

import { playMessageTone, type DispatchContext, type GatewayHandlerTable } from '../../gateway/dispatch';
import { coalesced } from '../../lib/singleFlight';
import { groupedNumber } from '../../lib/format';

export function giftText(fromUsername: string, itemTitle: string, note: string): string {
  const text = `🎁 @${fromUsername} sana "${itemTitle}" hediye etti!`;
  return note ? `${text} Not: "${note}"` : text;
}

// A burst of gifts asks for the user record once more after the running request, not once per gift;
// one refresher per context keeps two accounts apart.
const recordRefreshers = new WeakMap<DispatchContext, () => Promise<void>>();
function refreshOwnRecord(ctx: DispatchContext): Promise<void> {
  let refresh = recordRefreshers.get(ctx);
  if (!refresh) {
    refresh = coalesced(async () => ctx.state().refreshUser(await ctx.api.getMe()));
    recordRefreshers.set(ctx, refresh);
  }
  return refresh();
}

export const marketGatewayHandlers: GatewayHandlerTable = {
  'user.cosmetics_updated': (e, ctx) => ctx.state().upsertUserCosmetics(e.cosmetics),

  'market.gift_received': (e, ctx) => {
    playMessageTone(ctx);
    const text = giftText(e.from_username ?? '', e.item_title ?? '', e.note ?? '');
    ctx.state().setNotice({ id: `gift-${ctx.now()}`, title: 'Yeni Market Hediyesi!', body: text });
    ctx.notify('Tomiza Market — Hediye Geldi!', text, () => ctx.state().setModal('market'));
    // The inventory and the balance shown come from the user record.
    void refreshOwnRecord(ctx);
  },

  'wallet.updated': (e, ctx) =>
    ctx.state().showToast('success', `💎 T-Kristal bakiyen güncellendi: ${groupedNumber(e.balance_kurus)} T-Kristal`),
};
