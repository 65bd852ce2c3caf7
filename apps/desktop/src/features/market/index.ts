export { formatCrystals, groupCrystals } from './crystals';
export type { MarketItem } from './marketTypes';
