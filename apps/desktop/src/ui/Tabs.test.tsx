import { render, type ComponentChild } from 'preact';
import { act } from 'preact/test-utils';
import { useState } from 'preact/hooks';
import { afterEach, describe, expect, it } from 'vitest';
import { rovingGroupKeys } from './roving';
import { Tabs } from './Tabs';

const hosts: HTMLElement[] = [];
afterEach(() => {
  for (const host of hosts.splice(0)) {
    act(() => render(null, host));
    host.remove();
  }
});

function mount(ui: ComponentChild): HTMLElement {
  const host = document.createElement('div');
  document.body.append(host);
  hosts.push(host);
  act(() => render(ui, host));
  return host;
}

const press = (key: string) =>
  act(() => {
    document.activeElement?.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  });
const focused = () => (document.activeElement as HTMLElement | null)?.dataset.item ?? (document.activeElement as HTMLElement | null)?.dataset.tab;

const TABS = [
  { id: 'a', label: 'Birinci' },
  { id: 'b', label: 'İkinci' },
  { id: 'c', label: 'Üçüncü' },
] as const;

function TabRow() {
  const [value, setValue] = useState<'a' | 'b' | 'c'>('a');
  return <Tabs tabs={TABS} value={value} onChange={setValue} label="Sekmeler" />;
}

const RADIO_KEYS = rovingGroupKeys('radio', { orientation: 'both', wrap: true });

/** A radio group with a disabled item and a field of its own among the items. */
function RadioGroup() {
  const [value, setValue] = useState('x');
  const item = (id: string, disabled = false) => (
    <button type="button" role="radio" data-item={id} aria-checked={value === id} tabIndex={value === id ? 0 : -1} disabled={disabled} onClick={() => setValue(id)}>
      {id}
    </button>
  );
  return (
    <div role="radiogroup" onKeyDown={RADIO_KEYS} data-value={value}>
      {item('x')}
      {item('y', true)}
      <input data-item="field" />
      {item('z')}
    </div>
  );
}

describe('tab and radio groups by keyboard', () => {
  it.each([
    [['ArrowRight'], 'b'],
    [['ArrowRight', 'ArrowRight', 'ArrowRight'], 'a'],
    [['ArrowLeft'], 'c'],
    [['End'], 'c'],
    [['End', 'Home'], 'a'],
    [['ArrowDown'], 'a'],
  ])('a row of tabs: %j moves the focus and the choice to %s', (keys, expected) => {
    const host = mount(<TabRow />);
    act(() => (host.querySelector('[data-tab="a"]') as HTMLElement).focus());
    for (const key of keys) press(key);
    expect(focused()).toBe(expected);
    expect(Array.from(host.querySelectorAll('[role="tab"]'), (t) => (t as HTMLElement).tabIndex)).toEqual(TABS.map((t) => (t.id === expected ? 0 : -1)));
    expect(host.querySelector('[aria-selected="true"]')?.getAttribute('data-tab')).toBe(expected);
  });

  it.each([
    ['ArrowDown', 'z'],
    ['ArrowRight', 'z'],
    ['ArrowUp', 'z'],
    ['End', 'z'],
  ])('a radio group skips a disabled item: %s from the first reaches %s', (key, expected) => {
    const host = mount(<RadioGroup />);
    act(() => (host.querySelector('[data-item="x"]') as HTMLElement).focus());
    press(key);
    expect(focused()).toBe(expected);
    expect(host.querySelector('[role="radiogroup"]')?.getAttribute('data-value')).toBe(expected);
  });

  it('leaves the keys of a field inside the group to the field', () => {
    const host = mount(<RadioGroup />);
    act(() => (host.querySelector('[data-item="field"]') as HTMLElement).focus());
    press('ArrowDown');
    expect(focused()).toBe('field');
    expect(host.querySelector('[role="radiogroup"]')?.getAttribute('data-value')).toBe('x');
  });
});
