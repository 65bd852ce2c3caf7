// Renders a component into the test document and cleans it up after the test.

import type { ComponentChild } from 'preact';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach } from 'vitest';

const mounted = new Set<HTMLElement>();

afterEach(() => {
  for (const host of mounted) {
    act(() => render(null, host));
    host.remove();
  }
  mounted.clear();
});

export interface Rendered {
  host: HTMLElement;
  /** The first element matching a selector, or null. */
  find<E extends Element = HTMLElement>(selector: string): E | null;
  findAll<E extends Element = HTMLElement>(selector: string): E[];
  /** Text of every match, trimmed. */
  texts(selector: string): string[];
  /** Clicks an element (by selector or itself) inside act. */
  click(target: string | Element): void;
  /** Types a value into an input inside act, as a user's input event would. */
  type(target: string | Element, value: string): void;
  key(target: string | Element, key: string, init?: KeyboardEventInit): void;
  rerender(ui: ComponentChild): void;
}

function element(host: HTMLElement, target: string | Element): Element {
  const el = typeof target === 'string' ? host.querySelector(target) : target;
  if (!el) throw new Error(`nothing matches ${String(target)}`);
  return el;
}

export function renderUi(ui: ComponentChild): Rendered {
  const host = document.createElement('div');
  document.body.append(host);
  mounted.add(host);
  act(() => render(ui, host));
  return {
    host,
    find: (selector) => host.querySelector(selector),
    findAll: (selector) => Array.from(host.querySelectorAll(selector)),
    texts: (selector) => Array.from(host.querySelectorAll(selector), (e) => (e.textContent ?? '').trim()),
    click: (target) => act(() => (element(host, target) as HTMLElement).click()),
    type: (target, value) =>
      act(() => {
        const input = element(host, target) as HTMLInputElement;
        input.value = value;
        input.dispatchEvent(new Event('input', { bubbles: true }));
      }),
    key: (target, key, init = {}) =>
      act(() => {
        element(host, target).dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init }));
      }),
    rerender: (next) => act(() => render(next, host)),
  };
}

/** Lets pending promise callbacks run, inside act so the components see their results. */
export async function settle(rounds = 5): Promise<void> {
  for (let i = 0; i < rounds; i += 1) {
    await act(async () => {
      await Promise.resolve();
    });
  }
}
