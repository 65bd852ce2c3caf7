import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../store';
import { renderUi } from '../testing';
import { Toast, TOAST_DURATION_MS } from './Toast';

beforeEach(() => clientStore.setState({ toast: null }));

describe('Toast live regions', () => {
  it.each([
    ['success', 'polite'],
    ['info', 'polite'],
    ['error', 'assertive'],
  ] as const)('puts a %s toast into the %s live region that was on the page before it', (kind, live) => {
    const ui = renderUi(<Toast />);
    const region = ui.find(`[aria-live="${live}"]`);
    expect(region?.textContent).toBe('');
    act(() => clientStore.getState().showToast(kind, 'Kaydedildi.'));
    expect(ui.find(`[aria-live="${live}"]`)).toBe(region);
    expect(region?.querySelector('[data-part="toast"]')?.textContent).toBe('Kaydedildi.');
    expect(ui.findAll('[data-part="toast"]')).toHaveLength(1);
  });

  it('shows the same words raised again as a new toast, to be read again', () => {
    const ui = renderUi(<Toast />);
    act(() => clientStore.getState().showToast('error', 'Mesaj gönderilemedi.'));
    const first = ui.find('[data-part="toast"]');
    act(() => clientStore.getState().showToast('error', 'Mesaj gönderilemedi.'));
    expect(ui.find('[data-part="toast"]')).not.toBe(first);
  });
});

describe('Toast time', () => {
  it('stays under the pointer and goes its full time after the pointer left', () => {
    vi.useFakeTimers();
    try {
      const ui = renderUi(<Toast />);
      act(() => clientStore.getState().showToast('info', 'Kopyalandı'));
      act(() => void ui.find('[data-part="toast"]')!.dispatchEvent(new MouseEvent('mouseenter')));
      act(() => void vi.advanceTimersByTime(TOAST_DURATION_MS * 3));
      expect(ui.find('[data-part="toast"]')).not.toBeNull();
      act(() => void ui.find('[data-part="toast"]')!.dispatchEvent(new MouseEvent('mouseleave')));
      act(() => void vi.advanceTimersByTime(TOAST_DURATION_MS - 1));
      expect(ui.find('[data-part="toast"]')).not.toBeNull();
      act(() => void vi.advanceTimersByTime(1));
      expect(ui.find('[data-part="toast"]')).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});
