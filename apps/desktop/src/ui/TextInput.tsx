import type { InputHTMLAttributes } from 'preact';
import { forwardRef } from 'preact/compat';
import { useFieldLabelledBy } from './Field';
import { useFieldValidity } from './useFieldValidity';

export const INPUT_CLASS = 't-input w-full rounded-xl px-3.5 py-2.5 text-sm';

export type TextInputProps = Omit<InputHTMLAttributes<HTMLInputElement>, 'onInput' | 'value'> & {
  value: string;
  onValue: (value: string) => void;
};

export const TextInput = forwardRef<HTMLInputElement, TextInputProps>(function TextInput({ value, onValue, class: extra, ...rest }, ref) {
  const labelledBy = useFieldLabelledBy(rest['aria-label']);
  const validity = useFieldValidity(typeof rest['aria-invalid'] === 'boolean' ? rest['aria-invalid'] : undefined);
  return (
    <input
      aria-labelledby={labelledBy}
      {...validity}
      {...rest}
      aria-invalid={validity['aria-invalid']}
      ref={ref}
      class={`${INPUT_CLASS} ${typeof extra === 'string' ? extra : ''}`}
      value={value}
      onInput={(event) => onValue(event.currentTarget.value)}
    />
  );
});
