// The chest actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { toneSynth } from '../../media/ToneSynth';
import { clientStore } from '../../store';
import { createChestActions } from './chestActions';
import { chestProgress } from './chestProgress';

export const chestActions = createChestActions({ api: serviceEndpoints, store: clientStore, progress: chestProgress, tones: toneSynth });
