import X from 'lucide-react/icons/x';
import { rovingGroupKeys, TabPanel, tabId, tabPanelId, usePanelFocus } from '../../../ui';
import { emojiSets, selectedEmojiSet } from './toolData';

export interface EmojiPickerProps {
  /** Reaction mode when true: the choice reacts to a message and closes the picker. */
  forReaction: boolean;
  setId: string;
  onSelectSet(id: string): void;
  onChoose(emoji: string): void;
  onClose(): void;
}

const TAB_KEYS = rovingGroupKeys('tab', { orientation: 'horizontal', wrap: true });
const TABS_ID = 'emoji-set';

export function EmojiPicker({ forReaction, setId, onSelectSet, onChoose, onClose }: EmojiPickerProps) {
  const shown = selectedEmojiSet(setId);
  const panel = usePanelFocus<HTMLDivElement>(onClose, (element) => element.querySelector<HTMLElement>('[data-emoji]'));
  return (
    <div ref={panel.ref} onKeyDown={panel.onKeyDown} data-part="emoji-picker" class="mx-4 mb-2 rounded-2xl border border-line bg-surface p-3 shadow-lg">
      <div class="mb-2 flex items-center justify-between">
        <h3 class="text-sm font-bold text-ink">{forReaction ? 'Mesaja Tepki Seç' : 'Emoji Seç'}</h3>
        <button type="button" aria-label="Kapat" class="rounded-md p-1 text-ink-soft hover:bg-hover" onClick={onClose}>
          <X size={14} />
        </button>
      </div>
      <div role="tablist" aria-label="Emoji grupları" class="mb-2 flex flex-wrap gap-1" onKeyDown={TAB_KEYS}>
        {emojiSets.map((set) => (
          <button
            key={set.id}
            type="button"
            role="tab"
            id={tabId(TABS_ID, set.id)}
            aria-controls={tabPanelId(TABS_ID, set.id)}
            aria-selected={set.id === shown.id}
            tabIndex={set.id === shown.id ? 0 : -1}
            class={`t-smooth rounded-lg border px-2.5 py-1 text-xs font-semibold ${
              set.id === shown.id ? 'border-accent bg-accent-soft text-accent-text' : 'border-transparent text-ink-muted hover:bg-hover'
            }`}
            onClick={() => onSelectSet(set.id)}
          >
            {set.label}
          </button>
        ))}
      </div>
      <TabPanel idBase={TABS_ID} value={shown.id} class="grid max-h-44 grid-cols-8 gap-1 overflow-y-auto">
        {shown.emojis.map((emoji) => (
          <button
            key={emoji}
            type="button"
            data-emoji={emoji}
            class="t-smooth flex h-9 items-center justify-center rounded-lg text-xl hover:[transform:scale(1.1)] hover:bg-hover"
            onClick={() => onChoose(emoji)}
          >
            {emoji}
          </button>
        ))}
      </TabPanel>
    </div>
  );
}
