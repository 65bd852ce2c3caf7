import { describe, expect, it } from 'vitest';
import { checkoutRequest, GIFT_RECIPIENT_MISSING } from './checkoutRequest';
import { marketItem } from '../../testing/testItems';

const target = { kind: 'item' as const, item: marketItem({ id: 'i7' }), title: 'Siber Neon Çerçeve', priceKurus: 1500, isGiftDefault: false };
const agreements = { pre_info_accepted: true, distance_sales_accepted: true, digital_waiver_accepted: true };

describe('checkout request', () => {
  it.each([
    ['a purchase for oneself sends neither gift key', { giftOn: false, recipient: ' ayse ', note: 'x' }, {}],
    ['a gift keeps a typed @ and trims', { giftOn: true, recipient: ' @ayse ', note: ' iyi oyunlar ' }, { gift_recipient_username: '@ayse', gift_note: 'iyi oyunlar' }],
    ['a gift with a blank note sends it empty', { giftOn: true, recipient: 'ayse', note: '   ' }, { gift_recipient_username: 'ayse', gift_note: '' }],
  ])('%s', (_name, gift, giftKeys) => {
    expect(checkoutRequest(target, gift)).toEqual({ order_kind: 'item', item_id: 'i7', payment_method: 'wallet', ...giftKeys, ...agreements });
  });

  it('refuses a gift whose recipient is only blanks', () => {
    expect(checkoutRequest(target, { giftOn: true, recipient: '   ', note: '' })).toEqual({ error: GIFT_RECIPIENT_MISSING });
  });
});
