import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';

const services = vi.hoisted(() => ({
  getGamification: vi.fn(),
  claimDailyStreak: vi.fn(),
  claimProgressiveQuest: vi.fn(),
  submitAimScore: vi.fn(),
  setModal: vi.fn(),
  showToast: vi.fn(),
  now: vi.fn(),
  random: vi.fn(),
  copyText: vi.fn(),
  friendLink: vi.fn(),
}));
vi.mock('./questServices', async (original) => ({ ...(await original<object>()), questServices: services }));

const { useAimArena } = await import('./useAimArena');
const { useQuests } = await import('./useQuests');
const { copyFriendLink, copyReferralCode } = await import('./referralActions');

let host: HTMLElement;
let clock = 0;
const advance = (ms: number) =>
  act(async () => {
    clock += ms;
    await vi.advanceTimersByTimeAsync(ms);
  });

beforeEach(() => {
  vi.useFakeTimers();
  Object.values(services).forEach((fn) => fn.mockReset());
  clock = 1_000;
  services.now.mockImplementation(() => clock);
  services.random.mockReturnValue(0.5);
  services.submitAimScore.mockResolvedValue({ message: 'Skorun kaydedildi' });
  services.getGamification.mockResolvedValue({ level: 1, achievements: [], referral_code: 'TMZ-DEMO' });
  host = document.createElement('div');
});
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
    await act(() => render(<Probe />, host));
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
    expect(services.submitAimScore.mock.calls).toEqual([[2]]);
    expect(services.showToast).toHaveBeenCalledWith('success', 'Skorun kaydedildi');
    expect(afterScore).toHaveBeenCalledTimes(1);
    expect(arena.arena.running).toBe(false);
  });

  it('sends nothing when the dialog closes mid-run', async () => {
    act(() => arena.start());
    await advance(5_000);
    act(() => render(null, host));
    await advance(30_000);
    expect(services.submitAimScore).not.toHaveBeenCalled();
  });

  it('a failed submit is not reported and not sent again', async () => {
    services.submitAimScore.mockRejectedValueOnce(new ApiError(500, 'x', 'y'));
    act(() => arena.start());
    await advance(21_000);
    await advance(1_000);
    expect(services.submitAimScore).toHaveBeenCalledTimes(1);
    expect(services.showToast).not.toHaveBeenCalled();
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
    await act(() => render(<Probe />, host));
    await advance(0);
  });

  it('a daily claim refused by the service is told as info, a quest claim as an error', async () => {
    services.claimDailyStreak.mockRejectedValueOnce(new ApiError(409, 'already_claimed', 'Bugünün ödülünü zaten aldın.'));
    await act(() => quests.claimDaily());
    expect(services.showToast).toHaveBeenLastCalledWith('info', 'Bugünün ödülünü zaten aldın.');
    services.claimProgressiveQuest.mockRejectedValueOnce(new TypeError('network'));
    await act(() => quests.claimQuest('chain_streak_1'));
    expect(services.showToast).toHaveBeenLastCalledWith('error', 'Ödül alınamadı.');
  });

  it('a quest claim loads the record and the user again; a daily claim only the record', async () => {
    services.claimProgressiveQuest.mockResolvedValue({ message: 'Kademe tamam' });
    services.claimDailyStreak.mockResolvedValue({ message: 'Günlük ödül' });
    await act(() => quests.claimQuest('q1'));
    expect(onRefreshMe).toHaveBeenCalledTimes(1);
    await act(() => quests.claimDaily());
    expect(onRefreshMe).toHaveBeenCalledTimes(1);
    expect(services.getGamification).toHaveBeenCalledTimes(3);
  });
});

describe('referral copies', () => {
  it.each([
    [true, () => copyReferralCode('TMZ-DEMO'), 'success', 'Kişisel davet kodun panoya kopyalandı!'],
    [false, () => copyReferralCode('TMZ-DEMO'), 'error', 'Kod panoya kopyalanamadı. Elle kopyala: TMZ-DEMO'],
    [false, () => copyFriendLink('demo'), 'error', 'Bağlantı panoya kopyalanamadı. Elle kopyala: https://x/?friend=demo'],
  ])('clipboard took it: %s', async (took, copy, kind, text) => {
    services.copyText.mockResolvedValue(took);
    services.friendLink.mockReturnValue('https://x/?friend=demo');
    await copy();
    expect(services.showToast).toHaveBeenCalledWith(kind, text);
  });
});
