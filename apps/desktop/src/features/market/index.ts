// What other areas may import from the market.
export { formatCrystals } from './crystals';
export { marketActions } from './pageMarket';
export type { MarketItem } from './marketTypes';
