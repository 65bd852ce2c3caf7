import { useState } from 'preact/hooks';
import { describe, expect, it } from 'vitest';
import { renderUi, untiedTabs } from '../../../testing';
import { EmojiPicker } from './EmojiPicker';
import { emojiSets } from './toolData';

function Picker() {
  const [setId, setSetId] = useState(emojiSets[0].id);
  return <EmojiPicker forReaction={false} setId={setId} onSelectSet={setSetId} onChoose={() => undefined} onClose={() => undefined} />;
}

describe('emoji picker', () => {
  it('ties each set’s tab to the panel of its emojis', () => {
    const ui = renderUi(<Picker />);
    expect(untiedTabs(ui.host)).toEqual([]);
    expect(ui.findAll('[role="tabpanel"] [data-emoji]').map((b) => b.dataset.emoji)).toEqual([...emojiSets[emojiSets.length - 1].emojis]);
  });
});
