import { describe, expect, it, vi } from 'vitest';
import type { PrivacySettings } from '../../../api/endpoints';
import { createPrivacySync } from './privacySync';

const loaded: PrivacySettings = {
  direct_p2p_trusted_only: false,
  show_read_receipts: true,
  show_typing_indicator: true,
  allow_dms_from_non_friends: false,
};

/** A service whose answers the test hands out one by one. */
function slowService() {
  const received: PrivacySettings[] = [];
  const pending: { resolve: () => void; reject: () => void }[] = [];
  let held: PrivacySettings = loaded;
  const send = vi.fn((record: PrivacySettings) => {
    received.push(record);
    return new Promise<void>((resolve, reject) => {
      pending.push({
        resolve: () => {
          held = record;
          resolve();
        },
        reject: () => reject(new Error('500')),
      });
    });
  });
  const settle = async (outcome: 'ok' | 'fail') => {
    const next = pending.shift()!;
    if (outcome === 'ok') next.resolve();
    else next.reject();
    for (let i = 0; i < 5; i += 1) await Promise.resolve();
  };
  return { send, received, settle, held: () => held };
}

function sync() {
  const service = slowService();
  const shown: PrivacySettings[] = [];
  const toasts: string[] = [];
  const privacy = createPrivacySync(loaded, {
    send: service.send,
    show: (record) => shown.push(record),
    saved: () => toasts.push('saved'),
    failed: () => toasts.push('failed'),
  });
  return { service, shown, toasts, privacy };
}

describe('privacy switches', () => {
  it('sends one record at a time and ends with the service holding the last choice', async () => {
    const { service, shown, toasts, privacy } = sync();
    const first = { ...loaded, show_read_receipts: false };
    const second = { ...first, allow_dms_from_non_friends: true };
    privacy.change(first);
    privacy.change(second);
    expect(service.received).toEqual([first]);
    expect(shown.at(-1)).toEqual(second);

    await service.settle('ok');
    expect(service.received).toEqual([first, second]);
    await service.settle('ok');
    expect(service.held()).toEqual(second);
    expect(toasts).toEqual(['saved']);
  });

  it('skips wishes overtaken while a save runs', async () => {
    const { service, privacy } = sync();
    const a = { ...loaded, direct_p2p_trusted_only: true };
    privacy.change(a);
    privacy.change({ ...a, show_typing_indicator: false });
    const last = { ...a, show_typing_indicator: true };
    privacy.change(last);
    await service.settle('ok');
    await service.settle('ok');
    expect(service.received).toEqual([a, last]);
  });

  it('returns the switches to the confirmed record when the save fails', async () => {
    const { service, shown, toasts, privacy } = sync();
    privacy.change({ ...loaded, show_read_receipts: false });
    await service.settle('fail');
    expect(shown.at(-1)).toEqual(loaded);
    expect(toasts).toEqual(['failed']);
    expect(service.send).toHaveBeenCalledTimes(1);
  });

  it('goes on with a newer choice after an earlier save failed', async () => {
    const { service, shown, toasts, privacy } = sync();
    const first = { ...loaded, show_read_receipts: false };
    const second = { ...first, show_typing_indicator: false };
    privacy.change(first);
    privacy.change(second);
    await service.settle('fail');
    await service.settle('ok');
    expect(service.held()).toEqual(second);
    expect(shown.at(-1)).toEqual(second);
    expect(toasts).toEqual(['saved']);
  });

  it('shows and reports nothing after the dialog closed', async () => {
    const { service, shown, toasts, privacy } = sync();
    privacy.change({ ...loaded, show_read_receipts: false });
    privacy.dispose();
    await service.settle('fail');
    expect(shown).toHaveLength(1);
    expect(toasts).toEqual([]);
  });
});
