import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it } from 'vitest';
import type { StoryRecord } from '../../api/endpoints';
import { fakeEndpoints, makeStore, renderUi } from '../../testing';
import { StoriesBar } from './StoriesBar';
import { StoryActionsContext } from './storiesContext';
import { setStories, storiesState } from './storiesState';
import { createStoryActions } from './storyActions';

const story = (id: string, username: string): StoryRecord => ({ id, username, display_name: username, text_content: `${username} notu` });

beforeEach(() => storiesState.setState({ stories: [], preview: null }));

describe('StoriesBar by keyboard', () => {
  it('reads an opened note aloud, and closing it hands the focus back to the chip that opened it, not to the page', () => {
    const { store } = makeStore();
    const actions = createStoryActions({ api: fakeEndpoints({}), store, ask: () => null });
    setStories([story('s1', 'ayse'), story('s2', 'mert')]);
    const ui = renderUi(
      <StoryActionsContext.Provider value={actions}>
        <StoriesBar refreshLists={async () => undefined} />
      </StoryActionsContext.Provider>,
    );
    const chip = ui.find<HTMLButtonElement>('[data-story-id="s2"]')!;
    // The opened note is read out through a region that was there before its words.
    const region = ui.find('[data-part="story-region"]')!;
    expect(region.getAttribute('aria-live')).toBe('polite');
    act(() => chip.focus());
    ui.click(chip);
    const note = ui.find<HTMLButtonElement>('[data-part="story-preview"]')!;
    expect(note.textContent).toContain('@mert: mert notu');
    expect(region.contains(note)).toBe(true);
    act(() => note.focus());
    ui.click(note);
    expect(ui.find('[data-part="story-preview"]')).toBeNull();
    expect(document.activeElement).toBe(chip);
  });
});
