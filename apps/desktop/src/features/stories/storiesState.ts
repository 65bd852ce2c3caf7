// The others' 24-hour notes and the one being read. They live as long as the page: the lists'
// refresh replaces the notes, a reload starts afresh.

import { useStore } from 'zustand';
import { createStore } from 'zustand/vanilla';
import type { StoryRecord } from '../../api/endpoints';

export interface StoriesState {
  stories: StoryRecord[];
  preview: string | null;
}

export const storiesState = createStore<StoriesState>()(() => ({ stories: [], preview: null }));

export function useStoriesState<T>(selector: (state: StoriesState) => T): T {
  return useStore(storiesState, selector);
}

export const setStories = (stories: StoryRecord[]) => storiesState.setState({ stories });
