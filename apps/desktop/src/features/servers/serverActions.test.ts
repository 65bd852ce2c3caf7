import { describe, expect, it } from 'vitest';
import type { ServerDetail } from '../../api/records';
import { fakeEndpoints, makeStore } from '../../testing';
import { deferred } from '../../testing/deferred';
import { createServerActions } from './serverActions';

const detail = (id: string, channels: string[] = []): ServerDetail =>
  ({ id, name: id, channels: channels.map((name) => ({ id: name, name, kind: 'text', conversation_id: null })), members: [], roles: [] }) as ServerDetail;

function setup(given: Parameters<typeof fakeEndpoints>[0], clipboardTakes = true) {
  const { store, state } = makeStore();
  const api = fakeEndpoints(given);
  const actions = createServerActions({ api, store, copyText: async () => clipboardTakes, inviteLink: (code) => `https://t.test/?invite=${code}` });
  return { actions, state, api };
}

describe('server sidebar actions', () => {
  it.each([
    [true, 'success', '🔗 Sunucu davet linki kopyalandı! (Kod: AB12)'],
    [false, 'error', 'Panoya kopyalanamadı. Elle kopyala: https://t.test/?invite=AB12'],
  ] as const)('an invite copy the clipboard took: %s', async (takes, kind, text) => {
    const { actions, state } = setup({ createInvite: async () => ({ code: 'AB12' }) }, takes);
    await actions.copyServerInvite('s1');
    expect(state().toast).toEqual({ kind, text });
  });

  it('a new channel refreshes the server it was made in, never one opened meanwhile', async () => {
    const late = deferred<ServerDetail>();
    const { actions, state } = setup({ createChannel: async () => ({}), getServerDetail: () => late.promise });
    state().setActiveServer('s1', detail('s1'));
    const made = actions.createChannel('s1', '  sohbet ', 'text');
    await Promise.resolve();
    state().setActiveServer('s2', detail('s2'));
    late.resolve(detail('s1', ['sohbet']));
    expect(await made).toBe(true);
    expect(state().activeServerDetail?.id).toBe('s2');
  });

  it('a blank name makes nothing; a refusal keeps the form and shows the words', async () => {
    const { actions, state, api } = setup({ createChannel: async () => Promise.reject(new Error('x')) });
    expect(await actions.createChannel('s1', '   ', 'text')).toBe(false);
    expect(api.createChannel).not.toHaveBeenCalled();
    expect(await actions.createChannel('s1', 'ses', 'voice')).toBe(false);
    expect(state().toast).toEqual({ kind: 'error', text: 'Kanal oluşturulamadı.' });
  });
});
