import Plus from 'lucide-react/icons/plus';
import X from 'lucide-react/icons/x';
import { useState } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { Button, useFieldValidity, usePanelFocus } from '../../ui';
import { useComposerActions } from './composerContext';
import { MAX_POLL_OPTIONS } from './composerLogic';

const FIELD = 'w-full rounded-lg border border-line-control bg-field px-2.5 py-1.5 text-sm text-ink outline-none focus:border-accent';

export function PollForm({ conversationId }: { conversationId: RecordId }) {
  const composerActions = useComposerActions();
  const [question, setQuestion] = useState('');
  const questionValidity = useFieldValidity();
  const [options, setOptions] = useState(['', '']);
  const close = () => composerActions.store.getState().setPollFormOpen(false);

  const submit = async () => {
    const created = await composerActions.createPoll(conversationId, question, options);
    if (created) {
      setQuestion('');
      setOptions(['', '']);
      close();
    }
  };

  const panel = usePanelFocus<HTMLFormElement>(close);
  return (
    <form
      ref={panel.ref}
      onKeyDown={panel.onKeyDown}
      data-part="poll-form"
      class="mx-4 mb-2 rounded-2xl border border-line bg-surface p-3.5 shadow-lg"
      onSubmit={(event) => {
        event.preventDefault();
      }}
    >
      <div class="mb-2 flex items-center justify-between">
        <h3 class="text-sm font-bold text-ink">Canlı Anket Oluştur</h3>
        <button type="button" aria-label="Kapat" class="rounded-md p-1 text-ink-soft hover:bg-hover" onClick={close}>
          <X size={14} />
        </button>
      </div>
      <input
        {...questionValidity}
        required
        value={question}
        aria-label="Anket sorusu"
        placeholder="Anket sorusu (örn: Bu akşam hangi oyuna giriyoruz?)"
        class={FIELD}
        data-part="poll-question"
        onInput={(e) => setQuestion((e.currentTarget as HTMLInputElement).value)}
      />
      <div class="mt-2 flex flex-col gap-1.5">
        {options.map((option, i) => (
          <input
            key={i}
            value={option}
            aria-label={`${i + 1}. Seçenek`}
            placeholder={`${i + 1}. Seçenek`}
            class={FIELD}
            data-part="poll-option"
            onInput={(e) => {
              const value = (e.currentTarget as HTMLInputElement).value;
              setOptions((list) => list.map((o, j) => (j === i ? value : o)));
            }}
          />
        ))}
      </div>
      <div class="mt-2.5 flex items-center justify-between">
        {options.length < MAX_POLL_OPTIONS ? (
          <Button size="sm" variant="ghost" onClick={() => setOptions((list) => [...list, ''])}>
            <Plus size={14} /> Seçenek Ekle
          </Button>
        ) : (
          <span />
        )}
        <Button
          size="sm"
          variant="primary"
          type="submit"
          onClick={(event) => {
            // The page's own validation refuses an empty question before anything is sent.
            const form = (event.currentTarget as HTMLButtonElement).form;
            if (form && !form.reportValidity()) return undefined;
            return submit();
          }}
        >
          Anketi Gönder
        </Button>
      </div>
    </form>
  );
}
