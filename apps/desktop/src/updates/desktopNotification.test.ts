import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  MAX_NOTIFICATIONS_PER_WINDOW,
  MAX_OPEN_NOTIFICATIONS,
  NOTIFICATION_WINDOW_MS,
  resetDesktopNotifications,
  showDesktopNotification,
} from './desktopNotification';

function installFakeNotification(permission: NotificationPermission, construct?: () => void) {
  const shown: { title: string; options?: NotificationOptions; instance: FakeNotification }[] = [];
  const requestPermission = vi.fn(() => Promise.resolve<NotificationPermission>('granted'));
  class FakeNotification {
    static permission = permission;
    static requestPermission = requestPermission;
    onclick: (() => void) | null = null;
    onclose: (() => void) | null = null;
    closed = false;
    constructor(title: string, options?: NotificationOptions) {
      construct?.();
      shown.push({ title, options, instance: this });
    }
    close() {
      this.closed = true;
      this.onclose?.();
    }
  }
  vi.stubGlobal('Notification', FakeNotification);
  return { shown, requestPermission };
}

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  resetDesktopNotifications();
});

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

  it('asks an undecided user once, however many messages arrive', () => {
    const { requestPermission } = installFakeNotification('default');
    for (let i = 0; i < 50; i += 1) showDesktopNotification('Yeni mesaj', `mesaj ${i}`);
    expect(requestPermission).toHaveBeenCalledTimes(1);
  });

  it('a flood shows a few within the window, keeps only the newest open, and shows again once the window has passed', () => {
    vi.useFakeTimers();
    const { shown } = installFakeNotification('granted');
    for (let i = 0; i < 1_000; i += 1) showDesktopNotification('Yeni mesaj', `mesaj ${i}`);
    expect(shown).toHaveLength(MAX_NOTIFICATIONS_PER_WINDOW);
    const stillOpen = () => shown.filter((n) => !n.instance.closed).map((n) => n.options?.body);
    expect(stillOpen()).toEqual(['mesaj 7', 'mesaj 8', 'mesaj 9'].slice(-MAX_OPEN_NOTIFICATIONS));
    vi.advanceTimersByTime(NOTIFICATION_WINDOW_MS);
    // Closed on the desktop: the next one closes nothing else.
    shown[9].instance.close();
    showDesktopNotification('Yeni mesaj', 'son');
    expect(stillOpen()).toEqual(['mesaj 7', 'mesaj 8', 'son']);
  });

  it('reads the permission once a second at most, and sees a change after that', () => {
    vi.useFakeTimers();
    const fake = installFakeNotification('denied');
    const reads = vi.fn(() => current);
    let current: NotificationPermission = 'denied';
    Object.defineProperty(Notification, 'permission', { get: reads, configurable: true });
    for (let i = 0; i < 100; i += 1) showDesktopNotification('Yeni mesaj', `mesaj ${i}`);
    expect(reads).toHaveBeenCalledTimes(1);
    current = 'granted';
    vi.advanceTimersByTime(1_000);
    showDesktopNotification('Yeni mesaj', 'izinli');
    expect(fake.shown.map((n) => n.options?.body)).toEqual(['izinli']);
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
