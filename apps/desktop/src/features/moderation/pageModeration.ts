// The moderation actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { clientStore } from '../../store';
import { createModerationActions } from './moderationActions';

export const moderationActions = createModerationActions({ api: serviceEndpoints, store: clientStore });
