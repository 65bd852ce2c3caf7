// This area's dialogs by modal id; the shell's modal router joins this table with the others.

import type { ModalTable } from '../../shell/modalTypes';
import { MarketModal } from './MarketModal';

export const marketModals: ModalTable = { market: MarketModal };
