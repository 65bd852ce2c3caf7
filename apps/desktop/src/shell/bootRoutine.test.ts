import { describe, expect, it, vi } from 'vitest';
import type { UserRecord } from '../api/records';
import type { StagedUpdateMeta } from '../native/NativeBridge';
import type { UpdateCheckResult } from '../updates/checkForUpdates';
import {
  FIRST_BOOT_UPDATE_WAIT_MS,
  RESTORE_RETRY_AFTER_MAX_MS,
  RESTORE_RETRY_MAX_MS,
  RESTORE_SLOW_ANSWER_MS,
  SESSION_BOOTED_KEY,
  SLOW_ANSWER_SPLASH_TEXT,
  UNREACHABLE_SPLASH_TEXT,
  startBoot,
  type BootDeps,
} from './bootRoutine';
import { deferred } from '../testing/deferred';

const staged: StagedUpdateMeta = { version: '0.3.1', installer_path: '/u/Tomiza-0.3.1-setup.exe', announcement: 'Yeni!' };
const user = { id: 'u1', username: 'ada', display_name: 'Ada' } as UserRecord;
const noUpdate: UpdateCheckResult = { connected: true, stagedUpdate: null, remoteNewerVersion: null };

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

/** A busy service's answer: not now, and (when `retryAfterMs` is given) not before then. */
type Busy = { busy: true; retryAfterMs: number | null };
type MeOutcome = 'ok' | 'unreachable' | 'answered' | 'refused' | Busy;

interface Scenario {
  reload?: boolean;
  /** The staged update the host names at once, before the full check. */
  hostStaged?: StagedUpdateMeta;
  check?: UpdateCheckResult | 'rejects';
  token?: string | null;
  /**
   * What each try to restore meets, in turn (the last repeats): 'unreachable': no answer;
   * 'answered': the service answered something other than the user; 'refused': it would not
   * renew the session, and the client dropped the tokens.
   */
  me?: MeOutcome | MeOutcome[];
  /** Runs while the restore asks who the user is. */
  duringGetMe?: () => void;
  /** The first try to restore is answered only once this resolves. */
  firstAnswer?: Promise<void>;
}

/** Runs a boot against fakes and records, in order, everything it did to the world. */
function boot(scenario: Scenario) {
  const log: string[] = [];
  const session = new Map<string, string>(scenario.reload ? [[SESSION_BOOTED_KEY, '1']] : []);
  const waits: { ms: number; done: ReturnType<typeof deferred<void>>; signal: AbortSignal }[] = [];
  // The timer that says a first answer is slow runs beside every first try: kept apart from the log.
  const slowWaits: { done: ReturnType<typeof deferred<void>>; signal: AbortSignal }[] = [];
  let updateReady: ((update: StagedUpdateMeta) => void) | null = null;
  const check = deferred<UpdateCheckResult>();
  let token = scenario.token === undefined ? 'tok' : scenario.token;
  let tries = 0;
  const retries: (() => void)[] = [];
  const deps: BootDeps = {
    sessionStorage: () =>
      ({
        getItem: (key: string) => session.get(key) ?? null,
        setItem: (key: string, value: string) => {
          log.push(`session ${key}=${value}`);
          session.set(key, value);
        },
      }) as Storage,
    onUpdateReady: async (listener) => {
      updateReady = listener;
      return () => log.push('stop listening');
    },
    applyUpdateAndRestart: async () => {
      log.push('apply');
      return false;
    },
    readStagedUpdate: async () => scenario.hostStaged ?? null,
    checkForUpdates: () => {
      log.push('check');
      return check.promise;
    },
    readAccessToken: () => token,
    getMe: async () => {
      log.push('getMe');
      scenario.duringGetMe?.();
      if (tries === 0 && scenario.firstAnswer) await scenario.firstAnswer;
      const outcomes = [scenario.me ?? 'ok'].flat();
      const outcome = outcomes[Math.min(tries++, outcomes.length - 1)];
      if (outcome === 'unreachable') throw new Error('offline');
      if (typeof outcome === 'object') throw Object.assign(new Error('offline'), { retryAfterMs: outcome.retryAfterMs });
      if (outcome === 'answered') throw new Error('403');
      if (outcome === 'refused') {
        token = null;
        throw new Error('401');
      }
      return user;
    },
    isUnreachable: (error) => error instanceof Error && error.message === 'offline',
    retryAfter: (error) => (error as { retryAfterMs?: number | null }).retryAfterMs ?? null,
    setUser: (u) => log.push(`setUser ${u.id}`),
    tellSessionExpired: () => log.push('session expired'),
    wait: (ms, signal) => {
      if (ms === RESTORE_SLOW_ANSWER_MS) {
        const done = deferred<void>();
        slowWaits.push({ done, signal });
        return done.promise;
      }
      log.push(`wait ${ms}`);
      const done = deferred<void>();
      waits.push({ ms, done, signal });
      signal.addEventListener('abort', () => log.push('wait aborted'));
      return done.promise;
    },
  };
  const view = {
    setSplashText: (text: string) => log.push(`splash ${text}`),
    offerRetry: (retryNow: () => void) => {
      log.push('offer retry');
      retries.push(retryNow);
    },
    showUpdateBanner: (update: StagedUpdateMeta) => log.push(`banner ${update.version}`),
    endBooting: () => log.push('end booting'),
  };
  const stop = startBoot(deps, view);
  const answerCheck = async () => {
    if (scenario.check === 'rejects') check.reject('pending refused');
    else check.resolve(scenario.check ?? noUpdate);
    await settle();
  };
  return {
    log,
    stop,
    answerCheck,
    emitUpdateReady: (update: StagedUpdateMeta) => updateReady?.(update),
    waits,
    retryNow: async () => {
      retries.at(-1)?.();
      await settle();
    },
    slowWaits,
    finishSlowWait: async () => {
      slowWaits.shift()?.done.resolve();
      await settle();
    },
    finishWait: async () => {
      waits.shift()?.done.resolve();
      await settle();
    },
  };
}

