// The checkout panel's request: what it sends for a purchase or a gift, and what it refuses to send.

import type { MarketCheckoutRequest } from '../../api/endpoints';
import type { CheckoutTarget } from './marketTypes';

export const GIFT_RECIPIENT_MISSING = 'Hediye gönderilecek arkadaşınızın @kullanıcı adını yazın.';

export interface GiftInputs {
  giftOn: boolean;
  recipient: string;
  note: string;
}

/** The request body, or the error text when a gift has no recipient. The recipient keeps a typed "@". */
export function checkoutRequest(target: CheckoutTarget, gift: GiftInputs): MarketCheckoutRequest | { error: string } {
  const recipient = gift.recipient.trim();
  if (gift.giftOn && recipient === '') return { error: GIFT_RECIPIENT_MISSING };
  return {
    order_kind: target.kind,
    item_id: target.item.id,
    payment_method: 'wallet',
    ...(gift.giftOn ? { gift_recipient_username: recipient, gift_note: gift.note.trim() } : {}),
    pre_info_accepted: true,
    distance_sales_accepted: true,
    digital_waiver_accepted: true,
  };
}
