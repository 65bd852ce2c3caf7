import { afterEach, describe, expect, it, vi } from 'vitest';
import { showDesktopNotification } from './desktopNotification';

function installFakeNotification(permission: NotificationPermission, construct?: () => void) {
  const shown: { title: string; options?: NotificationOptions; instance: { onclick: (() => void) | null } }[] = [];
  const requestPermission = vi.fn(() => Promise.resolve<NotificationPermission>('granted'));
  class FakeNotification {
    static permission = permission;
    static requestPermission = requestPermission;
    onclick: (() => void) | null = null;
    constructor(title: string, options?: NotificationOptions) {
      construct?.();
      shown.push({ title, options, instance: this });
    }
  }
  vi.stubGlobal('Notification', FakeNotification);
  return { shown, requestPermission };
}

afterEach(() => vi.unstubAllGlobals());

describe('showDesktopNotification', () => {
  it.each([
    ['granted', 1, 0],
    ['default', 0, 1],
    ['denied', 0, 0],
  ] as const)('with permission %s shows %d and asks %d times', (permission, shownCount, asked) => {
    const { shown, requestPermission } = installFakeNotification(permission);
    showDesktopNotification('Başlık', 'Gövde');
    expect(shown).toHaveLength(shownCount);
    expect(requestPermission).toHaveBeenCalledTimes(asked);
  });

  it('shows title and body with sound, and a click focuses the window before the action', () => {
    const { shown } = installFakeNotification('granted');
    const order: string[] = [];
    const focus = vi.spyOn(window, 'focus').mockImplementation(() => order.push('focus'));
    showDesktopNotification('Yeni mesaj', 'Merhaba', () => order.push('action'));
    expect(shown[0].title).toBe('Yeni mesaj');
    expect(shown[0].options).toMatchObject({ body: 'Merhaba', silent: false });
    shown[0].instance.onclick?.();
    expect(order).toEqual(['focus', 'action']);
    focus.mockRestore();
  });

  it('swallows a web view that refuses to build notifications', () => {
    installFakeNotification('granted', () => {
      throw new Error('Illegal constructor');
    });
    expect(() => showDesktopNotification('a', 'b')).not.toThrow();
  });
});
