import { afterEach, describe, expect, it, vi } from 'vitest';
import { renderUi, settle } from '../../testing';
import { SwitchRow } from './SwitchRow';
import { TRAY_UNAVAILABLE_TEXT, useTrayMissing } from './useTrayMissing';

function TraySwitch() {
  const trayMissing = useTrayMissing();
  return <SwitchRow label="tepsi" checked onChange={() => undefined} hint={trayMissing ? TRAY_UNAVAILABLE_TEXT : undefined} />;
}

function hostAnswering(answer: () => Promise<unknown>) {
  window.__TOMIZA_IPC__ = { invoke: vi.fn(answer), listen: vi.fn(), unlisten: vi.fn() };
}

describe('the tray switch without a tray', () => {
  afterEach(() => {
    delete window.__TOMIZA_IPC__;
  });

  it.each([
    ['the host has no tray', () => Promise.resolve(false), true],
    ['the host has a tray', () => Promise.resolve(true), false],
    ['the host fails to answer', () => Promise.reject(new Error('x')), false],
  ])('when %s, the note shows: %s', async (_case, answer, shown) => {
    hostAnswering(answer);
    const ui = renderUi(<TraySwitch />);
    await settle();
    expect(ui.host.textContent?.includes(TRAY_UNAVAILABLE_TEXT)).toBe(shown);
  });

  it('in a plain browser says nothing', async () => {
    const ui = renderUi(<TraySwitch />);
    await settle();
    expect(ui.host.textContent).not.toContain(TRAY_UNAVAILABLE_TEXT);
  });
});
