// The looking-for-group lobby, the market with its wallet, and quests.

import type { CosmeticsRecord } from '../records';
import { randomUuid } from '../uuid';
import { get, send, sendJson, servicePath, type EndpointClient } from './request';
import type { LfgLobby, LfgPostForm, MarketCheckoutRequest, MessageAnswer } from './types';

export function economyEndpoints({ apiRequest }: EndpointClient) {
  return {
    listLfgPosts: <T = unknown>() => apiRequest<T[]>('/api/v1/lfg', get()),

    /** Answers the lobby conversation, which opens at once. */
    createLfgPost: (post: LfgPostForm) =>
      apiRequest<LfgLobby>(
        '/api/v1/lfg',
        sendJson('POST', {
          game_name: post.game_name,
          mode_label: post.mode_label,
          rank_requirement: post.rank_requirement,
          description: post.description,
          slots_total: post.slots_total,
          mic_required: post.mic_required,
        }),
      ),

    joinLfgPost: async (postId: string) =>
      apiRequest<{ conversation_id: string }>(servicePath`/api/v1/lfg/${postId}/join`, send('POST')),

    closeLfgPost: async (postId: string) =>
      apiRequest<void>(servicePath`/api/v1/lfg/${postId}`, send('DELETE')),

    getMarketCatalog: <T = unknown>() => apiRequest<T>('/api/v1/market/catalog', get()),

    /**
     * A fresh idempotency key per call unless the caller keeps one for its purchase: the same key on
     * a retry after a lost answer lets the service charge once.
     */
    marketCheckout: (order: MarketCheckoutRequest, idempotencyKey: string = randomUuid()) =>
      apiRequest<MessageAnswer>('/api/v1/market/checkout', {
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
      }),

    /** `equip` true puts the item on, false takes it off. */
    equipInventoryItem: async (itemId: string, equip: boolean) =>
      apiRequest<CosmeticsRecord>(
        servicePath`/api/v1/market/inventory/${itemId}/equip`,
        sendJson('POST', { equip }),
      ),

    listMarketOrders: <T = unknown>() => apiRequest<T[]>('/api/v1/market/orders', get()),

    getGamification: <T = unknown>() => apiRequest<T>('/api/v1/gamification/me', get()),

    claimDailyStreak: () =>
      apiRequest<MessageAnswer>('/api/v1/gamification/daily-claim', send('POST')),

    claimProgressiveQuest: async (questId: string) =>
      apiRequest<MessageAnswer>(
        servicePath`/api/v1/gamification/quests/${questId}/claim`,
        send('POST'),
      ),

    claimActivityChest: () =>
      apiRequest<MessageAnswer>('/api/v1/gamification/activity-chest', send('POST')),

    submitAimScore: (score: number) =>
      apiRequest<MessageAnswer>('/api/v1/gamification/aim-score', sendJson('POST', { score })),
  };
}
