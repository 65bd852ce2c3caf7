// The shell's start: splash, the update check (with the first-boot install and wait), then the
// restore of the stored sign-in. Everything it touches comes in through `BootDeps` and
// `BootView`, and every step after a wait checks that the shell is still there.

import type { UserRecord } from '../api/records';
import type { StagedUpdateMeta } from '../native/NativeBridge';
import type { UpdateCheckResult } from '../updates/checkForUpdates';
import { SESSION_KEYS } from '../lib/storageKeys';
import { waitWords } from '../lib/format';

export const SESSION_BOOTED_KEY = SESSION_KEYS.booted;
export const FIRST_BOOT_UPDATE_WAIT_MS = 4_500;
export const INITIAL_SPLASH_TEXT = 'Tomiza açılıyor...';
/** Shown while the stored session waits for a service that cannot be reached. */
export const UNREACHABLE_SPLASH_TEXT = 'Sunucuya ulaşılamıyor, yeniden deneniyor...';
/** The waits between tries to restore the session: doubling from the first up to the longest. */
export const RESTORE_RETRY_FIRST_MS = 1_000;
export const RESTORE_RETRY_MAX_MS = 15_000;
/**
 * How long the first try to restore may go unanswered before the splash says so: a path that went
 * silent answers nothing until the request's time limit, 15 s later.
 */
export const RESTORE_SLOW_ANSWER_MS = 5_000;
export const SLOW_ANSWER_SPLASH_TEXT = 'Sunucu yanıt vermiyor, bekleniyor...';
/** The longest wait a busy service's "Retry-After" may ask of the restore; a longer one is cut to it. */
export const RESTORE_RETRY_AFTER_MAX_MS = 5 * 60_000;
/** Shown while the restore waits out the time a busy service asked for. */
export const busySplash = (waitMs: number) => `Sunucu şu an yoğun, ${waitWords(waitMs)} sonra yeniden denenecek...`;

export interface BootDeps {
  sessionStorage(): Storage;
  onUpdateReady(listener: (update: StagedUpdateMeta) => void): Promise<(() => void) | null>;
  applyUpdateAndRestart(): Promise<unknown>;
  /** The host's staged update when it is newer than this program, without asking the network. */
  readStagedUpdate(): Promise<StagedUpdateMeta | null>;
  checkForUpdates(): Promise<UpdateCheckResult>;
  readAccessToken(): string | null;
  getMe(): Promise<UserRecord>;
  setUser(user: UserRecord): void;
  /** Says on the sign-in screen that the stored session has expired. */
  tellSessionExpired(): void;
  /**
   * Whether a failed restore met no answer of the service about the session (a network failure, a
   * time-out, a busy or failing service), so the stored session still holds and is tried again.
   */
  isUnreachable(error: unknown): boolean;
  /** How long a busy service asked to wait before it is asked again ("Retry-After"), or null. */
  retryAfter(error: unknown): number | null;
  /** Resolves after `ms`, or early once the signal aborts (the shell went away meanwhile). */
  wait(ms: number, signal: AbortSignal): Promise<void>;
}

export interface BootView {
  setSplashText(text: string): void;
  /** Offers a way to try the restore at once while it waits. */
  offerRetry(retryNow: () => void): void;
  showUpdateBanner(update: StagedUpdateMeta): void;
  endBooting(): void;
}

export const applyingSplash = (version: string) => `🚀 Yeni sürüm (v${version}) uygulanıyor...`;
export const installingSplash = (version: string) => `🚀 Yeni sürüm (v${version}) kuruluyor...`;
export const waitingSplash = (version: string) => `🚀 Yeni Tomiza v${version} güncelleniyor...`;

