// Reporting a stream or another target named by the modal that opened the dialog.

import TriangleAlert from 'lucide-react/icons/triangle-alert';
import { useState } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { Button, Dialog, useGuardedSubmit } from '../../ui';
import { usePeopleActions, usePeopleStore } from './peopleContext';
import { DEFAULT_REPORT_REASON, REPORT_REASONS } from './peopleTexts';

export interface ReportDialogProps {
  targetType: string;
  targetId: RecordId;
  label: string;
}

export function ReportDialog({ targetType, targetId, label }: ReportDialogProps) {
  const { submitReport, toast, showFailure } = usePeopleActions();
  const setModal = usePeopleStore((s) => s.setModal);
  const [reason, setReason] = useState(DEFAULT_REPORT_REASON);
  const [description, setDescription] = useState('');

  const submit = useGuardedSubmit(async () => {
    try {
      await submitReport({ target_type: targetType, target_id: targetId, reason_code: reason, description });
    } catch (error) {
      showFailure(error, 'Bildirim gönderilemedi.');
      return;
    }
    setModal(null);
    toast('success', 'Bildiriminiz inceleme ekibine iletildi.');
  });

  return (
    <Dialog
      name="report"
      width="sm"
      cardClass="max-w-[28rem]!"
      onClose={() => setModal(null)}
      title={
        <span class="flex items-center gap-2 text-warn">
          <TriangleAlert size={18} /> Şikayet Et / Bildir
        </span>
      }
    >
      <form class="flex flex-col gap-3" onSubmit={submit.onSubmit}>
        <p class="text-sm text-ink-muted">
          Hedef: <span class="font-semibold text-ink">{label}</span>
        </p>
        <select class="t-input w-full rounded-xl px-3 py-2 text-sm" value={reason} onChange={(e) => setReason(e.currentTarget.value)} aria-label="Şikayet nedeni">
          {REPORT_REASONS.map((r) => (
            <option key={r.value} value={r.value}>
              {r.label}
            </option>
          ))}
        </select>
        <textarea
          rows={3}
          class="t-input w-full resize-none rounded-xl px-3 py-2 text-sm"
          aria-label="Ek açıklama"
          placeholder="Ek açıklama (isteğe bağlı)..."
          value={description}
          onInput={(e) => setDescription(e.currentTarget.value)}
        />
        <Button type="submit" class="bg-amber-700! text-white! hover:bg-amber-800!" aria-busy={submit.busy || undefined}>
          Bildirimi Gönder
        </Button>
      </form>
    </Dialog>
  );
}
