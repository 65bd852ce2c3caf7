import type { TargetedEvent } from 'preact';
import { useId, useState } from 'preact/hooks';

type Checked = HTMLInputElement | HTMLTextAreaElement | HTMLSelectElement;

/**
 * The invalid state a form field tells assistive technology: valid until a submit or a check fails
 * on it (the page's own `invalid` event), valid again once its value passes. An older engine reads
 * a required field that is still empty as invalid, before anything was typed into it; the state
 * set here overrides that. A caller that checks the value itself passes its verdict as `failed`.
 * Spread the answer onto the field, before the field's own handlers.
 */
export function useFieldValidity(failed?: boolean) {
  const [refused, setRefused] = useState(false);
  return {
    'aria-invalid': failed ?? refused,
    onInvalid: () => setRefused(true),
    onInputCapture: (event: TargetedEvent<Checked>) => {
      if (refused && event.currentTarget.validity.valid) setRefused(false);
    },
  };
}

/**
 * A value the service refused (an invite code, a two-factor code): the field reads invalid, described
 * by the service's words, for as long as it holds that value, so the user's change clears it. Give
 * `failed` to useFieldValidity (or as TextInput's aria-invalid), `describedBy` as the field's
 * aria-describedby, and draw a RefusalNote with `noteId` and `text` beside it.
 */
export function useRefusal(value: string) {
  const [refusal, setRefusal] = useState<{ value: string; text: string } | null>(null);
  const noteId = useId();
  const text = refusal !== null && refusal.value === value ? refusal.text : null;
  return {
    /** What the service said of the value sent; null (no answer to it) marks nothing. */
    refuse: (sent: string, words: string | null) => setRefusal(words === null ? null : { value: sent, text: words }),
    failed: text !== null ? true : undefined,
    describedBy: text !== null ? noteId : undefined,
    noteId,
    text,
  };
}