describe('boot routine', () => {
  it.each<[string, Scenario, string[]]>([
    [
      'first boot with a staged update installs and still restores',
      { check: { connected: true, stagedUpdate: staged, remoteNewerVersion: '0.3.1' } },
      ['session tomiza_session_booted=1', 'check', 'splash 🚀 Yeni sürüm (v0.3.1) uygulanıyor...', 'apply', 'getMe', 'setUser u1', 'end booting'],
    ],
    [
      'first boot with a staged update whose install failed offers it in the banner and does not install',
      { check: { connected: true, stagedUpdate: { ...staged, install_failed: true }, remoteNewerVersion: '0.3.1' } },
      ['session tomiza_session_booted=1', 'check', 'banner 0.3.1', 'getMe', 'setUser u1', 'end booting'],
    ],
    [
      'a reload offers the staged update in the banner and does not wait',
      { reload: true, check: { connected: true, stagedUpdate: staged, remoteNewerVersion: '0.3.1' } },
      ['session tomiza_session_booted=1', 'check', 'banner 0.3.1', 'getMe', 'setUser u1', 'end booting'],
    ],
    [
      'a reload with only a published version goes straight to the restore',
      { reload: true, check: { connected: true, stagedUpdate: null, remoteNewerVersion: '0.4.0' } },
      ['session tomiza_session_booted=1', 'check', 'getMe', 'setUser u1', 'end booting'],
    ],
    [
      'no stored token: no getMe, the sign-in screen shows after the check',
      { token: null },
      ['session tomiza_session_booted=1', 'check', 'end booting'],
    ],
    [
      'a rejected check counts as no update and the restore still runs',
      { check: 'rejects' },
      ['session tomiza_session_booted=1', 'check', 'getMe', 'setUser u1', 'end booting'],
    ],
    [
      'an answer other than the user leaves the user signed out',
      { me: 'answered' },
      ['session tomiza_session_booted=1', 'check', 'getMe', 'end booting'],
    ],
    [
      'a stored session the service will not renew: signed out, and the sign-in screen says it expired',
      { me: 'refused' },
      ['session tomiza_session_booted=1', 'check', 'getMe', 'end booting', 'session expired'],
    ],
  ])('%s', async (_name, scenario, expected) => {
    const run = boot(scenario);
    await run.answerCheck();
    expect(run.log).toEqual(expected);
  });

  it('installs an update the host already holds on a first boot without waiting for the check', async () => {
    const run = boot({ hostStaged: staged, check: { connected: true, stagedUpdate: staged, remoteNewerVersion: '0.3.1' } });
    await settle();
    expect(run.log).toEqual(['session tomiza_session_booted=1', 'check', 'splash 🚀 Yeni sürüm (v0.3.1) uygulanıyor...', 'apply']);
    // The check, finding the same update, starts nothing a second time; the restore runs meanwhile.
    await run.answerCheck();
    expect(run.log.slice(4)).toEqual(['getMe', 'setUser u1', 'end booting']);
  });

  it.each([
    ['a reload', { reload: true, hostStaged: staged }],
    ['an update whose install failed', { hostStaged: { ...staged, install_failed: true } }],
  ])('leaves %s to the check: nothing is installed before it', async (_name, scenario) => {
    const run = boot(scenario);
    await settle();
    expect(run.log).toEqual(['session tomiza_session_booted=1', 'check']);
  });

  it('writes the boot mark before anything waits', () => {
    const run = boot({});
    expect(run.log).toEqual(['session tomiza_session_booted=1', 'check']);
  });

  describe('first boot with a newer published version', () => {
    const newer: Scenario = { check: { connected: true, stagedUpdate: null, remoteNewerVersion: '0.4.0' } };

    it('waits 4.5 s on the splash before restoring', async () => {
      const run = boot(newer);
      await run.answerCheck();
      expect(run.log.slice(2)).toEqual(['splash 🚀 Yeni Tomiza v0.4.0 güncelleniyor...', `wait ${FIRST_BOOT_UPDATE_WAIT_MS}`]);
      await run.finishWait();
      expect(run.log.slice(4)).toEqual(['getMe', 'setUser u1', 'end booting']);
    });

    it('installs at once when the update is ready during the wait, and restores after it', async () => {
      const run = boot(newer);
      await run.answerCheck();
      run.emitUpdateReady({ ...staged, version: '0.4.0' });
      expect(run.log.slice(4)).toEqual(['splash 🚀 Yeni sürüm (v0.4.0) kuruluyor...', 'apply']);
      await run.finishWait();
      expect(run.log.slice(6)).toEqual(['getMe', 'setUser u1', 'end booting']);
    });

    it('offers an update whose install failed in the banner, also during the wait', async () => {
      const run = boot(newer);
      await run.answerCheck();
      run.emitUpdateReady({ ...staged, version: '0.4.0', install_failed: true });
      expect(run.log.slice(4)).toEqual(['banner 0.4.0']);
    });

    it('shows the banner when the update is ready after the wait', async () => {
      const run = boot(newer);
      await run.answerCheck();
      await run.finishWait();
      run.emitUpdateReady({ ...staged, version: '0.4.0' });
      expect(run.log.at(-1)).toBe('banner 0.4.0');
      expect(run.log.filter((entry) => entry === 'apply')).toEqual([]);
    });
  });

  it('update-ready before the check answers goes to the banner', async () => {
    const run = boot({});
    await settle();
    run.emitUpdateReady(staged);
    expect(run.log.at(-1)).toBe('banner 0.3.1');
  });

  describe('a service that cannot be reached', () => {
    const start = ['session tomiza_session_booted=1', 'check', 'getMe'];
    const waiting = (ms: number) => [`splash ${UNREACHABLE_SPLASH_TEXT}`, 'offer retry', `wait ${ms}`];

    it('keeps the session, says so on the splash and tries again, ever less often, until it answers', async () => {
      const run = boot({ me: ['unreachable', 'unreachable', 'unreachable', 'unreachable', 'unreachable', 'unreachable', 'ok'] });
      await run.answerCheck();
      const delays = [1_000, 2_000, 4_000, 8_000, RESTORE_RETRY_MAX_MS, RESTORE_RETRY_MAX_MS];
      expect(run.log).toEqual([...start, ...waiting(delays[0])]);
      for (const delay of delays.slice(1)) {
        await run.finishWait();
        expect(run.log.slice(-4)).toEqual(['getMe', ...waiting(delay)]);
      }
      await run.finishWait();
      expect(run.log.slice(-3)).toEqual(['getMe', 'setUser u1', 'end booting']);
      expect(run.log).not.toContain('session expired');
    });

    it.each<[string, number | null, number, string]>([
      ['a wait longer than the next delay is waited out whole, and said', 30_000, 30_000, 'Sunucu şu an yoğun, 30 saniye sonra yeniden denenecek...'],
      ['a wait shorter than the next delay keeps the delay', 200, 1_000, 'Sunucu şu an yoğun, 1 saniye sonra yeniden denenecek...'],
      ['a wait beyond reason is cut to the longest', 3_600_000, RESTORE_RETRY_AFTER_MAX_MS, 'Sunucu şu an yoğun, 5 dakika sonra yeniden denenecek...'],
      ['a busy answer that named no wait is tried like no answer', null, 1_000, UNREACHABLE_SPLASH_TEXT],
    ])('a busy service: %s', async (_name, retryAfterMs, waited, said) => {
      const run = boot({ me: [{ busy: true, retryAfterMs }, 'ok'] });
      await run.answerCheck();
      expect(run.log).toEqual([...start, `splash ${said}`, 'offer retry', `wait ${waited}`]);
      await run.finishWait();
      expect(run.log.slice(-3)).toEqual(['getMe', 'setUser u1', 'end booting']);
    });

    it('says so on the splash while a first answer is slow to come, then why it tries again', async () => {
      const answer = deferred<void>();
      const run = boot({ me: ['unreachable', 'ok'], firstAnswer: answer.promise });
      await run.answerCheck();
      expect(run.slowWaits).toHaveLength(1);
      await run.finishSlowWait();
      expect(run.log).toEqual([...start, `splash ${SLOW_ANSWER_SPLASH_TEXT}`]);
      answer.resolve();
      await settle();
      expect(run.log.slice(-3)).toEqual([`splash ${UNREACHABLE_SPLASH_TEXT}`, 'offer retry', 'wait 1000']);
      // The next try follows a splash that already says why it is made.
      await run.finishWait();
      expect(run.slowWaits).toHaveLength(0);
      expect(run.log.slice(-3)).toEqual(['getMe', 'setUser u1', 'end booting']);
    });

    it('leaves the splash alone when the first answer came in time', async () => {
      const run = boot({});
      await run.answerCheck();
      const [slow] = run.slowWaits;
      expect(slow.signal.aborted).toBe(true);
      await run.finishSlowWait();
      expect(run.log).toEqual([...start, 'setUser u1', 'end booting']);
    });

    it('tries at once when asked to, instead of waiting out the delay', async () => {
      const run = boot({ me: ['unreachable', 'ok'] });
      await run.answerCheck();
      expect(run.waits[0].signal.aborted).toBe(false);
      await run.retryNow();
      expect(run.waits[0].signal.aborted).toBe(true);
    });

    it.each<[string, MeOutcome, string[]]>([
      ['a refusal of the session, once reachable, shows the sign-in screen saying it expired', 'refused', ['end booting', 'session expired']],
      ['another answer, once reachable, shows the sign-in screen', 'answered', ['end booting']],
    ])('%s', async (_name, later, expected) => {
      const run = boot({ me: ['unreachable', later] });
      await run.answerCheck();
      await run.finishWait();
      expect(run.log.slice(-1 - expected.length)).toEqual(['getMe', ...expected]);
    });

    it('stops trying once the shell is gone', async () => {
      const run = boot({ me: 'unreachable' });
      await run.answerCheck();
      run.stop();
      expect(run.waits[0].signal.aborted).toBe(true);
      await run.finishWait();
      expect(run.log.filter((entry) => entry === 'getMe')).toHaveLength(1);
      expect(run.log).not.toContain('end booting');
    });
  });

  describe('taken down', () => {
    it('touches nothing once cancelled during the check, and stops listening', async () => {
      const run = boot({ check: { connected: true, stagedUpdate: staged, remoteNewerVersion: null } });
      await settle();
      run.stop();
      await run.answerCheck();
      run.emitUpdateReady(staged);
      expect(run.log).toEqual(['session tomiza_session_booted=1', 'check', 'stop listening']);
    });

    it('does not restore after a wait that outlived the shell', async () => {
      const run = boot({ check: { connected: true, stagedUpdate: null, remoteNewerVersion: '0.4.0' } });
      await run.answerCheck();
      run.stop();
      await run.finishWait();
      expect(run.log).not.toContain('getMe');
      expect(run.log).not.toContain('end booting');
    });

    it('says nothing of an expired session once the shell is gone', async () => {
      const run: ReturnType<typeof boot> = boot({ me: 'refused', duringGetMe: () => run.stop() });
      await run.answerCheck();
      expect(run.log).toEqual(['session tomiza_session_booted=1', 'check', 'getMe', 'stop listening']);
    });

    it.each([
      ['taken down during the first-boot wait cuts the wait short', true, ['wait aborted']],
      ['a wait left to run its course is never cut short', false, []],
    ])('%s', async (_name, stopDuringWait, expected) => {
      const run = boot({ check: { connected: true, stagedUpdate: null, remoteNewerVersion: '0.4.0' } });
      await run.answerCheck();
      const [wait] = run.waits;
      if (stopDuringWait) run.stop();
      else await run.finishWait();
      expect(wait.signal.aborted).toBe(stopDuringWait);
      expect(run.log.filter((entry) => entry === 'wait aborted')).toEqual(expected);
    });

    it('drops a listener whose registration answers after the shell is gone', async () => {
      const remove = vi.fn();
      const deps = {
        sessionStorage: () => ({ getItem: () => null, setItem: () => undefined }) as unknown as Storage,
        onUpdateReady: () => Promise.resolve(remove),
        applyUpdateAndRestart: vi.fn(),
        readStagedUpdate: () => Promise.resolve(null),
        checkForUpdates: () => new Promise<UpdateCheckResult>(() => undefined),
        readAccessToken: () => null,
        getMe: vi.fn(),
        setUser: vi.fn(),
        tellSessionExpired: vi.fn(),
        isUnreachable: vi.fn(),
        retryAfter: vi.fn(),
        wait: vi.fn(),
      } satisfies BootDeps;
      const stop = startBoot(deps, { setSplashText: vi.fn(), offerRetry: vi.fn(), showUpdateBanner: vi.fn(), endBooting: vi.fn() });
      stop();
      await settle();
      expect(remove).toHaveBeenCalledTimes(1);
    });
  });
});
