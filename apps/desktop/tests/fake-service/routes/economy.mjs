// @ts-check
import { ServiceError, badRequest, forbidden, notFound } from '../errors.mjs';
import { cosmeticsRecord, findUserByUsername, nowIso, omit, usersWhoSee } from '../state.mjs';
import { optionalText, requireInteger, requireText } from './helpers.mjs';
import { checkVaultPurchase, mythicVaultView, questChainTiers, recordVaultSale } from '../marketVault.mjs';

const SLOT_BY_CATEGORY = {
  avatar_frame: 'avatar_frame_css',
  nameplate: 'nameplate_css',
  chat_bubble: 'chat_bubble_css',
  badge: 'badge_label',
};

const DAILY_REWARD = 50;
const CHEST_REWARD = 25;
const AIM_BONUS_THRESHOLD = 30;
const AIM_BONUS = 20;

/** @param {any} ctx @param {import('../state.mjs').User} user */
function walletChanged(ctx, user) {
  ctx.gateway.emit([user.id], { type: 'wallet.updated', balance_kurus: user.wallet_kurus });
}

/** @param {any} ctx @param {any} item */
function itemRecord(ctx, item) {
  const owned = ctx.state.inventories.get(ctx.user.id)?.has(item.id) ?? false;
  const slot = SLOT_BY_CATEGORY[/** @type {keyof typeof SLOT_BY_CATEGORY} */ (item.category)];
  return { ...omit(item, ['is_active']), owned, equipped: owned && slot !== undefined && ctx.user.cosmetics[slot] === item.css_variant };
}

/**
 * The quests of the day and week; progress comes from what the user did.
 * @param {any} ctx
 */
function quests(ctx) {
  const { state, user } = ctx;
  const today = new Date().toISOString().slice(0, 10);
  let sentToday = 0;
  let sentTotal = 0;
  for (const message of state.messages.values()) {
    if (message.sender_id !== user.id) continue;
    sentTotal += 1;
    if (message.created_at.startsWith(today)) sentToday += 1;
  }
  const entry = (/** @type {string} */ id, /** @type {string} */ icon, /** @type {string} */ title, /** @type {string} */ description, /** @type {number} */ progress, /** @type {number} */ target, /** @type {number} */ reward) => ({
    id,
    icon,
    title,
    description,
    progress: Math.min(progress, target),
    target,
    reward_crystals: reward,
    claimable: progress >= target && !user.progress.claimed_quests.has(id),
  });
  return {
    daily_quests: [
      entry('daily_messages', '💬', 'Sohbet Et', 'Bugün 10 mesaj gönder', sentToday, 10, 30),
      entry('daily_aim', '🎯', 'Refleks Testi', 'Nişan arenasında 20 isabet yap', user.progress.aim_best_score, 20, 40),
    ],
    weekly_quests: [
      entry('weekly_messages', '📨', 'Haftanın Sohbetçisi', 'Bu hafta 50 mesaj gönder', sentTotal, 50, 150),
      entry('weekly_streak', '🔥', 'Seri Ustası', '5 gün üst üste giriş yap', user.progress.streak_days, 5, 200),
      ...questChainTiers(user, entry),
    ],
  };
}

