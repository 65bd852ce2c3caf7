// A group conversation with friends; members are sent in the order they were ticked.

import Users from 'lucide-react/icons/users';
import { useState } from 'preact/hooks';
import type { ConversationSummary, RecordId } from '../../api/records';
import { Avatar } from '../attachments';
import { Button, Dialog, useFieldValidity, useGuardedSubmit } from '../../ui';
import { toggleMember } from './groupMembers';
import { usePeopleActions, usePeopleStore } from './peopleContext';

export interface CreateGroupDialogProps {
  onCreated?: (conversationId: RecordId, title: string) => unknown;
}

export function CreateGroupDialog({ onCreated }: CreateGroupDialogProps) {
  const { createGroupDm, toast, showFailure } = usePeopleActions();
  const setModal = usePeopleStore((s) => s.setModal);
  const friends = usePeopleStore((s) => s.friends);
  const accepted = friends.filter((f) => f.status === 'accepted');
  const [title, setTitle] = useState('');
  const titleValidity = useFieldValidity();
  const [chosen, setChosen] = useState<RecordId[]>([]);

  const submit = useGuardedSubmit(async () => {
    const name = title.trim();
    if (name === '' || chosen.length === 0) {
      toast('error', 'Grup adı girin ve en az 1 arkadaş seçin.');
      return;
    }
    let created: ConversationSummary;
    try {
      created = await createGroupDm(name, chosen);
    } catch (error) {
      showFailure(error, 'Grup oluşturulamadı.');
      return;
    }
    await onCreated?.(created.id, created.title ?? name);
    setModal(null);
  });

  return (
    <Dialog
      name="create-group"
      width="sm"
      cardClass="max-w-[28rem]!"
      onClose={() => setModal(null)}
      title={
        <span class="flex items-center gap-2">
          <Users size={18} className="text-accent" /> Yeni Grup Sohbeti
        </span>
      }
    >
      <form class="flex flex-col gap-3" onSubmit={submit.onSubmit}>
        <input class="t-input w-full rounded-xl px-3 py-2.5 text-sm" {...titleValidity} required aria-label="Grup adı" placeholder="Grup adı (ör. Akşam Ekibi)" value={title} onInput={(e) => setTitle(e.currentTarget.value)} />
        <div class="flex max-h-56 flex-col gap-1 overflow-y-auto rounded-xl border border-line bg-surface-2 p-1.5">
          {accepted.length === 0 && <p class="px-2 py-3 text-xs text-ink-muted">Grup kurmak için önce arkadaş eklemelisiniz.</p>}
          {accepted.map((f) => (
            <label key={f.id} class="t-smooth flex cursor-pointer items-center gap-2.5 rounded-lg px-2 py-1.5 hover:bg-hover">
              <Avatar name={f.peer_display_name} avatarUrl={f.peer_avatar_url} size="sm" presence={f.peer_presence} userId={f.peer_id} decorative />
              <span class="min-w-0 flex-1">
                <span class="block truncate text-sm font-semibold text-ink">{f.peer_display_name}</span>
                <span class="block truncate text-xs text-ink-muted">@{f.peer_username}</span>
              </span>
              <input
                type="checkbox"
                class="h-4 w-4 accent-[var(--t-accent)]"
                checked={chosen.includes(f.peer_id)}
                onChange={() => setChosen((list) => toggleMember(list, f.peer_id))}
                aria-label={f.peer_display_name}
              />
            </label>
          ))}
        </div>
        <Button type="submit" variant="primary" aria-busy={submit.busy || undefined}>
          Grubu Oluştur ({chosen.length} kişi)
        </Button>
      </form>
    </Dialog>
  );
}
