// What other areas may import from the market.
export { formatCrystals } from './crystals';
export { refreshMe } from './marketServices';
export type { MarketItem } from './marketTypes';
