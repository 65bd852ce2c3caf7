import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EventOf } from '../../gateway/dispatch';
import { fakeDispatchContext, makeStore } from '../../testing';
import { RING_TIMEOUT_MS } from './callActions';
import { callsGatewayHandlers } from './gatewayHandlers';

const ring = (conversation_id: string, caller_name: string): EventOf<'call.signal'> =>
  ({ type: 'call.signal', action: 'ring', conversation_id, caller_id: `u-${caller_name}`, caller_name, caller_avatar: null, video: false }) as EventOf<'call.signal'>;

describe('an incoming call nobody answers', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function setup() {
    const { store, state } = makeStore();
    const { ctx, record } = fakeDispatchContext(store, {});
    const send = (event: EventOf<'call.signal'>) => callsGatewayHandlers['call.signal']?.(event, ctx);
    return { state, record, send };
  }

  it('stops ringing after the same 30 s the caller waits', () => {
    const t = setup();
    t.send(ring('c1', 'Mert'));
    vi.advanceTimersByTime(RING_TIMEOUT_MS - 1);
    expect(t.state().incomingCall).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(t.state().incomingCall).toBeNull();
    expect(t.record.tones).toEqual(['ringtone', 'stop']);
  });

  it('a second caller gets 30 s of its own, and a call ended meanwhile is not touched by the old timer', () => {
    const t = setup();
    t.send(ring('c1', 'Mert'));
    vi.advanceTimersByTime(20_000);
    t.send(ring('c2', 'Zeynep'));
    vi.advanceTimersByTime(20_000);
    expect(t.state().incomingCall).toMatchObject({ conversationId: 'c2' });
    t.send({ type: 'call.signal', action: 'cancel', conversation_id: 'c2' } as EventOf<'call.signal'>);
    t.send(ring('c3', 'Can'));
    vi.advanceTimersByTime(RING_TIMEOUT_MS - 1);
    expect(t.state().incomingCall).toMatchObject({ conversationId: 'c3' });
  });
});
