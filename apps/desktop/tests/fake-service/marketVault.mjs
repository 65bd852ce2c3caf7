// @ts-check
import { ServiceError } from './errors.mjs';
import { nextId } from './state.mjs';

/**
 * The market's limited offers and the quests' tiered chains: the weekly rotation's discount, the
 * vault ("Efsanevi Kasa") with a stock shared by every user, and chains whose next tier opens when
 * the one before is claimed.
 */

const WEEKLY_DISCOUNT = 0.2;
const WEEKLY_TITLES = ['Siber İsim Plakası', 'Altın Taç'];

export const VAULT_ITEM_TITLE = 'Ebedi Hükümdar Çerçevesi';

/**
 * @typedef {object} MythicVault
 * @property {string} item_id
 * @property {number} stock_remaining
 * @property {number} stock_total
 * @property {number} min_level_required
 * @property {boolean} is_open
 * @property {number} closes_in_seconds
 * @property {number} opens_in_seconds
 */

/** @param {import('./state.mjs').State} state */
export function seedMarketOffers(state) {
  for (const item of state.marketItems.values()) {
    if (!WEEKLY_TITLES.includes(item.title)) continue;
    item.is_weekly_featured = true;
    item.price_kurus = Math.round(item.original_price_kurus * (1 - WEEKLY_DISCOUNT));
  }
  const id = nextId(state, 'itm');
  state.marketItems.set(id, {
    id,
    category: 'avatar_frame',
    title: VAULT_ITEM_TITLE,
    description: 'Yalnızca kasa açıldığında, sınırlı stokla',
    icon_emoji: '🌌',
    css_variant: 'eternal-sovereign',
    rarity: 'vault_mythic',
    price_kurus: 9000,
    original_price_kurus: 9000,
    is_weekly_featured: false,
    is_active: 1,
  });
  /** @type {MythicVault} */
  const vault = {
    item_id: id,
    stock_remaining: 5,
    stock_total: 5,
    min_level_required: 3,
    is_open: true,
    closes_in_seconds: 2 * 86_400 + 5 * 3_600,
    opens_in_seconds: 0,
  };
  state.mythicVault = vault;
}

/**
 * The catalogue's vault, its featured item seen by the asking user; none while no vault is set.
 * @param {import('./state.mjs').State} state
 * @param {(item: any) => object} itemView
 */
export function mythicVaultView(state, itemView) {
  const vault = state.mythicVault;
  const item = vault ? state.marketItems.get(vault.item_id) : undefined;
  if (!vault || !item) return undefined;
  return {
    stock_remaining: vault.stock_remaining,
    stock_total: vault.stock_total,
    min_level_required: vault.min_level_required,
    is_open: vault.is_open,
    closes_in_seconds: vault.closes_in_seconds,
    opens_in_seconds: vault.opens_in_seconds,
    featured_item: itemView(item),
  };
}

/**
 * Refuses a vault purchase the vault cannot serve now; other items pass.
 * @param {import('./state.mjs').State} state
 * @param {any} item
 * @param {import('./state.mjs').User} buyer
 */
export function checkVaultPurchase(state, item, buyer) {
  const vault = state.mythicVault;
  if (item.rarity !== 'vault_mythic') return;
  if (!vault || vault.item_id !== item.id || !vault.is_open) throw new ServiceError(409, 'vault_closed', 'Efsanevi Kasa şu an kapalı.');
  if (vault.stock_remaining <= 0) throw new ServiceError(409, 'vault_sold_out', 'Bu dönemin kasa stoğu tükendi.');
  if (buyer.progress.level < vault.min_level_required) {
    throw new ServiceError(403, 'level_too_low', `Kasadan almak için en az Seviye ${vault.min_level_required} gerekir.`);
  }
}

/** @param {import('./state.mjs').State} state @param {any} item */
export function recordVaultSale(state, item) {
  const vault = state.mythicVault;
  if (vault && vault.item_id === item.id) vault.stock_remaining -= 1;
}

/** @param {import('./state.mjs').State} state @param {Partial<Omit<MythicVault, 'item_id'>>} patch */
export function patchMythicVault(state, patch) {
  if (!state.mythicVault) throw new ServiceError(404, 'not_found', 'no vault');
  const allowed = ['stock_remaining', 'stock_total', 'min_level_required', 'is_open', 'closes_in_seconds', 'opens_in_seconds'];
  for (const key of allowed) {
    if (key in patch) /** @type {any} */ (state.mythicVault)[key] = /** @type {any} */ (patch)[key];
  }
  return mythicVaultView(state, (item) => item);
}

/** Each chain is a list of tiers; tier n + 1 opens once tier n is claimed. */
const QUEST_CHAINS = [
  {
    id: 'chain_streak',
    icon: '🔥',
    title: 'Sonsuz Seri Zinciri',
    tiers: [
      { target: 2, reward: 90 },
      { target: 4, reward: 250 },
      { target: 7, reward: 900 },
      { target: 30, reward: 3500 },
    ],
    progress: (/** @type {import('./state.mjs').User} */ user) => user.progress.streak_days,
  },
];

/**
 * The current tier of every chain, as weekly quest rows.
 * @param {import('./state.mjs').User} user
 * @param {(id: string, icon: string, title: string, description: string, progress: number, target: number, reward: number) => object} entry
 */
export function questChainTiers(user, entry) {
  return QUEST_CHAINS.flatMap((chain) => {
    const tier = chain.tiers.findIndex((_t, index) => !user.progress.claimed_quests.has(`${chain.id}_${index + 1}`));
    if (tier < 0) return [];
    const { target, reward } = chain.tiers[tier];
    return [entry(`${chain.id}_${tier + 1}`, chain.icon, `${chain.title} • Kademe ${tier + 1}`, `${target} gün üst üste giriş yap`, chain.progress(user), target, reward)];
  });
}
