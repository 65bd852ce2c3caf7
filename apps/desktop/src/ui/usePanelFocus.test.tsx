import { act } from 'preact/test-utils';
import { useState } from 'preact/hooks';
import { describe, expect, it } from 'vitest';
import { renderUi, type Rendered } from '../testing/render';
import { usePanelFocus } from './usePanelFocus';

function Panel({ onClose, withField = true }: { onClose(): void; withField?: boolean }) {
  const panel = usePanelFocus<HTMLDivElement>(onClose);
  return (
    <div ref={panel.ref} onKeyDown={panel.onKeyDown} data-part="panel">
      <button type="button" data-part="close" onClick={onClose}>
        Kapat
      </button>
      {withField ? <input data-part="field" /> : null}
      <button
        type="button"
        data-part="own-escape"
        onKeyDown={(event) => {
          if (event.key === 'Escape') event.preventDefault();
        }}
      >
        Menü
      </button>
    </div>
  );
}

/** A trigger inside a focusable row that drops the trigger once the focus leaves the row (as a message's bar does). */
function Harness({ dropTrigger = false, withField = true }: { dropTrigger?: boolean; withField?: boolean }) {
  const [open, setOpen] = useState(false);
  const [inRow, setInRow] = useState(true);
  return (
    <>
      <div
        tabIndex={-1}
        data-part="row"
        onFocusIn={() => setInRow(true)}
        onFocusOut={(event) => setInRow((event.currentTarget as HTMLElement).contains(event.relatedTarget as Node | null))}
      >
        {dropTrigger && !inRow ? null : (
          <button type="button" data-part="trigger" onClick={() => setOpen((was) => !was)}>
            Aç
          </button>
        )}
      </div>
      {open ? <Panel onClose={() => setOpen(false)} withField={withField} /> : null}
      <button type="button" data-part="elsewhere" onClick={() => setOpen(false)}>
        Başka
      </button>
    </>
  );
}

const focused = () => (document.activeElement as HTMLElement | null)?.dataset.part ?? document.activeElement?.tagName;

function openFromTrigger(ui: Rendered) {
  const trigger = ui.find('[data-part="trigger"]') as HTMLElement;
  act(() => trigger.focus());
  ui.click(trigger);
}

describe('usePanelFocus', () => {
  it.each([
    ['its first field', true, 'field'],
    ['its first control when it has no field', false, 'close'],
  ])('moves the focus into the panel as it opens: %s', (_name, withField, expected) => {
    const ui = renderUi(<Harness withField={withField} />);
    openFromTrigger(ui);
    expect(focused()).toBe(expected);
  });

  it.each([
    ['Escape', (ui: Rendered) => ui.key(document.activeElement as HTMLElement, 'Escape'), 'trigger'],
    ['its close button', (ui: Rendered) => ui.click('[data-part="close"]'), 'trigger'],
    [
      'a control outside that took the focus',
      (ui: Rendered) => {
        act(() => (ui.find('[data-part="elsewhere"]') as HTMLElement).focus());
        ui.click('[data-part="elsewhere"]');
      },
      'elsewhere',
    ],
  ])('closed by %s, it leaves the focus where it belongs', (_name, close, expected) => {
    const ui = renderUi(<Harness />);
    openFromTrigger(ui);
    close(ui);
    expect(ui.find('[data-part="panel"]')).toBeNull();
    expect(focused()).toBe(expected);
  });

  it('hands the focus to the row that held a trigger gone meanwhile', () => {
    const ui = renderUi(<Harness dropTrigger />);
    openFromTrigger(ui);
    expect(ui.find('[data-part="trigger"]')).toBeNull();
    ui.key(document.activeElement as HTMLElement, 'Escape');
    expect(focused()).toBe('row');
  });

  it('stays open for an Escape a control inside handled itself', () => {
    const ui = renderUi(<Harness />);
    openFromTrigger(ui);
    act(() => (ui.find('[data-part="own-escape"]') as HTMLElement).focus());
    ui.key('[data-part="own-escape"]', 'Escape');
    expect(ui.find('[data-part="panel"]')).not.toBeNull();
  });
});
