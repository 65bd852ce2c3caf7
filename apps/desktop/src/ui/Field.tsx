import type { ComponentChildren } from 'preact';
import { createContext } from 'preact';
import { useContext, useId } from 'preact/hooks';

/**
 * The id of the words of the field a control stands in. A label that wraps its control names it
 * by all its text, a button beside the field included ("Şifre Şifreyi göster"): the control is
 * named by the label's own words instead.
 */
const FieldLabelContext = createContext<string | undefined>(undefined);

/**
 * The aria-labelledby of a control inside a Field: the field's own words, unless the control carries a
 * name of its own.
 */
export function useFieldLabelledBy(ownName: unknown): string | undefined {
  const fieldLabel = useContext(FieldLabelContext);
  return ownName ? undefined : fieldLabel;
}

/** A label above its control, with an optional note at the label's right. */
export function Field({ label, aside, children }: { label: string; aside?: ComponentChildren; children: ComponentChildren }) {
  const labelId = useId();
  return (
    <label class="flex flex-col gap-1.5">
      <span class="flex items-center justify-between gap-2 text-xs font-semibold text-ink-muted">
        <span id={labelId}>{label}</span>
        {aside}
      </span>
      <FieldLabelContext.Provider value={labelId}>{children}</FieldLabelContext.Provider>
    </label>
  );
}

/**
 * The words a field is described by while the service refuses its value, for assistive technology:
 * the toast that said them goes away, the field's state stays.
 */
export function RefusalNote({ id, text }: { id: string; text: string | null }) {
  return text === null ? null : (
    <span id={id} class="sr-only">
      {text}
    </span>
  );
}
