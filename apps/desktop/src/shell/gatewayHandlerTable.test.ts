import { describe, expect, it } from 'vitest';
import type { UserRecord } from '../api/records';
import type { GatewayEvent } from '../gateway/gatewayMessages';
import { createDispatcher } from '../gateway/dispatch';
import { deferred, fakeDispatchContext, makeStore, me } from '../testing';
import { GATEWAY_HANDLERS } from './gatewayHandlerTable';

// Events that ask the service for the signed-in account's record again. The answer may come after
// the user switched to another account or signed out: it belongs to the account that asked.
const mert: UserRecord = { ...me, id: 'mert', username: 'mert', display_name: 'Mert' };
const renamed: UserRecord = { ...me, display_name: 'Ada Yeni' };

const ACCOUNT_EVENTS: [string, GatewayEvent][] = [
  ['a changed account', { type: 'user.updated' } as GatewayEvent],
  ['a market gift', { type: 'market.gift_received', from_username: 'mert', item_title: 'Çerçeve', note: '' } as GatewayEvent],
];

function setup() {
  const { store, state } = makeStore();
  const answer = deferred<UserRecord>();
  const { ctx } = fakeDispatchContext(store, { getMe: () => answer.promise });
  const dispatch = createDispatcher(GATEWAY_HANDLERS, ctx, () => undefined);
  state().setUser(me);
  const settled = async () => {
    for (let i = 0; i < 5; i += 1) await Promise.resolve();
  };
  return { state, answer, dispatch, settled };
}

describe("the signed-in account's record asked for again by an event", () => {
  it.each(ACCOUNT_EVENTS)('%s: the fresh record replaces the held one', async (_, event) => {
    const t = setup();
    t.dispatch(event);
    t.answer.resolve(renamed);
    await t.settled();
    expect(t.state().user).toEqual(renamed);
  });

  it.each(ACCOUNT_EVENTS)('%s, answered after a switch to another account: the other account stays shown', async (_, event) => {
    const t = setup();
    t.dispatch(event);
    t.state().setUser(mert);
    t.state().clearToast();
    t.answer.resolve(renamed);
    await t.settled();
    expect(t.state().user).toEqual(mert);
    expect(t.state().toast).toBeNull();
  });

  it.each(ACCOUNT_EVENTS)('%s, answered after the sign-out: nobody is signed in again', async (_, event) => {
    const t = setup();
    t.dispatch(event);
    t.state().resetAll();
    t.answer.resolve(renamed);
    await t.settled();
    expect(t.state().user).toBeNull();
  });
});
