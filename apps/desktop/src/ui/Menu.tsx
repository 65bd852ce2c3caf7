import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';

export interface MenuItem {
  label: string;
  icon?: ComponentChildren;
  danger?: boolean;
  onSelect: () => void;
}

/** A button that opens a short list of actions; a click outside or Escape closes it. */
export function Menu({ label, trigger, items, align = 'right' }: { label: string; trigger: ComponentChildren; items: readonly MenuItem[]; align?: 'left' | 'right' }) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return undefined;
    const onPointer = (event: MouseEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    document.addEventListener('mousedown', onPointer);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPointer);
      document.removeEventListener('keydown', onKey);
    };
  }, [open]);

  return (
    <div ref={root} class="relative inline-flex">
      <button
        type="button"
        aria-label={label}
        title={label}
        aria-haspopup="menu"
        aria-expanded={open}
        class="t-smooth rounded-lg p-1.5 text-ink-soft hover:bg-hover hover:text-ink"
        onClick={() => setOpen((o) => !o)}
      >
        {trigger}
      </button>
      {open ? (
        <div role="menu" class={`t-float absolute top-full z-[60] mt-1 min-w-44 rounded-xl p-1 ${align === 'right' ? 'right-0' : 'left-0'}`}>
          {items.map((item) => (
            <button
              key={item.label}
              type="button"
              role="menuitem"
              class={`flex w-full items-center gap-2 rounded-lg px-2.5 py-2 text-left text-sm hover:bg-hover ${item.danger ? 'text-danger' : 'text-ink'}`}
              onClick={() => {
                setOpen(false);
                item.onSelect();
              }}
            >
              {item.icon}
              {item.label}
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}
