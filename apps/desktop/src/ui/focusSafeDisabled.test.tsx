import { render, type ComponentChild } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Button } from './Button';
import { IconButton } from './IconButton';
import { Toggle } from './Toggle';

const hosts: HTMLElement[] = [];
afterEach(() => {
  for (const host of hosts.splice(0)) {
    act(() => render(null, host));
    host.remove();
  }
});

/** Renders into a host of its own; `rerender` draws the next state into the same host. */
function renderUi(ui: ComponentChild) {
  const host = document.createElement('div');
  document.body.append(host);
  hosts.push(host);
  act(() => render(ui, host));
  return {
    find: <E extends Element>(selector: string) => host.querySelector<E>(selector),
    click: (element: HTMLElement) => act(() => element.click()),
    rerender: (next: ComponentChild) => act(() => render(next, host)),
  };
}

const press = vi.fn();
const controls: Array<[string, (disabled: boolean) => ComponentChild]> = [
  ['Button', (disabled) => <Button disabled={disabled} onClick={press}>Kaydet</Button>],
  ['IconButton', (disabled) => <IconButton label="Kaydet" disabled={disabled} onClick={press}>+</IconButton>],
  ['Toggle', (disabled) => <Toggle label="Kaydet" checked={false} disabled={disabled} onChange={press} />],
];

describe('a button disabled while it holds the focus', () => {
  it.each(controls)('%s keeps the focus, refuses presses, and takes the real disabled state once the focus left', (_, control) => {
    press.mockClear();
    const ui = renderUi(
      <div>
        {control(false)}
        <input />
      </div>,
    );
    const button = ui.find<HTMLButtonElement>('button')!;
    act(() => button.focus());
    ui.rerender(
      <div>
        {control(true)}
        <input />
      </div>,
    );
    expect(document.activeElement).toBe(button);
    expect(button.disabled).toBe(false);
    expect(button.getAttribute('aria-disabled')).toBe('true');
    ui.click(button);
    expect(press).not.toHaveBeenCalled();

    act(() => ui.find<HTMLInputElement>('input')!.focus());
    expect(button.disabled).toBe(true);
    expect(button.hasAttribute('aria-disabled')).toBe(false);
  });

  it('a submit button held that way does not send its form', () => {
    const submit = vi.fn((event: Event) => event.preventDefault());
    const form = (disabled: boolean) => (
      <form onSubmit={submit}>
        <Button type="submit" disabled={disabled}>
          Kaydet
        </Button>
      </form>
    );
    const ui = renderUi(form(false));
    const button = ui.find<HTMLButtonElement>('button')!;
    act(() => button.focus());
    ui.rerender(form(true));
    ui.click(button);
    expect(submit).not.toHaveBeenCalled();
  });

  it('a button that was never focused is simply disabled', () => {
    const ui = renderUi(<Button disabled>Kaydet</Button>);
    expect(ui.find<HTMLButtonElement>('button')!.disabled).toBe(true);
  });
});
