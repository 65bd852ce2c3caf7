// Sends the privacy switches to the service. Each change asks for a whole record; records go one at
// a time and always the latest one wanted, so a slow earlier answer can never leave the service
// holding an older choice than the one the switches show. A failed save puts the switches back to
// the record the service last confirmed.

import type { PrivacySettings } from '../../../api/endpoints';

export const PRIVACY_SAVED_TEXT = 'Gizlilik ayarlarınız kaydedildi.';
export const PRIVACY_FAILED_TEXT = 'Gizlilik ayarları kaydedilemedi.';

export interface PrivacySyncDeps {
  send(record: PrivacySettings): Promise<unknown>;
  /** What the switches show. */
  show(record: PrivacySettings): void;
  saved(): void;
  failed(): void;
}

export interface PrivacySync {
  /** The switches show `record` at once; it is sent when the service is free. */
  change(record: PrivacySettings): void;
  /** Nothing is shown or reported any more (the dialog closed); a save in flight still finishes. */
  dispose(): void;
}

export function createPrivacySync(confirmedAtStart: PrivacySettings, deps: PrivacySyncDeps): PrivacySync {
  let confirmed = confirmedAtStart;
  let wanted = confirmedAtStart;
  let sending = false;
  let disposed = false;

  const pump = async () => {
    sending = true;
    let lastFailed = false;
    while (wanted !== confirmed) {
      const record = wanted;
      try {
        await deps.send(record);
        confirmed = record;
        lastFailed = false;
      } catch {
        lastFailed = true;
        // A newer wish goes out next; without one, the switches return to what the service holds.
        if (wanted === record) wanted = confirmed;
      }
    }
    sending = false;
    if (disposed) return;
    if (lastFailed) {
      deps.show(confirmed);
      deps.failed();
    } else {
      deps.saved();
    }
  };

  return {
    change(record) {
      if (disposed) return;
      wanted = record;
      deps.show(record);
      if (!sending) void pump();
    },
    dispose() {
      disposed = true;
    },
  };
}
