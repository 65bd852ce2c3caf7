import type { TargetedEvent } from 'preact';
import { useState } from 'preact/hooks';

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
