import BarChart3 from 'lucide-react/icons/bar-chart-3';
import { useId } from 'preact/hooks';
import type { PollRecord } from '../../api/endpoints';
import type { RecordId } from '../../api/records';
import { useGuardedPress } from '../../ui';
import { useConversationActions } from './conversationContext';
import { pollShare } from './messageActionsLogic';

function OptionButton({ conversationId, poll, option }: { conversationId: RecordId; poll: PollRecord; option: PollRecord['options'][number] }) {
  const conversationActions = useConversationActions();
  const share = pollShare(option, poll.total_votes);
  const { busy, press } = useGuardedPress(() => conversationActions.vote(conversationId, poll.id, option.index));
  return (
    <button
      type="button"
      data-option={option.index}
      aria-busy={busy || undefined}
      class={`t-smooth relative w-full overflow-hidden rounded-lg border px-3 py-1.5 text-left text-xs font-semibold ${
        option.voted_by_me ? 'border-accent text-accent-text' : 'border-line text-ink hover:border-line-strong'
      }`}
      onClick={press}
    >
      <span class="absolute inset-y-0 left-0 bg-accent-soft" style={{ width: `${share}%` }} />
      <span class="relative flex justify-between gap-2">
        <span>
          {option.voted_by_me ? '✓ ' : ''}
          {option.label}
        </span>
        <span class="text-ink-soft">
          {option.votes} oy (%{share})
        </span>
      </span>
    </button>
  );
}

export function PollCard({ conversationId, poll }: { conversationId: RecordId; poll: PollRecord }) {
  const questionId = useId();
  return (
    <section data-part="poll" data-poll-id={poll.id} class="t-float mx-5 mt-3 rounded-2xl border border-line bg-surface p-3.5">
      <div id={questionId} class="flex items-center gap-2 text-sm font-bold text-ink">
        <BarChart3 size={16} className="text-accent" />
        {poll.question}
      </div>
      <div class="mb-2 mt-0.5 text-[0.6875rem] text-ink-soft">
        {poll.total_votes} oy • @{poll.creator_username}
      </div>
      {/* The options are a group named by the question: a vote reached by Tab says which poll it is in. */}
      <div role="group" aria-labelledby={questionId} class="flex flex-col gap-1.5">
        {poll.options.map((option) => (
          <OptionButton key={option.index} conversationId={conversationId} poll={poll} option={option} />
        ))}
      </div>
    </section>
  );
}
