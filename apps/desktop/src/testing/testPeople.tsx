// The people actions over stand-ins, for tests: a fake service, a store of its own signed in as "me",
// and a clipboard that takes the text unless a test says otherwise. Never part of the page bundle.

import type { ComponentChild } from 'preact';
import { vi } from 'vitest';
import { fakeEndpoints, makeStore, me, renderUi } from './index';
import { createPeopleActions } from '../features/people/peopleActions';
import { PeopleActionsContext } from '../features/people/peopleContext';

export interface PeopleFakes {
  /** Whether the clipboard takes what is copied. */
  clipboardTakes?: boolean;
}

export function fakePeople(given: Parameters<typeof fakeEndpoints>[0] = {}, fakes: PeopleFakes = {}) {
  const api = fakeEndpoints(given);
  const made = makeStore();
  made.state().setUser(me);
  const copyText = vi.fn(async (_text: string) => fakes.clipboardTakes ?? true);
  const actions = createPeopleActions({
    api,
    store: made.store,
    copyText,
    friendLink: (username) => `https://t.test/?friend=${username}`,
    mediaBlobUrl: async (path) => path,
  });
  /** A component under these actions; `show` renders one. */
  const within = (ui: ComponentChild) => <PeopleActionsContext.Provider value={actions}>{ui}</PeopleActionsContext.Provider>;
  return { actions, api, ...made, copyText, within, show: (ui: ComponentChild) => renderUi(within(ui)), toast: () => made.state().toast };
}
