import { describe, expect, it, vi } from 'vitest';
import { ApiError, failureText, isApiError } from '../../api/apiError';
import type { UserRecord } from '../../api/records';
import { SESSION_EXPIRED_TEXT, endLostSession, endSession, signOut, switchAccount, type SessionDeps } from './sessionEnd';

interface World {
  log: string[];
  tokens: { accessToken: string | null; refreshToken: string | null };
  finishLeaving: () => void;
}

function fakeDeps(options: { ptt?: boolean; logoutFails?: boolean; me?: UserRecord | Error; roomHangs?: boolean; renewsTo?: string } = {}) {
  const world: World = { log: [], tokens: { accessToken: 'old-a', refreshToken: 'old-r' }, finishLeaving: () => undefined };
  const log = (entry: string) => world.log.push(entry);
  const deps: SessionDeps = {
    logout: async () => {
      log('logout');
      if (options.logoutFails) throw new TypeError('Failed to fetch');
    },
    leaveMediaRoom: () => {
      log('leave room');
      if (!options.roomHangs) return Promise.resolve().then(() => void log('room left'));
      return new Promise<void>((resolve) => {
        // Every leave still waiting ends with the room.
        const earlier = world.finishLeaving;
        world.finishLeaving = () => {
          earlier();
          log('room left');
          resolve();
        };
      });
    },
    clearCallOverlays: () => log('clear call overlays'),
    stopRinging: () => log('stop ringing'),
    pushToTalk: () => ({ enabled: options.ptt ?? false, keyName: 'Mouse5' }),
    configurePtt: async (enabled, keyName) => log(`configure_ptt ${enabled} ${keyName}`),
    disconnectGateway: () => log('disconnect gateway'),
    readTokens: () => ({ ...world.tokens }),
    storeTokens: (accessToken, refreshToken) => {
      log(`store ${accessToken}`);
      world.tokens = { accessToken, refreshToken };
    },
    clearTokens: () => {
      log('clear tokens');
      world.tokens = { accessToken: null, refreshToken: null };
    },
    resetAll: () => log('reset all'),
    getMe: async () => {
      log('getMe');
      if (options.me instanceof Error) throw options.me;
      // The service client renews an expired access token on its way.
      if (options.renewsTo) world.tokens = { accessToken: `${options.renewsTo}-a`, refreshToken: `${options.renewsTo}-r` };
      return options.me ?? ({ id: 'u2', username: 'bora' } as UserRecord);
    },
    currentUser: () => ({ id: 'u1', username: 'ada', display_name: 'Ada' }),
    rememberSavedSession: (account) => log(`remember ${account.userId} ${account.username} ${account.accessToken} ${account.refreshToken}`),
    forgetSavedSession: (userId) => log(`forget ${userId}`),
    askToSignIn: (username, reason) => log(`sign in as ${username}: ${reason}`),
    isRefusal: (error) => isApiError(error) && error.status === 401,
    releasePlace: (userId) => log(`release place ${userId}`),
    clearAccountData: () => log('clear account data'),
    setUser: (user) => log(`setUser ${user.id}`),
    closeModal: () => log('close modal'),
    showToast: (kind, text) => log(`toast ${kind} ${text}`),
    showFailure: (error, fallback) => log(`toast error ${failureText(error, fallback)}`),
    forgetPlace: () => log('forget place'),
  };
  return { deps, world };
}

describe('sign-out', () => {
  it.each([
    [
      'with push-to-talk on',
      { ptt: true },
      ['forget u1', 'logout', 'stop ringing', 'clear call overlays', 'configure_ptt false Mouse5', 'leave room', 'room left', 'disconnect gateway', 'clear tokens', 'forget place', 'reset all'],
    ],
    [
      'with push-to-talk off, and a service that cannot be reached',
      { logoutFails: true },
      ['forget u1', 'logout', 'stop ringing', 'clear call overlays', 'leave room', 'room left', 'disconnect gateway', 'clear tokens', 'forget place', 'reset all'],
    ],
  ])('%s', async (_name, options, expected) => {
    const { deps, world } = fakeDeps(options);
    await signOut(deps);
    expect(world.log).toEqual(expected);
    expect(world.tokens).toEqual({ accessToken: null, refreshToken: null });
  });

  it('waits for the media room before the gateway and the tokens go', async () => {
    const { deps, world } = fakeDeps({ roomHangs: true });
    const done = signOut(deps);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(world.log.at(-1)).toBe('leave room');
    world.finishLeaving();
    await done;
    expect(world.log.slice(-5)).toEqual(['room left', 'disconnect gateway', 'clear tokens', 'forget place', 'reset all']);
  });

  it('a session ended by the service neither calls logout nor waits for the room, and keeps the place', async () => {
    const { deps, world } = fakeDeps({ roomHangs: true, ptt: true });
    await endSession(deps, { logout: false, waitForRoom: false, keepPlace: true });
    expect(world.log).toEqual([
      'forget u1',
      'stop ringing',
      'clear call overlays',
      'configure_ptt false Mouse5',
      'leave room',
      'disconnect gateway',
      'clear tokens',
      'reset all',
    ]);
  });
});

