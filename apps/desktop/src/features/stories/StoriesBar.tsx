// The stories bar: share a 24-hour note, and read the others' notes one line at a time.

import { useRef } from 'preact/hooks';
import { useStoryActions } from './storiesContext';
import { storiesState, useStoriesState } from './storiesState';

const showPreview = (preview: string | null) => storiesState.setState({ preview });

export function StoriesBar({ refreshLists }: { refreshLists(): Promise<void> }) {
  const storyActions = useStoryActions();
  const stories = useStoriesState((s) => s.stories);
  const preview = useStoriesState((s) => s.preview);
  const show = storyActions.store.getState().showStoriesBar;
  // The chip whose note is shown: closing the note hands the focus back to it, since the note's own
  // button leaves the page as it is pressed.
  const opener = useRef<HTMLButtonElement | null>(null);
  const share = useRef<HTMLButtonElement>(null);
  if (!show) return null;
  return (
    <div data-part="stories" class="border-b border-line px-3 py-2">
      {/* The strip fades out at its right edge, so the chip that runs past it reads as "scroll for
          more" rather than as a chip sliced in two; the padding lets the last chip clear the fade. */}
      <div class="t-no-scrollbar t-fade-end flex gap-1.5 overflow-x-auto pr-6">
        <button
          ref={share}
          type="button"
          class="t-smooth shrink-0 rounded-full border border-dashed border-accent px-2.5 py-1 text-[0.6875rem] font-semibold text-accent-text hover:bg-accent-soft"
          onClick={() => void storyActions.shareStory(refreshLists)}
        >
          + Hikaye
        </button>
        {stories.map((story) => (
          <button
            key={story.id}
            type="button"
            data-story-id={story.id}
            class="t-smooth max-w-[6.875rem] shrink-0 truncate rounded-full bg-surface px-2.5 py-1 text-[0.6875rem] font-semibold text-ink-muted ring-1 ring-accent hover:text-ink"
            onClick={(event) => {
              opener.current = event.currentTarget;
              showPreview(`@${story.username}: ${story.text_content}`);
            }}
          >
            ⭕ {story.display_name}
          </button>
        ))}
      </div>
      {/* The opened note is read out: its region is in the page before the note's words. */}
      <div aria-live="polite" data-part="story-region">
        {preview ? (
          <button
            type="button"
            data-part="story-preview"
            class="mt-1.5 block w-full truncate rounded-lg bg-surface-2 px-2 py-1 text-left text-xs text-ink-muted"
            onClick={() => {
              (opener.current?.isConnected ? opener.current : share.current)?.focus();
              showPreview(null);
            }}
          >
            📸 {preview}
          </button>
        ) : null}
      </div>
    </div>
  );
}
