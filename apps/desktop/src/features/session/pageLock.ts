// The app lock's actions wired to the page's single instances.

import { clientStore } from '../../store';
import { createLockActions } from './lockActions';

export const lockActions = createLockActions({ store: clientStore });
