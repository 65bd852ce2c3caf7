// What other areas may import from this one (lint allows no deeper import).
export { chestReady, chestTitle } from './activityChest';
export { useChestProgress } from './chestProgress';
export { chestActions } from './pageChest';
