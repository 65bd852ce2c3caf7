// The owner's appeal for a server the moderators closed.

import { useState } from 'preact/hooks';
import { Button, Dialog, LAYERS } from '../../ui';
import { useServerActions } from './serverContext';
import type { SuspendedServerAppeal } from './suspendedServer';

export interface SuspendedServerDialogProps {
  appeal: SuspendedServerAppeal;
  onClose(): void;
}

export function SuspendedServerDialog({ appeal, onClose: close }: SuspendedServerDialogProps) {
  const { submitBanAppeal } = useServerActions();
  const [text, setText] = useState('');
  const submit = async () => {
    if (await submitBanAppeal(appeal.serverId, text)) {
      close();
      setText('');
    }
  };
  return (
    <Dialog
      name="suspended-server"
      layer={LAYERS.suspendedAppeal}
      onClose={close}
      title={<span class="text-danger">🛡️ Kapatılan Sunucu Ban Açma Talebi</span>}
    >
      <div class="flex flex-col gap-3">
        <p class="text-sm text-ink" data-part="suspended-notice">
          {appeal.notice}
        </p>
        <p class="rounded-xl border border-amber-300 bg-amber-50 px-3 py-2 text-xs leading-relaxed text-amber-800">
          ⚠️ Yönetici talebinizi <strong>onaylarsa</strong> sunucunuz yeniden açılır fakat eski sohbet geçmişi sıfırlanır. Talep{' '}
          <strong>reddedilirse</strong> sunucu kalıcı olarak yok edilir ve e-postanız kara listeye alınır.
        </p>
        <textarea
          rows={3}
          class="t-input w-full resize-none rounded-xl px-3 py-2 text-sm"
          aria-label="Savunmanız"
          placeholder="Sunucu kurucusu olarak savunmanızı ve alacağınız önlemleri yazın (en az 10 karakter)..."
          value={text}
          onInput={(e) => setText(e.currentTarget.value)}
        />
        <Button variant="danger" block onClick={submit}>
          Sunucu Ban Açma Talebini Gönder
        </Button>
      </div>
    </Dialog>
  );
}
