import { describe, expect, it, vi } from 'vitest';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import { deferred, fakeEndpoints, fieldsWithoutName, makeStore, me, namesHidingText, renderUi, repeatedButtonNames, settle, untiedTabs, type Rendered } from '../../testing';
import { buttonByText } from '../../testing/dialogTestSupport';
import { GamerHubDialog, type GamerHubDialogProps } from './GamerHubDialog';
import { createLfgActions } from './lfgActions';
import { LfgActionsContext } from './lfgContext';
import type { LfgPost } from './lfgRecords';

const DESCRIPTION = 'input[placeholder^="Kısa açıklama"]';
const MODE = 'input[placeholder="Mod (ör. Rekabetçi 5v5)"]';

const post = (extra: Partial<LfgPost> = {}): LfgPost => ({
  id: 'p1',
  game_name: 'Rust',
  mode_label: 'Duo',
  rank_requirement: 'Hepsi',
  description: 'Gece',
  slots_total: 2,
  slots_filled: 1,
  mic_required: false,
  creator_id: 'x',
  creator_username: 'x',
  members: [],
  joined_by_me: false,
  ...extra,
});

/** The lobby over a fake service and a store of its own, signed in as "me". */
function openLobby(given: Parameters<typeof fakeEndpoints>[0], props: GamerHubDialogProps = {}) {
  const api = fakeEndpoints(given);
  const { store, state } = makeStore();
  state().setUser(me);
  const ui = renderUi(
    <LfgActionsContext.Provider value={createLfgActions({ api, store })}>
      <GamerHubDialog {...props} />
    </LfgActionsContext.Provider>,
  );
  return { ui, api, state, toast: () => state().toast };
}

async function openForm(ui: Rendered) {
  ui.click(buttonByText(ui.host, 'Takım İlanı Aç') as HTMLButtonElement);
  await settle();
}
const submit = (ui: Rendered) => act(() => void (ui.find('form[data-form="lfg"]') as HTMLFormElement).dispatchEvent(new Event('submit', { cancelable: true, bubbles: true })));

describe('GamerHubDialog', () => {
  it('a created ad is sent once, then the form hides and keeps everything but the description', async () => {
    const answer = deferred<{ conversation_id: string; title: string }>();
    const joined = vi.fn();
    const { ui, api } = openLobby({ listLfgPosts: () => Promise.resolve([]), createLfgPost: () => answer.promise }, { onJoinedSquad: joined });
    await openForm(ui);
    ui.type(MODE, 'Duo ');
    ui.type(DESCRIPTION, ' hemen giriyoruz ');
    submit(ui);
    submit(ui);
    answer.resolve({ conversation_id: 'c9', title: '🎮 Valorant Lobisi' });
    await settle();
    expect(api.calls.createLfgPost).toEqual([
      [{ game_name: 'Valorant', mode_label: 'Duo ', rank_requirement: 'Altın - Platin', slots_total: 5, mic_required: true, description: ' hemen giriyoruz ' }],
    ]);
    expect(joined).toHaveBeenCalledWith('c9', '🎮 Valorant Lobisi');
    expect(ui.find('form[data-form="lfg"]')).toBe(null);
    await openForm(ui);
    expect([(ui.find(MODE) as HTMLInputElement).value, (ui.find(DESCRIPTION) as HTMLInputElement).value]).toEqual(['Duo ', '']);
  });

  it('a failed create keeps the form open with its values', async () => {
    const { ui, toast } = openLobby({
      listLfgPosts: () => Promise.resolve([]),
      createLfgPost: () => Promise.reject(new ApiError(400, 'bad', 'Takım boyutu 2-10 arası olmalı.')),
    });
    await openForm(ui);
    ui.type(DESCRIPTION, 'gel');
    submit(ui);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text: 'Takım boyutu 2-10 arası olmalı.' });
    expect((ui.find(DESCRIPTION) as HTMLInputElement).value).toBe('gel');
  });

  it('joining an ad is sent once while it runs and opens its lobby under the ad’s title', async () => {
    const answer = deferred<{ conversation_id: string }>();
    const joined = vi.fn();
    const { ui, api, state, toast } = openLobby({ listLfgPosts: () => Promise.resolve([post()]), joinLfgPost: () => answer.promise }, { onJoinedSquad: joined });
    act(() => state().setModal('gamer-hub'));
    await settle();
    const button = buttonByText(ui.host, 'Takıma Katıl') as HTMLButtonElement;
    ui.click(button);
    ui.click(button);
    answer.resolve({ conversation_id: 'c1' });
    await settle();
    expect(api.calls.joinLfgPost).toEqual([['p1']]);
    expect(joined).toHaveBeenCalledWith('c1', '🎮 Rust • Duo');
    expect(state().modal).toBe(null);
    expect(toast()).toEqual({ kind: 'success', text: 'Rust takım lobisine katıldın!' });
  });
});

describe('game tabs', () => {
  it('tie each game to the panel of its ads', async () => {
    const { ui } = openLobby({ listLfgPosts: () => Promise.resolve([post()]) });
    await settle();
    expect(untiedTabs(ui.host)).toEqual([]);
  });
});

describe('field names', () => {
  it('every field of the ad form has a name besides its placeholder', async () => {
    const { ui } = openLobby({ listLfgPosts: () => Promise.resolve([]) });
    await openForm(ui);
    expect(ui.findAll('input').length).toBeGreaterThan(0);
    expect(fieldsWithoutName(document.body)).toEqual([]);
  });
});

describe('buttons repeated on each ad', () => {
  it('name the ad they act on after the words they show', async () => {
    const { ui, state } = openLobby({
      listLfgPosts: () => Promise.resolve([post(), post({ id: 'p2', creator_id: me.id, creator_username: me.username }), post({ id: 'p3', mode_label: 'Squad', joined_by_me: true })]),
    });
    act(() => state().setModal('gamer-hub'));
    await settle();
    expect(ui.findAll('[data-ad] button').map((b) => [b.textContent?.trim(), b.getAttribute('aria-label')])).toEqual([
      ['Takıma Katıl', 'Takıma Katıl: Rust • Duo, @x'],
      ['Kapat', 'Kapat: Rust • Duo, @ada'],
      ['Takıma Katıl', 'Takıma Katıl: Rust • Duo, @ada'],
      ['Lobi Sohbetini Aç', 'Lobi Sohbetini Aç: Rust • Squad, @x'],
    ]);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
    expect(namesHidingText(ui.host)).toEqual([]);
  });
});
