import '../../testing/dialogTestSupport';
import { describe, expect, it, vi } from 'vitest';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import { clientStore } from '../../store';
import { renderUi, settle, type Rendered } from '../../testing';
import { buttonByText, deferred, stub, toast } from '../../testing/dialogTestSupport';
import { GamerHubDialog } from './GamerHubDialog';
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

async function openForm(ui: Rendered) {
  ui.click(buttonByText(ui.host, 'Takım İlanı Aç') as HTMLButtonElement);
  await settle();
}
const submit = (ui: Rendered) => act(() => void (ui.find('form[data-form="lfg"]') as HTMLFormElement).dispatchEvent(new Event('submit', { cancelable: true, bubbles: true })));

describe('GamerHubDialog', () => {
  it('a created ad is sent once, then the form hides and keeps everything but the description', async () => {
    stub('listLfgPosts', () => Promise.resolve([]));
    const answer = deferred<{ conversation_id: string; title: string }>();
    const create = stub('createLfgPost', () => answer.promise);
    const joined = vi.fn();
    const ui = renderUi(<GamerHubDialog onJoinedSquad={joined} />);
    await openForm(ui);
    ui.type(MODE, 'Duo ');
    ui.type(DESCRIPTION, ' hemen giriyoruz ');
    submit(ui);
    submit(ui);
    answer.resolve({ conversation_id: 'c9', title: '🎮 Valorant Lobisi' });
    await settle();
    expect(create.mock.calls).toEqual([
      [{ game_name: 'Valorant', mode_label: 'Duo ', rank_requirement: 'Altın - Platin', slots_total: 5, mic_required: true, description: ' hemen giriyoruz ' }],
    ]);
    expect(joined).toHaveBeenCalledWith('c9', '🎮 Valorant Lobisi');
    expect(ui.find('form[data-form="lfg"]')).toBe(null);
    await openForm(ui);
    expect([(ui.find(MODE) as HTMLInputElement).value, (ui.find(DESCRIPTION) as HTMLInputElement).value]).toEqual(['Duo ', '']);
  });

  it('a failed create keeps the form open with its values', async () => {
    stub('listLfgPosts', () => Promise.resolve([]));
    stub('createLfgPost', () => Promise.reject(new ApiError(400, 'bad', 'Takım boyutu 2-10 arası olmalı.')));
    const ui = renderUi(<GamerHubDialog />);
    await openForm(ui);
    ui.type(DESCRIPTION, 'gel');
    submit(ui);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text: 'Takım boyutu 2-10 arası olmalı.' });
    expect((ui.find(DESCRIPTION) as HTMLInputElement).value).toBe('gel');
  });

  it('joining an ad is sent once while it runs and opens its lobby under the ad’s title', async () => {
    stub('listLfgPosts', () => Promise.resolve([post()]));
    const answer = deferred<{ conversation_id: string }>();
    const join = stub('joinLfgPost', () => answer.promise);
    const joined = vi.fn();
    clientStore.getState().setModal('gamer-hub');
    const ui = renderUi(<GamerHubDialog onJoinedSquad={joined} />);
    await settle();
    const button = buttonByText(ui.host, 'Takıma Katıl') as HTMLButtonElement;
    ui.click(button);
    ui.click(button);
    answer.resolve({ conversation_id: 'c1' });
    await settle();
    expect(join.mock.calls).toEqual([['p1']]);
    expect(joined).toHaveBeenCalledWith('c1', '🎮 Rust • Duo');
    expect(clientStore.getState().modal).toBe(null);
    expect(toast()).toEqual({ kind: 'success', text: 'Rust takım lobisine katıldın!' });
  });
});
