import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { latestOnly } from '../../lib/latestOnly';
import { usePeopleActions } from './peopleContext';
import type { UserCardRecord } from './peopleRecords';

export interface UserCardData {
  record: UserCardRecord | null;
  banner: string | null;
  note: string;
  setNote(note: string): void;
  /** Fetches the shown user's record again; an answer for a user the card has left is dropped. */
  reload(forUserId: RecordId): Promise<void>;
}

/**
 * The card's record, banner and note for the user it shows. Switching users clears them at once, and
 * only the newest load may fill them: a slow answer (or banner) for the previous user never lands.
 */
export function useUserCard(userId: RecordId): UserCardData {
  const [record, setRecord] = useState<UserCardRecord | null>(null);
  const [banner, setBanner] = useState<string | null>(null);
  const [note, setNote] = useState('');
  const { fetchUserCard, bannerAddress, store } = usePeopleActions();
  const [latest] = useState(() => latestOnly<'card'>());
  const shown = useRef(userId);
  shown.current = userId;

  const load = useCallback(
    async (forUserId: RecordId, fillNote: boolean) => {
      const ticket = latest.start('card');
      let answer: UserCardRecord;
      try {
        answer = await fetchUserCard(forUserId);
      } catch {
        // The card keeps showing what its opener passed in.
        return;
      }
      if (!ticket.isCurrent()) return;
      setRecord(answer);
      if (fillNote) setNote(answer.secret_note ?? '');
      if (answer.cosmetics) store.getState().upsertUserCosmetics(answer.cosmetics);
      const address = await bannerAddress(answer.banner_url);
      if (ticket.isCurrent()) setBanner(address);
    },
    [latest, fetchUserCard, bannerAddress, store],
  );

  useEffect(() => {
    setRecord(null);
    setBanner(null);
    setNote('');
    void load(userId, true);
    return () => latest.cancel('card');
  }, [userId, load, latest]);

  const reload = useCallback(
    async (forUserId: RecordId) => {
      if (shown.current === forUserId) await load(forUserId, false);
    },
    [load],
  );

  return { record, banner, note, setNote, reload };
}