/** @param {import('../router.mjs').Router} r */
export function registerEconomyRoutes(r) {
  r.get('/api/v1/market/catalog', (ctx) => ({
    items: [...ctx.state.marketItems.values()].filter((i) => i.is_active === 1).map((i) => itemRecord(ctx, i)),
    my_cosmetics: cosmeticsRecord(ctx.user),
    wallet_balance_kurus: ctx.user.wallet_kurus,
    mythic_vault: mythicVaultView(ctx.state, (i) => itemRecord(ctx, i)),
    weekly_reset_seconds: 3 * 24 * 3600,
  }));

  r.post('/api/v1/market/checkout', (ctx) => {
    const body = ctx.body ?? {};
    if (body.pre_info_accepted !== true || body.distance_sales_accepted !== true || body.digital_waiver_accepted !== true) {
      throw new ServiceError(400, 'consent_required', 'Ön bilgilendirme, mesafeli satış ve cayma hakkı onayları gerekli.');
    }
    if (body.payment_method !== 'wallet') throw badRequest('Yalnızca T-Kristal cüzdanı ile ödeme yapılabilir.');
    const item = ctx.state.marketItems.get(requireText(body, 'item_id', 'Ürün seçilmedi.'));
    if (!item || item.is_active !== 1) throw new ServiceError(404, 'not_found', 'Ürün bulunamadı.');
    const giftTo = optionalText(body, 'gift_recipient_username').trim();
    const recipient = giftTo ? findUserByUsername(ctx.state, giftTo) : ctx.user;
    if (!recipient) throw new ServiceError(404, 'not_found', 'Hediye alıcısı bulunamadı.');
    if (giftTo && recipient.id === ctx.user.id) throw badRequest('Kendine hediye gönderemezsin.');
    const inventory = ctx.state.inventories.get(recipient.id) ?? new Set();
    if (inventory.has(item.id)) {
      throw new ServiceError(409, 'already_owned', giftTo ? 'Alıcı bu ürüne zaten sahip.' : 'Bu ürüne zaten sahipsin.');
    }
    checkVaultPurchase(ctx.state, item, ctx.user);
    if (ctx.user.wallet_kurus < item.price_kurus) throw new ServiceError(402, 'insufficient_funds', 'Yetersiz T-Kristal bakiyesi.');
    ctx.user.wallet_kurus -= item.price_kurus;
    recordVaultSale(ctx.state, item);
    ctx.state.inventories.set(recipient.id, inventory.add(item.id));
    ctx.state.orders.push({
      id: `ord_${ctx.state.orders.length + 1}`,
      order_no: `TMZ-${String(100000 + ctx.state.orders.length + 1)}`,
      buyer_id: ctx.user.id,
      item_title: item.title,
      is_gift: Boolean(giftTo),
      recipient_username: giftTo ? recipient.username : null,
      created_at: nowIso(),
      amount_kurus: item.price_kurus,
      order_kind: optionalText(body, 'order_kind') || 'item',
    });
    walletChanged(ctx, ctx.user);
    if (giftTo) {
      ctx.gateway.emit([recipient.id], {
        type: 'market.gift_received',
        from_username: ctx.user.username,
        item_title: item.title,
        note: optionalText(body, 'gift_note'),
      });
      return { message: `${item.title} @${recipient.username} kullanıcısına hediye edildi!` };
    }
    return { message: `${item.title} envanterine eklendi!` };
  }, { idempotent: true });

  r.post('/api/v1/market/inventory/:itemId/equip', (ctx) => {
    const item = ctx.state.marketItems.get(ctx.params.itemId);
    if (!item) throw notFound('Ürün bulunamadı.');
    if (!ctx.state.inventories.get(ctx.user.id)?.has(item.id)) throw forbidden('Bu ürüne sahip değilsin.');
    const slot = SLOT_BY_CATEGORY[/** @type {keyof typeof SLOT_BY_CATEGORY} */ (item.category)];
    if (!slot) throw badRequest('Bu ürün kuşanılamaz.');
    if (ctx.body?.equip === true) ctx.user.cosmetics[slot] = item.css_variant;
    else if (ctx.user.cosmetics[slot] === item.css_variant) ctx.user.cosmetics[slot] = null;
    const cosmetics = cosmeticsRecord(ctx.user);
    ctx.gateway.emit(usersWhoSee(ctx.state, ctx.user.id), { type: 'user.cosmetics_updated', cosmetics });
    return cosmetics;
  });

  r.get('/api/v1/market/orders', (ctx) =>
    ctx.state.orders
      .filter((/** @type {any} */ o) => o.buyer_id === ctx.user.id)
      .reverse()
      .map((/** @type {any} */ order) => omit(order, ['buyer_id', 'order_kind'])),
  );

  r.get('/api/v1/gamification/me', (ctx) => {
    const { progress } = ctx.user;
    return {
      level: progress.level,
      prestige_title: progress.level >= 10 ? 'Efsane' : 'Oyuncu',
      xp: progress.xp,
      next_level_xp: 500,
      streak_days: progress.streak_days,
      crystals: ctx.user.wallet_kurus,
      claimed_today: progress.claimed_today,
      ...quests(ctx),
      achievements: progress.streak_days >= 3 ? ['streak_starter'] : [],
      referral_code: `TMZ-${ctx.user.username.toUpperCase()}`,
      aim_best_score: progress.aim_best_score,
    };
  });

  r.post('/api/v1/gamification/daily-claim', (ctx) => {
    if (ctx.user.progress.claimed_today) throw new ServiceError(409, 'already_claimed', 'Bugünün ödülünü zaten aldın.');
    ctx.user.progress.claimed_today = true;
    ctx.user.progress.streak_days += 1;
    ctx.user.wallet_kurus += DAILY_REWARD;
    walletChanged(ctx, ctx.user);
    return { message: `Günlük seri ödülü: 💎 ${DAILY_REWARD} (seri: ${ctx.user.progress.streak_days} gün)` };
  });

  r.post('/api/v1/gamification/quests/:questId/claim', (ctx) => {
    const all = quests(ctx);
    const quest = /** @type {any[]} */ ([...all.daily_quests, ...all.weekly_quests]).find((q) => q.id === ctx.params.questId);
    if (!quest) throw notFound('Görev bulunamadı.');
    if (!quest.claimable) throw new ServiceError(409, 'not_claimable', 'Bu görevin ödülü henüz alınamaz.');
    ctx.user.progress.claimed_quests.add(quest.id);
    ctx.user.wallet_kurus += quest.reward_crystals;
    walletChanged(ctx, ctx.user);
    return { message: `${quest.title} tamamlandı: 💎 ${quest.reward_crystals}` };
  });

  r.post('/api/v1/gamification/activity-chest', (ctx) => {
    ctx.user.progress.chest_claims += 1;
    ctx.user.wallet_kurus += CHEST_REWARD;
    walletChanged(ctx, ctx.user);
    return { message: `Aktivite sandığı açıldı: 💎 ${CHEST_REWARD}` };
  });

  r.post('/api/v1/gamification/aim-score', (ctx) => {
    const score = requireInteger(ctx.body?.score, 'Geçersiz skor.', { min: 0, max: 200 });
    ctx.user.progress.aim_best_score = Math.max(ctx.user.progress.aim_best_score, score);
    if (score < AIM_BONUS_THRESHOLD) return { message: `Skorun kaydedildi: ${score} isabet.` };
    ctx.user.wallet_kurus += AIM_BONUS;
    walletChanged(ctx, ctx.user);
    return { message: `Harika refleks! ${score} isabet: 💎 ${AIM_BONUS} bonus.` };
  });
}
