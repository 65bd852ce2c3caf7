import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ClientStoreApi } from '../store';
import { makeStore, renderUi } from '../testing';
import { useDialogChainOrigin } from './ModalHost';

function Origin({ store }: { store: ClientStoreApi }) {
  useDialogChainOrigin(store);
  return null;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function page() {
  const { store, state } = makeStore();
  const ui = renderUi(
    <div>
      <button type="button" data-testid="friends">Arkadaşlar</button>
      <div data-testid="first-dialog">
        <button type="button" data-testid="row">Zeynep</button>
      </div>
      <Origin store={store} />
    </div>,
  );
  const friends = ui.find<HTMLButtonElement>('[data-testid="friends"]')!;
  const row = ui.find<HTMLButtonElement>('[data-testid="row"]')!;
  const card = { type: 'user-card', userId: 'u2', username: 'zeynep', displayName: 'Zeynep', avatarUrl: null } as const;
  /** Friends opened from its button, then a person's card opened from a row, which leaves with the friends dialog. */
  const openChain = () => {
    friends.focus();
    act(() => state().setModal('friends'));
    row.focus();
    act(() => state().setModal(card));
    row.parentElement!.remove();
  };
  const settleFocus = () => act(() => void vi.runAllTimers());
  return { state, friends, openChain, settleFocus };
}

describe('a chain of dialogs', () => {
  it('ends with the focus where the first dialog was opened from when the last one closes', () => {
    const { state, friends, openChain, settleFocus } = page();
    openChain();
    expect(document.activeElement).toBe(document.body);
    act(() => state().setModal(null));
    settleFocus();
    expect(document.activeElement).toBe(friends);
  });

  it('leaves a focus the closing dialog or its choice already placed', () => {
    const { state, openChain, settleFocus } = page();
    openChain();
    const elsewhere = document.createElement('textarea');
    document.body.append(elsewhere);
    act(() => state().setModal(null));
    elsewhere.focus();
    settleFocus();
    expect(document.activeElement).toBe(elsewhere);
    elsewhere.remove();
  });
});
