// How the stories bar reaches its actions and store: the page's by default, or the ones a test
// provides.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { storyActions } from './pageStories';
import type { StoryActions } from './storyActions';

export const StoryActionsContext = createContext<StoryActions>(storyActions);

export const useStoryActions = (): StoryActions => useContext(StoryActionsContext);
