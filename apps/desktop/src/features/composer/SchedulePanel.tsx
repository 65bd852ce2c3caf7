import X from 'lucide-react/icons/x';
import { useState } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { Button, usePanelFocus } from '../../ui';
import { useComposerActions } from './composerContext';

export function SchedulePanel({ conversationId }: { conversationId: RecordId }) {
  const composerActions = useComposerActions();
  const [when, setWhen] = useState('');
  const close = () => composerActions.store.getState().setSchedulePanelOpen(false);
  const plan = async () => {
    if (await composerActions.schedule(conversationId, when)) {
      setWhen('');
      close();
    }
  };
  const panel = usePanelFocus<HTMLDivElement>(close);
  return (
    <div ref={panel.ref} onKeyDown={panel.onKeyDown} data-part="schedule-panel" class="mx-4 mb-2 flex items-center gap-2 rounded-2xl border border-line bg-surface px-3.5 py-2.5 shadow-lg">
      <label class="flex items-center gap-2">
        <span class="text-sm font-bold text-ink">Zamanla:</span>
        <input
          type="datetime-local"
          value={when}
          data-part="schedule-time"
          class="rounded-lg border border-line-control bg-field px-2 py-1 text-sm text-ink outline-none focus:border-accent"
          onInput={(e) => setWhen((e.currentTarget as HTMLInputElement).value)}
        />
      </label>
      <Button size="sm" variant="primary" onClick={plan}>
        Planla
      </Button>
      <button type="button" aria-label="Kapat" class="ml-auto rounded-md p-1 text-ink-soft hover:bg-hover" onClick={close}>
        <X size={14} />
      </button>
    </div>
  );
}
