// The story actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { clientStore } from '../../store';
import { createStoryActions } from './storyActions';

export const storyActions = createStoryActions({ api: serviceEndpoints, store: clientStore, ask: (question) => window.prompt(question) });
