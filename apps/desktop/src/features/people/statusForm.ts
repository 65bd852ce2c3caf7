import type { CosmeticsRecord, PresenceStatus } from '../../api/records';
import type { RichStatusUpdate } from '../../api/endpoints';

export interface StatusForm {
  presence: PresenceStatus;
  emoji: string;
  text: string;
  game: string;
}

export const DEFAULT_STATUS_EMOJI = '🔥';

/** The picker starts online whatever the current presence, with the user's own status texts. */
export function initialStatusForm(cosmetics: CosmeticsRecord | null | undefined): StatusForm {
  return {
    presence: 'online',
    emoji: cosmetics?.custom_status_emoji || DEFAULT_STATUS_EMOJI,
    text: cosmetics?.custom_status_text || '',
    game: cosmetics?.game_activity || '',
  };
}

/** A game being played outranks the chosen presence; the texts go as typed. */
export function statusUpdate(form: StatusForm): RichStatusUpdate {
  return {
    presence: form.game.trim() !== '' ? 'in_game' : form.presence,
    custom_status_emoji: form.emoji,
    custom_status_text: form.text,
    game_activity: form.game,
  };
}

export const CLEARED_STATUS: RichStatusUpdate = {
  presence: 'online',
  custom_status_emoji: '',
  custom_status_text: '',
  game_activity: '',
};
