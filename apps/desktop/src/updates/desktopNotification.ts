// System notifications for messages, calls and updates. They are a nicety: nothing here may fail
// the caller, and an undecided permission is asked for instead of showing anything.

export function showDesktopNotification(title: string, body: string, onClick?: () => void): void {
  try {
    if (typeof Notification === 'undefined') return;
    if (Notification.permission === 'granted') {
      const notification = new Notification(title, { body, silent: false });
      notification.onclick = () => {
        window.focus();
        onClick?.();
      };
    } else if (Notification.permission === 'default') {
      void Notification.requestPermission().catch(() => undefined);
    }
  } catch {
    // Some web views expose the API but refuse to construct notifications.
  }
}
