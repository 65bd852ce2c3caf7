import type { RecordId } from '../../api/records';
import { Button, TextInput } from '../../ui';
import { usePeopleActions } from './peopleContext';

/** The viewer's private note; a failed save says so and leaves the typed text in place. */
export function UserCardNote({ userId, note, setNote }: { userId: RecordId; note: string; setNote(note: string): void }) {
  const { saveFriendNote, toast, showFailure } = usePeopleActions();
  const save = async () => {
    try {
      await saveFriendNote(userId, note);
      toast('success', 'Gizli not kaydedildi.');
    } catch (error) {
      showFailure(error, 'Gizli not kaydedilemedi.');
    }
  };
  return (
    <section class="mt-4">
      <label class="mb-1.5 block text-xs font-bold text-ink-muted" for={`note-${userId}`}>
        🔒 Özel Gizli Notun (Sadece Sen Görürsün)
      </label>
      <div class="flex gap-2">
        <TextInput id={`note-${userId}`} value={note} onValue={setNote} placeholder="Örn: Valorant turnuvasından tanıştığım takım kaptanı" />
        <Button variant="primary" onClick={save}>
          Kaydet
        </Button>
      </div>
    </section>
  );
}
