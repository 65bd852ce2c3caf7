// The composer's rules that need no page: typing notices, the text box height, the poll form,
// the schedule time and the text a failed send puts back.

/** A typing notice goes out at most once in this time, for all conversations together. */
export const TYPING_NOTICE_INTERVAL_MS = 3_000;

/**
 * Whether a typing notice may go out now. Times come from a monotonic clock; should one ever run
 * backwards all the same (a wall clock set back), a notice is due at once rather than after the
 * time it went back.
 */
export function typingNoticeDue(now: number, lastNoticeAt: number | null): boolean {
  return lastNoticeAt === null || now < lastNoticeAt || now - lastNoticeAt > TYPING_NOTICE_INTERVAL_MS;
}

export const TEXT_BOX_MIN_PX = 36;
export const TEXT_BOX_MAX_PX = 144;

export function textBoxHeight(contentHeight: number): number {
  return Math.min(TEXT_BOX_MAX_PX, Math.max(TEXT_BOX_MIN_PX, contentHeight));
}

export const MAX_POLL_OPTIONS = 5;

/** The poll to create, or null when the question is blank or fewer than two options remain. */
export function pollDraft(question: string, options: string[]): { question: string; options: string[] } | null {
  const kept = options.map((o) => o.trim()).filter((o) => o !== '');
  const trimmed = question.trim();
  return trimmed === '' || kept.length < 2 ? null : { question: trimmed, options: kept };
}

/** A local date-and-time input's value as an ISO 8601 UTC instant, or null when it does not parse. */
export function scheduleInstant(localValue: string): string | null {
  const at = new Date(localValue);
  return localValue === '' || Number.isNaN(at.getTime()) ? null : at.toISOString();
}

/**
 * The box after a failed send: the unsent text in front of whatever was typed since, joined by a
 * line feed, so neither is lost.
 */
export function restoredDraft(unsent: string, typedSince: string): string {
  return typedSince === '' ? unsent : `${unsent}\n${typedSince}`;
}

/** A sticker is stored under its file name without the final ".png"; the "sticker_" prefix stays. */
export function stickerTitleOf(fileName: string): string {
  return fileName.replace(/\.png$/, '');
}
