import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import { fakeEndpoints, makeStore, recordToasts, type FakeEndpoints } from '../../testing';
import type { ComponentChild } from 'preact';
import { createQuestActions, type QuestActions } from './questActions';
import { QuestActionsContext } from './questsContext';
import { useAimArena } from './useAimArena';
import { useQuests } from './useQuests';

let api: FakeEndpoints;
let actions: QuestActions;
let toasts: ReturnType<typeof recordToasts>;
const copyText = vi.fn<(text: string) => Promise<boolean>>();
let host: HTMLElement;
let clock = 0;
const advance = (ms: number) =>
  act(async () => {
    clock += ms;
    await vi.advanceTimersByTimeAsync(ms);
  });

beforeEach(() => {
  vi.useFakeTimers();
  clock = 1_000;
  api = fakeEndpoints({
    submitAimScore: async () => ({ message: 'Skorun kaydedildi' }),
    getGamification: async () => ({ level: 1, achievements: [], referral_code: 'TMZ-DEMO' }),
  });
  const { store } = makeStore();
  toasts = recordToasts(store);
  copyText.mockReset();
  actions = createQuestActions({
    api,
    store,
    copyText,
    friendLink: (username) => `https://x/?friend=${username}`,
    now: () => clock,
    random: () => 0.5,
  });
  host = document.createElement('div');
});
const withActions = (ui: ComponentChild) => <QuestActionsContext.Provider value={actions}>{ui}</QuestActionsContext.Provider>;

afterEach(() => {
  act(() => render(null, host));
  vi.useRealTimers();
});

describe('aim run', () => {
  let arena: ReturnType<typeof useAimArena>;
  const afterScore = vi.fn(async () => undefined);
  function Probe() {
    arena = useAimArena(afterScore);
    return null;
  }

  beforeEach(async () => {
    afterScore.mockClear();
    await act(() => render(withActions(<Probe />), host));
  });

  it('sends the score once when the clock runs out, then the follow-up', async () => {
    act(() => arena.start());
    await advance(500);
    act(() => arena.hit());
    await advance(300);
    act(() => arena.hit());
    expect(arena.arena).toMatchObject({ hitsShown: 2, averageMs: 400 });
    await advance(19_200);
    await advance(1_000);
    expect(vi.mocked(api.submitAimScore).mock.calls).toEqual([[2]]);
    expect(toasts).toEqual([['success', 'Skorun kaydedildi']]);
    expect(afterScore).toHaveBeenCalledTimes(1);
    expect(arena.arena.running).toBe(false);
  });

  it('sends nothing when the dialog closes mid-run', async () => {
    act(() => arena.start());
    await advance(5_000);
    act(() => render(null, host));
    await advance(30_000);
    expect(api.submitAimScore).not.toHaveBeenCalled();
  });

  it('a failed submit is not reported and not sent again', async () => {
    vi.mocked(api.submitAimScore).mockRejectedValueOnce(new ApiError(500, 'x', 'y'));
    act(() => arena.start());
    await advance(21_000);
    await advance(1_000);
    expect(api.submitAimScore).toHaveBeenCalledTimes(1);
    expect(toasts).toEqual([]);
  });
});

describe('claims', () => {
  let quests: ReturnType<typeof useQuests>;
  const onRefreshMe = vi.fn(async () => undefined);
  function Probe() {
    quests = useQuests(onRefreshMe);
    return null;
  }

  beforeEach(async () => {
    onRefreshMe.mockClear();
    await act(() => render(withActions(<Probe />), host));
    await advance(0);
  });

  it('a daily claim refused by the service is told as info, a quest claim as an error', async () => {
    vi.mocked(api.claimDailyStreak).mockRejectedValueOnce(new ApiError(409, 'already_claimed', 'Bugünün ödülünü zaten aldın.'));
    await act(() => quests.claimDaily());
    expect(toasts.at(-1)).toEqual(['info', 'Bugünün ödülünü zaten aldın.']);
    vi.mocked(api.claimProgressiveQuest).mockRejectedValueOnce(new TypeError('network'));
    await act(() => quests.claimQuest('chain_streak_1'));
    expect(toasts.at(-1)).toEqual(['error', 'Ödül alınamadı.']);
  });

  it('a quest claim loads the record and the user again; a daily claim only the record', async () => {
    vi.mocked(api.claimProgressiveQuest).mockResolvedValue({ message: 'Kademe tamam' });
    vi.mocked(api.claimDailyStreak).mockResolvedValue({ message: 'Günlük ödül' });
    await act(() => quests.claimQuest('q1'));
    expect(onRefreshMe).toHaveBeenCalledTimes(1);
    await act(() => quests.claimDaily());
    expect(onRefreshMe).toHaveBeenCalledTimes(1);
    expect(api.getGamification).toHaveBeenCalledTimes(3);
  });
});

describe('referral copies', () => {
  it.each([
    [true, () => actions.copyReferralCode('TMZ-DEMO'), 'success', 'Kişisel davet kodun panoya kopyalandı!'],
    [false, () => actions.copyReferralCode('TMZ-DEMO'), 'error', 'Panoya kopyalanamadı. Elle kopyala: TMZ-DEMO'],
    [false, () => actions.copyFriendLink('demo'), 'error', 'Panoya kopyalanamadı. Elle kopyala: https://x/?friend=demo'],
  ])('clipboard took it: %s', async (took, copy, kind, text) => {
    copyText.mockResolvedValue(took);
    await copy();
    expect(toasts).toEqual([[kind, text]]);
  });
});
