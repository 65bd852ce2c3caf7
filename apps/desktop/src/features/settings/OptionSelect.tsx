import { useFieldLabelledBy } from '../../ui';

export interface SelectOption {
  id: string;
  label: string;
}

const SELECT_CLASS = 't-input rounded-xl px-3 py-2.5 text-sm';

/** A drop-down of fixed choices; `label` names it for screen readers when no field label does. */
export function OptionSelect({
  value,
  options,
  onChange,
  label,
  wide = true,
}: {
  value: string;
  options: readonly SelectOption[];
  onChange: (id: string) => void;
  label?: string;
  /** Fill the width of the parent, or only as wide as the choices. */
  wide?: boolean;
}) {
  // Named by the field's own words: the label that wraps the drop-down also holds whatever stands
  // beside it (the density button), whose name would otherwise be read as part of the choice's.
  const labelledBy = useFieldLabelledBy(label);
  return (
    <select class={`${SELECT_CLASS} ${wide ? 'w-full' : 'w-auto'}`} aria-label={label} aria-labelledby={labelledBy} value={value} onChange={(e) => onChange(e.currentTarget.value)}>
      {options.map((option) => (
        <option key={option.id} value={option.id}>
          {option.label}
        </option>
      ))}
    </select>
  );
}