/** Starts the boot; the answer takes the shell down (stops listening, silences later steps). */
export function startBoot(deps: BootDeps, view: BootView): () => void {
  let cancelled = false;
  const teardown = new AbortController();
  let waitingForUpdate = false;
  let stopListening: (() => void) | null = null;

  const install = () => {
    // The host ends the process when it can install; a false answer or a refusal changes nothing.
    void deps.applyUpdateAndRestart().catch(() => undefined);
  };

  const storage = deps.sessionStorage();
  const firstBoot = storage.getItem(SESSION_BOOTED_KEY) !== '1';
  storage.setItem(SESSION_BOOTED_KEY, '1');

  void deps
    .onUpdateReady((update) => {
      if (cancelled) return;
      // A release whose install already failed is never installed again on the boot's own accord.
      if (waitingForUpdate && !update.install_failed) {
        view.setSplashText(installingSplash(update.version));
        install();
      } else {
        view.showUpdateBanner(update);
      }
    })
    .then((stop) => {
      if (cancelled) stop?.();
      else stopListening = stop;
    })
    .catch(() => undefined);

  /** The stored session was refused: the sign-in screen says why it shows. */
  let expired = false;

  /** Starts the install of an update already staged on a first boot; answers whether it did. */
  const installStaged = (staged: StagedUpdateMeta | null | undefined) => {
    if (!staged || !firstBoot || staged.install_failed || installing) return false;
    installing = true;
    view.setSplashText(applyingSplash(staged.version));
    install();
    return true;
  };
  let installing = false;

  const run = async () => {
    const checking = deps.checkForUpdates();
    // An update staged before this start is installed at once: the host knows of it right away,
    // while the full check waits for the network's probes (up to 1.5 s and more).
    if (firstBoot) {
      deps.readStagedUpdate().then(
        (staged) => void (cancelled || installStaged(staged)),
        () => undefined,
      );
    }
    let check: UpdateCheckResult | null = null;
    try {
      check = await checking;
    } catch {
      // A host command that refused counts as "no update": the restore below still runs.
    }
    if (cancelled) return;
    if (installing || installStaged(check?.stagedUpdate)) {
      // The install has started; the restore runs meanwhile.
    } else if (check?.stagedUpdate) {
      view.showUpdateBanner(check.stagedUpdate);
    } else if (check?.remoteNewerVersion && firstBoot) {
      waitingForUpdate = true;
      view.setSplashText(waitingSplash(check.remoteNewerVersion));
      await deps.wait(FIRST_BOOT_UPDATE_WAIT_MS, teardown.signal);
      waitingForUpdate = false;
      if (cancelled) return;
    }
    if (!deps.readAccessToken()) return;
    await restore();
  };

  /**
   * Signs the stored session in. While the service cannot be reached (a machine that starts before
   * its network) the splash says so and tries again, sooner on request; only the service's refusal
   * of the session, or an answer other than the user, leads to the sign-in screen.
   */
  /**
   * Asks who is signed in. The first try that is slow to be answered is said on the splash while it
   * runs; later tries follow a splash that already says why they are made.
   */
  const askWhoIsSignedIn = async (first: boolean) => {
    if (!first) return deps.getMe();
    const answered = new AbortController();
    void deps.wait(RESTORE_SLOW_ANSWER_MS, answered.signal).then(() => {
      if (!answered.signal.aborted && !cancelled) view.setSplashText(SLOW_ANSWER_SPLASH_TEXT);
    });
    try {
      return await deps.getMe();
    } finally {
      answered.abort();
    }
  };

  const restore = async () => {
    for (let delay = RESTORE_RETRY_FIRST_MS; ; delay = Math.min(delay * 2, RESTORE_RETRY_MAX_MS)) {
      let asked: number | null = null;
      try {
        const user = await askWhoIsSignedIn(delay === RESTORE_RETRY_FIRST_MS);
        if (!cancelled) deps.setUser(user);
        return;
      } catch (error) {
        if (cancelled) return;
        // The client drops the stored tokens only when the service refused to renew them: the
        // session has expired, as opposed to a service that did not answer.
        if (!deps.readAccessToken()) {
          expired = true;
          return;
        }
        if (!deps.isUnreachable(error)) return;
        asked = deps.retryAfter(error);
      }
      // A busy service that named its wait is not asked again before then: every machine that met
      // it at start coming back sooner would only add to what it already cannot take.
      const wait = asked === null ? delay : Math.max(delay, Math.min(asked, RESTORE_RETRY_AFTER_MAX_MS));
      view.setSplashText(asked === null ? UNREACHABLE_SPLASH_TEXT : busySplash(wait));
      const early = new AbortController();
      const stop = () => early.abort();
      teardown.signal.addEventListener('abort', stop);
      view.offerRetry(stop);
      await deps.wait(wait, early.signal);
      teardown.signal.removeEventListener('abort', stop);
      if (cancelled) return;
      // The offer stays during the next try, so a pressed button keeps the focus where it is.
    }
  };

  void run()
    .catch(() => undefined)
    .finally(() => {
      if (cancelled) return;
      view.endBooting();
      if (expired) deps.tellSessionExpired();
    });

  return () => {
    cancelled = true;
    teardown.abort();
    stopListening?.();
    stopListening = null;
  };
}
