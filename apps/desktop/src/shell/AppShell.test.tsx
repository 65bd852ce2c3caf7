import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import type { UserRecord } from '../api/records';
import type { StagedUpdateMeta } from '../native/NativeBridge';

const boot = vi.hoisted(() => ({ view: null as null | { setSplashText(t: string): void; showUpdateBanner(u: StagedUpdateMeta): void; endBooting(): void } }));
const work = vi.hoisted(() => ({ started: [] as string[], stopped: [] as string[] }));
// The signed-in part is a script of its own: each test says when its load answers.
const part = vi.hoisted(() => ({ load: null as null | (() => Promise<unknown>), loads: 0 }));

// The boot itself has its own tables; here it is driven by hand to walk the gate.
vi.mock('./bootRoutine', async (original) => ({
  ...(await original<typeof import('./bootRoutine')>()),
  startBoot: (_deps: unknown, view: NonNullable<typeof boot.view>) => {
    boot.view = view;
    return () => undefined;
  },
}));
vi.mock('./updateChecks', () => ({ startLaterUpdateChecks: () => () => undefined }));
vi.mock('./accountWork', () => ({
  startAccountWork: (userId: string) => {
    work.started.push(userId);
    return () => work.stopped.push(userId);
  },
}));
vi.mock('../features/auth/AuthScreen', () => ({
  AuthScreen: () => (
    <div data-screen="auth">
      <input aria-label="Kullanıcı adı" />
    </div>
  ),
}));
vi.mock('./loadSignedInApp', async (original) => ({
  ...(await original<typeof import('./loadSignedInApp')>()),
  loadSignedInApp: () => {
    part.loads += 1;
    return part.load!();
  },
  whenIdle: (work: () => void) => {
    const timer = setTimeout(work, 50);
    return () => clearTimeout(timer);
  },
}));

const { AppShell } = await import('./AppShell');
const { joinSession } = await import('../features/session');
const { clientStore } = await import('../store');
const signedInApp = await import('./signedInApp');

const user = (id: string, name = id) => ({ id, username: name, display_name: name }) as UserRecord;
const staged: StagedUpdateMeta = { version: '0.3.1', installer_path: '/x', announcement: 'Hazır' };

let host: HTMLElement;
const screenName = () => host.querySelector('[data-screen]')?.getAttribute('data-screen');
const banner = () => host.querySelector('[data-part="update-banner"]')?.getAttribute('data-placement') ?? null;
const update = (fn: () => void) => act(fn);
/** Lets a load that has answered reach the shell. */
const settle = () => act(async () => void (await Promise.resolve()));

beforeEach(() => {
  vi.useFakeTimers();
  work.started.length = 0;
  work.stopped.length = 0;
  part.load = () => Promise.resolve(signedInApp);
  part.loads = 0;
  clientStore.getState().resetAll();
  clientStore.setState({ appLocked: false, appPinHash: null, toast: null });
  host = document.createElement('div');
  document.body.append(host);
  act(() => render(<AppShell />, host));
});
afterEach(() => {
  act(() => render(null, host));
  host.remove();
  vi.useRealTimers();
});

