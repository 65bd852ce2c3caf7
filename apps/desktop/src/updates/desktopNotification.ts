// System notifications for messages, calls and updates. They are a nicety: nothing here may fail
// the caller, and an undecided permission is asked for instead of showing anything.

/**
 * Notifications this page keeps open at most. Each one the desktop still shows holds an object in
 * the page until it is closed, and a busy evening (or a broken service) sends thousands: beyond
 * these, the oldest is closed.
 */
export const MAX_OPEN_NOTIFICATIONS = 3;

/**
 * How long a read of the permission stands. Reading it asks the browser synchronously, about a
 * millisecond each time: a flood of messages must not pay that once per message.
 */
const PERMISSION_READ_MS = 1_000;

/**
 * At most this many new notifications in any NOTIFICATION_WINDOW_MS: more than one a second is
 * more than anyone reads, and each costs the page a round trip to the system; a flood from a broken
 * service would otherwise hold up the open conversation for seconds. The in-app notice still shows
 * the newest message.
 */
export const MAX_NOTIFICATIONS_PER_WINDOW = 10;
export const NOTIFICATION_WINDOW_MS = 10_000;

const open: Notification[] = [];
const recentShows: number[] = [];
let permissionRead: { value: NotificationPermission; at: number } | null = null;
// Asked once per page: asking on every message that arrives while the user has not decided yet
// would queue one prompt per message.
let permissionAsked = false;

function permission(): NotificationPermission {
  const now = Date.now();
  if (!permissionRead || now - permissionRead.at >= PERMISSION_READ_MS || now < permissionRead.at) {
    permissionRead = { value: Notification.permission, at: now };
  }
  return permissionRead.value;
}

function forget(notification: Notification): void {
  const at = open.indexOf(notification);
  if (at >= 0) open.splice(at, 1);
}

export function showDesktopNotification(title: string, body: string, onClick?: () => void): void {
  try {
    if (typeof Notification === 'undefined') return;
    const allowed = permission();
    if (allowed === 'granted') {
      const now = Date.now();
      while (recentShows.length > 0 && (now - recentShows[0] >= NOTIFICATION_WINDOW_MS || now < recentShows[0])) recentShows.shift();
      if (recentShows.length >= MAX_NOTIFICATIONS_PER_WINDOW) return;
      recentShows.push(now);
      const notification = new Notification(title, { body, silent: false });
      notification.onclick = () => {
        window.focus();
        onClick?.();
      };
      notification.onclose = () => forget(notification);
      open.push(notification);
      while (open.length > MAX_OPEN_NOTIFICATIONS) open.shift()?.close();
    } else if (allowed === 'default' && !permissionAsked) {
      permissionAsked = true;
      void Notification.requestPermission()
        .then((answer) => void (permissionRead = { value: answer, at: Date.now() }))
        .catch(() => undefined);
    }
  } catch {
    // Some web views expose the API but refuse to construct notifications.
  }
}

/** Forgets what this page showed and asked, as a page load would; for tests. */
export function resetDesktopNotifications(): void {
  open.length = 0;
  recentShows.length = 0;
  permissionAsked = false;
  permissionRead = null;
}
