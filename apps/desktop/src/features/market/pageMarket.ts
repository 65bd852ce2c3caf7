// The market actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { randomUuid } from '../../api/uuid';
import { clientStore } from '../../store';
import { createMarketActions } from './marketActions';

export const marketActions = createMarketActions({ api: serviceEndpoints, store: clientStore, newPurchaseKey: randomUuid });