describe('gate', () => {
  it.each([
    ['no user', () => undefined, 'auth'],
    ['a user', () => clientStore.getState().setUser(user('u1')), 'signed-in'],
    ['a user, locked with a PIN', () => clientStore.setState({ user: user('u1'), appLocked: true, appPinHash: 'pbkdf2-sha256$1$AA==$AA==' }), 'lock'],
    ['a user, locked without a PIN', () => clientStore.setState({ user: user('u1'), appLocked: true, appPinHash: null }), 'signed-in'],
  ])('after boot with %s shows %s', async (_name, arrange, expected) => {
    expect(screenName()).toBe('splash');
    update(arrange);
    expect(screenName()).toBe('splash');
    update(() => boot.view!.endBooting());
    await settle();
    expect(screenName()).toBe(expected);
  });

  it('the splash shows the boot texts and nothing of the gate, not even a toast', () => {
    update(() => boot.view!.setSplashText('🚀 Yeni sürüm (v0.3.1) uygulanıyor...'));
    update(() => clientStore.getState().showToast('info', 'x'));
    expect(host.textContent).toBe('🚀 Yeni sürüm (v0.3.1) uygulanıyor...');
  });

  it('moves the banner from the sign-in corner to its signed-in place and hides it behind the lock', async () => {
    update(() => boot.view!.showUpdateBanner(staged));
    update(() => boot.view!.endBooting());
    expect(banner()).toBe('sign-in');
    update(() => clientStore.getState().setUser(user('u1')));
    await settle();
    expect(banner()).toBe('signed-in');
    update(() => clientStore.setState({ appLocked: true, appPinHash: 'pbkdf2-sha256$1$AA==$AA==' }));
    expect(banner()).toBeNull();
  });

  it("installs from the banner through the orderly quit: the voice room is left first", async () => {
    const leaveMediaRoom = vi.fn(() => Promise.resolve());
    const leave = joinSession({ leaveMediaRoom });
    update(() => boot.view!.showUpdateBanner(staged));
    update(() => boot.view!.endBooting());
    [...host.querySelectorAll<HTMLButtonElement>('[data-part="update-banner"] button')].find((b) => b.textContent === 'Güncelle ve Yeniden Başlat')!.click();
    await settle();
    expect(leaveMediaRoom).toHaveBeenCalledTimes(1);
    leave();
  });

  it('gives the signed-in banner its own room in the sidebar, above the voice dock, over nothing', async () => {
    update(() => boot.view!.showUpdateBanner(staged));
    update(() => boot.view!.endBooting());
    update(() => clientStore.getState().setUser(user('u1')));
    await settle();
    const shown = host.querySelector<HTMLElement>('[data-part="update-banner"]')!;
    expect(shown.parentElement?.getAttribute('data-part')).toBe('sidebar');
    expect(shown.nextElementSibling?.getAttribute('data-part')).toBe('voice-dock');
    expect(shown.className).not.toMatch(/\b(fixed|absolute)\b/);
  });

  it('closes the banner for the session, keeps the focus on the page, and offers a newer version again', async () => {
    update(() => boot.view!.showUpdateBanner(staged));
    update(() => boot.view!.endBooting());
    const close = host.querySelector<HTMLButtonElement>('[data-part="update-banner"] button[aria-label="Güncelleme bildirimini kapat"]')!;
    close.focus();
    update(() => close.click());
    act(() => void vi.advanceTimersByTime(20));
    expect(banner()).toBeNull();
    expect(document.activeElement).not.toBe(document.body);
    // The same offer again (the next check) stays closed; a newer release is a new offer.
    update(() => boot.view!.showUpdateBanner({ ...staged }));
    expect(banner()).toBeNull();
    update(() => boot.view!.showUpdateBanner({ ...staged, version: '0.3.2' }));
    expect(banner()).toBe('sign-in');
  });

  it('keeps one backdrop element behind the splash, the sign-in and the lock screen, and none behind the layout', async () => {
    const backdrop = () => host.querySelector('.t-backdrop');
    const first = backdrop();
    expect(first).not.toBeNull();
    update(() => boot.view!.endBooting());
    expect(screenName()).toBe('auth');
    expect(backdrop()).toBe(first);
    update(() => clientStore.setState({ user: user('u1'), appLocked: true, appPinHash: 'pbkdf2-sha256$1$AA==$AA==' }));
    expect(screenName()).toBe('lock');
    expect(backdrop()).toBe(first);
    update(() => clientStore.setState({ appLocked: false }));
    await settle();
    expect(screenName()).toBe('signed-in');
    expect(backdrop()).toBeNull();
  });

  it('keeps a toast raised at sign-in on screen for its own 4 s across the switch', () => {
    update(() => boot.view!.endBooting());
    update(() => clientStore.getState().showToast('success', 'Hoş geldin, Ada!'));
    act(() => void vi.advanceTimersByTime(3_000));
    update(() => clientStore.getState().setUser(user('u1', 'Ada')));
    expect(host.querySelector('[data-part="toast"]')?.textContent).toBe('Hoş geldin, Ada!');
    act(() => void vi.advanceTimersByTime(1_000));
    expect(host.querySelector('[data-part="toast"]')).toBeNull();
  });
});

describe('per-account work', () => {
  it('starts for each account that signs in, not again for a fresh record, and stops when it leaves', async () => {
    update(() => boot.view!.endBooting());
    update(() => clientStore.getState().setUser(user('u1')));
    await settle();
    update(() => clientStore.getState().setUser({ ...user('u1'), bio: 'yeni' }));
    update(() => clientStore.getState().setUser(user('u2')));
    update(() => clientStore.getState().resetAll());
    expect(work).toEqual({ started: ['u1', 'u2'], stopped: ['u1', 'u2'] });
  });
});

describe('the signed-in part', () => {
  it('loads in an idle moment after the sign-in screen, not while the splash shows', async () => {
    act(() => void vi.advanceTimersByTime(1_000));
    expect(part.loads).toBe(0);
    update(() => boot.view!.endBooting());
    expect(screenName()).toBe('auth');
    expect(part.loads).toBe(0);
    act(() => void vi.advanceTimersByTime(50));
    expect(part.loads).toBe(1);
  });

  it('loads at once for a user, shows the page background until it is there, then the layout and the account work', async () => {
    let answer!: (app: unknown) => void;
    part.load = () => new Promise((resolve) => (answer = resolve));
    update(() => clientStore.getState().setUser(user('u1')));
    update(() => boot.view!.endBooting());
    expect(part.loads).toBe(1);
    expect(screenName()).toBeUndefined();
    expect(host.querySelector('[data-part="toast"]')).toBeNull();
    expect(work.started).toEqual([]);
    answer(signedInApp);
    await settle();
    expect(screenName()).toBe('signed-in');
    expect(work.started).toEqual(['u1']);
  });

  it('is asked again after a load that failed, when a user comes', async () => {
    part.load = () => Promise.reject(new Error('missing script'));
    update(() => boot.view!.endBooting());
    act(() => void vi.advanceTimersByTime(50));
    await settle();
    expect(part.loads).toBe(1);
    part.load = () => Promise.resolve(signedInApp);
    update(() => clientStore.getState().setUser(user('u1')));
    await settle();
    expect(part.loads).toBe(2);
    expect(screenName()).toBe('signed-in');
  });
});
