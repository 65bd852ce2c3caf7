// The looking-for-group lobby, the market with its wallet, and quests.

import { cosmeticsRecord } from '../records';
import { gamificationRecord, lfgJoinAnswer, lfgLobby, lfgPost, marketCatalog, marketOrder, messageAnswer } from './answers';
import { randomUuid } from '../uuid';
import { decoded, decodedList, get, send, sendJson, servicePath, type EndpointClient } from './request';
import type { LfgPostForm, MarketCheckoutRequest } from './types';

export function economyEndpoints({ apiRequest }: EndpointClient) {
  return {
    listLfgPosts: () => apiRequest('/api/v1/lfg', get()).then(decodedList('team ad', lfgPost)),

    /** Answers the lobby conversation, which opens at once. */
    createLfgPost: (post: LfgPostForm) =>
      apiRequest(
        '/api/v1/lfg',
        sendJson('POST', {
          game_name: post.game_name,
          mode_label: post.mode_label,
          rank_requirement: post.rank_requirement,
          description: post.description,
          slots_total: post.slots_total,
          mic_required: post.mic_required,
        }),
      ).then(decoded('team lobby', lfgLobby)),

    joinLfgPost: async (postId: string) =>
      apiRequest(servicePath`/api/v1/lfg/${postId}/join`, send('POST')).then(decoded('team join answer', lfgJoinAnswer)),

    closeLfgPost: async (postId: string) =>
      apiRequest<void>(servicePath`/api/v1/lfg/${postId}`, send('DELETE')),

    getMarketCatalog: () => apiRequest('/api/v1/market/catalog', get()).then(decoded('market catalog', marketCatalog)),

    /**
     * A fresh idempotency key per call unless the caller keeps one for its purchase: the same key on
     * a retry after a lost answer lets the service charge once.
     */
    marketCheckout: (order: MarketCheckoutRequest, idempotencyKey: string = randomUuid()) =>
      apiRequest('/api/v1/market/checkout', {
        ...sendJson('POST', {
          order_kind: order.order_kind,
          item_id: order.item_id,
          payment_method: order.payment_method,
          gift_recipient_username: order.gift_recipient_username,
          gift_note: order.gift_note,
          pre_info_accepted: order.pre_info_accepted,
          distance_sales_accepted: order.distance_sales_accepted,
          digital_waiver_accepted: order.digital_waiver_accepted,
        }),
        headers: { 'Idempotency-Key': idempotencyKey },
      }).then(decoded('message answer', messageAnswer)),

    /** `equip` true puts the item on, false takes it off. */
    equipInventoryItem: async (itemId: string, equip: boolean) =>
      apiRequest(
        servicePath`/api/v1/market/inventory/${itemId}/equip`,
        sendJson('POST', { equip }),
      ).then(decoded('cosmetics', cosmeticsRecord)),

    listMarketOrders: () => apiRequest('/api/v1/market/orders', get()).then(decodedList('market order', marketOrder)),

    getGamification: () => apiRequest('/api/v1/gamification/me', get()).then(decoded('quest progress', gamificationRecord)),

    claimDailyStreak: () =>
      apiRequest('/api/v1/gamification/daily-claim', send('POST')).then(decoded('message answer', messageAnswer)),

    claimProgressiveQuest: async (questId: string) =>
      apiRequest(
        servicePath`/api/v1/gamification/quests/${questId}/claim`,
        send('POST'),
      ).then(decoded('message answer', messageAnswer)),

    claimActivityChest: () =>
      apiRequest('/api/v1/gamification/activity-chest', send('POST')).then(decoded('message answer', messageAnswer)),

    submitAimScore: (score: number) =>
      apiRequest('/api/v1/gamification/aim-score', sendJson('POST', { score })).then(decoded('message answer', messageAnswer)),
  };
}
