// Create an empty server by name, or join one with an invite code or link.

import Plus from 'lucide-react/icons/plus';
import { useState } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { Button, Dialog, RefusalNote, useFieldValidity, useGuardedSubmit, useRefusal } from '../../ui';
import { useServerActions, useServerStore } from './serverContext';

export interface CreateServerDialogProps {
  onServerReady?: (serverId: RecordId) => unknown;
}

export function CreateServerDialog({ onServerReady }: CreateServerDialogProps) {
  const { createServer, joinInvite, showFailure, serverToast } = useServerActions();
  const setModal = useServerStore((s) => s.setModal);
  const [name, setName] = useState('');
  const [invite, setInvite] = useState('');
  const nameValidity = useFieldValidity();
  const inviteRefusal = useRefusal(invite);
  const inviteValidity = useFieldValidity(inviteRefusal.failed);

  const create = useGuardedSubmit(async () => {
    let server;
    try {
      server = await createServer(name);
    } catch (error) {
      showFailure(error, 'Sunucu oluşturulamadı.');
      return;
    }
    await onServerReady?.(server.id);
    setModal(null);
    serverToast('success', `${server.name} sunucusu oluşturuldu!`);
  });
  const join = useGuardedSubmit(async () => {
    let server;
    try {
      server = await joinInvite(invite);
    } catch (error) {
      inviteRefusal.refuse(invite, showFailure(error, 'Davet kodu geçersiz.'));
      return;
    }
    await onServerReady?.(server.id);
    setModal(null);
    serverToast('success', `${server.name} sunucusuna katıldınız!`);
  });

  return (
    <Dialog
      name="create-server"
      width="sm"
      cardClass="max-w-[28rem]!"
      onClose={() => setModal(null)}
      title={
        <span class="flex items-center gap-2">
          <Plus size={18} className="text-accent" /> Sunucu Oluştur veya Katıl
        </span>
      }
    >
      <form class="flex flex-col gap-2" onSubmit={create.onSubmit} data-form="create">
        <h3 class="text-xs font-bold uppercase tracking-wide text-ink-muted">Yeni Sunucu Kur</h3>
        <input class="t-input w-full rounded-xl px-3 py-2.5 text-sm" {...nameValidity} required aria-label="Sunucu adı" placeholder="Örn: Oyun Ekibi" value={name} onInput={(e) => setName(e.currentTarget.value)} />
        <Button type="submit" variant="primary" aria-busy={create.busy || undefined}>
          Sunucu Oluştur
        </Button>
      </form>
      <div class="my-4 flex items-center gap-3 text-[0.6875rem] font-semibold text-ink-soft">
        <span class="h-px flex-1 bg-line" /> veya <span class="h-px flex-1 bg-line" />
      </div>
      <form class="flex flex-col gap-2" onSubmit={join.onSubmit} data-form="join">
        <h3 class="text-xs font-bold uppercase tracking-wide text-ink-muted">Davet Kodu ile Katıl</h3>
        <input
          class="t-input w-full rounded-xl px-3 py-2.5 font-mono text-sm"
          {...inviteValidity}
          aria-describedby={inviteRefusal.describedBy}
          required
          aria-label="Davet kodu"
          placeholder="Davet kodu..."
          value={invite}
          onInput={(e) => setInvite(e.currentTarget.value)}
        />
        <RefusalNote id={inviteRefusal.noteId} text={inviteRefusal.text} />
        <Button type="submit" variant="success" aria-busy={join.busy || undefined}>
          Katıl
        </Button>
      </form>
    </Dialog>
  );
}