describe('a session the service would not renew', () => {
  it('signs out here at once, names the user for the sign-in screen, keeps the place and says why', async () => {
    const { deps, world } = fakeDeps({ roomHangs: true });
    await endLostSession(deps);
    expect(world.log).toEqual([
      'sign in as ada: Oturumunun süresi doldu. Devam etmek için yeniden giriş yap.',
      'forget u1',
      'stop ringing',
      'clear call overlays',
      'leave room',
      'disconnect gateway',
      'clear tokens',
      'reset all',
      `toast error ${SESSION_EXPIRED_TEXT}`,
    ]);
  });

  it('does nothing once nobody is signed in', async () => {
    const { deps, world } = fakeDeps();
    deps.currentUser = () => null;
    await endLostSession(deps);
    expect(world.log).toEqual([]);
  });

  it.each([
    ['while the switch still waits for its answer', 'answer'],
    ['after the refused answer, while the switch leaves the media room', 'room'],
  ])('leaves the signed-in account alone when the refused tokens were another account\'s, tried by a switch: told %s', async (_name, when) => {
    const { deps, world } = fakeDeps({ me: new ApiError(401, 'unauthorized', 'Oturum geçersiz.'), roomHangs: true });
    const getMe = deps.getMe;
    deps.getMe = async () => {
      if (when === 'answer') await endLostSession(deps);
      return getMe();
    };
    const chosen = { userId: 'u2', username: 'bora', displayName: 'Bora', accessToken: 'new-a', refreshToken: 'new-r' };
    const switching = switchAccount(deps, chosen);
    await vi.waitFor(() => expect(world.log).toContain('leave room'));
    // The service client tells of the refusal once the switch has handled its failed answer.
    if (when === 'room') await endLostSession(deps);
    world.finishLeaving();
    await switching;
    expect(world.log.filter((e) => e.startsWith('sign in as') || e.startsWith('forget') || e.startsWith('toast'))).toEqual(['forget u2', 'sign in as bora: @bora hesabının oturumu sona ermiş. Devam etmek için şifreni gir.']);
  });
});

describe('account switch', () => {
  const chosen = { userId: 'u2', username: 'bora', displayName: 'Bora', accessToken: 'new-a', refreshToken: 'new-r' };

  it('lets the previous account go only after the chosen one answered, and keeps both sessions saved', async () => {
    const { deps, world } = fakeDeps({ ptt: true, renewsTo: 'renewed' });
    await expect(switchAccount(deps, chosen)).resolves.toBe(true);
    expect(world.log).toEqual([
      'store new-a',
      'getMe',
      'remember u1 ada old-a old-r',
      'remember u2 bora renewed-a renewed-r',
      'stop ringing',
      'clear call overlays',
      'leave room',
      'room left',
      'release place u1',
      'clear account data',
      'setUser u2',
      'close modal',
      'toast success @bora hesabına geçildi!',
    ]);
    expect(world.tokens).toEqual({ accessToken: 'renewed-a', refreshToken: 'renewed-r' });
  });

  const setAside = ['remember u1 ada old-a old-r', 'stop ringing', 'clear call overlays', 'configure_ptt false Mouse5', 'leave room', 'room left', 'disconnect gateway', 'clear tokens', 'sign in as bora: @bora hesabının oturumu sona ermiş. Devam etmek için şifreni gir.', 'reset all'];

  it.each([
    ['an entry whose account signed out', { ...chosen, accessToken: '', refreshToken: '' }, {}, setAside],
    [
      'tokens the service refuses after their renewal',
      chosen,
      { me: new ApiError(401, 'invalid_token', 'Oturum geçersiz veya süresi dolmuş.') },
      ['store new-a', 'getMe', 'forget u2', ...setAside],
    ],
  ])('%s: keeps the current session saved, unrevoked, and asks for that account\'s password', async (_name, entry, options, expected) => {
    const { deps, world } = fakeDeps({ ptt: true, ...options });
    await expect(switchAccount(deps, entry)).resolves.toBe(false);
    expect(world.log).toEqual(expected);
    expect(world.log).not.toContain('logout');
    expect(world.tokens).toEqual({ accessToken: null, refreshToken: null });
  });

  it.each([
    ['a failing service shows its message', new ApiError(503, 'unavailable', 'Bakımdayız.'), 'toast error Bakımdayız.'],
    ['an unreachable service shows the fixed text', new TypeError('Failed to fetch'), 'toast error Hesaba geçilemedi.'],
  ])('%s and brings the previous tokens back', async (_name, failure, toast) => {
    const { deps, world } = fakeDeps({ me: failure });
    await expect(switchAccount(deps, chosen)).resolves.toBe(false);
    expect(world.log).toEqual(['store new-a', 'getMe', 'store old-a', toast]);
    expect(world.tokens).toEqual({ accessToken: 'old-a', refreshToken: 'old-r' });
  });
});
