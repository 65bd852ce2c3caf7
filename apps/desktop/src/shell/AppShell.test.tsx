import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import type { UserRecord } from '../api/records';
import type { StagedUpdateMeta } from '../native/NativeBridge';

const boot = vi.hoisted(() => ({ view: null as null | { setSplashText(t: string): void; showUpdateBanner(u: StagedUpdateMeta): void; endBooting(): void } }));
const work = vi.hoisted(() => ({ started: [] as string[], stopped: [] as string[] }));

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
vi.mock('../features/auth/AuthScreen', () => ({ AuthScreen: () => <div data-screen="auth" /> }));

const { AppShell } = await import('./AppShell');
const { clientStore } = await import('../store');

const user = (id: string, name = id) => ({ id, username: name, display_name: name }) as UserRecord;
const staged: StagedUpdateMeta = { version: '0.3.1', installer_path: '/x', announcement: 'Hazır' };

let host: HTMLElement;
const screenName = () => host.querySelector('[data-screen]')?.getAttribute('data-screen');
const banner = () => host.querySelector('[data-part="update-banner"]')?.getAttribute('data-placement') ?? null;
const update = (fn: () => void) => act(fn);

beforeEach(() => {
  vi.useFakeTimers();
  work.started.length = 0;
  work.stopped.length = 0;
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
  ])('after boot with %s shows %s', (_name, arrange, expected) => {
    expect(screenName()).toBe('splash');
    update(arrange);
    expect(screenName()).toBe('splash');
    update(() => boot.view!.endBooting());
    expect(screenName()).toBe(expected);
  });

  it('the splash shows the boot texts and nothing of the gate, not even a toast', () => {
    update(() => boot.view!.setSplashText('🚀 Yeni sürüm (v0.3.1) uygulanıyor...'));
    update(() => clientStore.getState().showToast('info', 'x'));
    expect(host.textContent).toBe('🚀 Yeni sürüm (v0.3.1) uygulanıyor...');
  });

  it('moves the banner from the sign-in corner to its signed-in place and hides it behind the lock', () => {
    update(() => boot.view!.showUpdateBanner(staged));
    update(() => boot.view!.endBooting());
    expect(banner()).toBe('sign-in');
    update(() => clientStore.getState().setUser(user('u1')));
    expect(banner()).toBe('signed-in');
    update(() => clientStore.setState({ appLocked: true, appPinHash: 'pbkdf2-sha256$1$AA==$AA==' }));
    expect(banner()).toBeNull();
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
  it('starts for each account that signs in, not again for a fresh record, and stops when it leaves', () => {
    update(() => boot.view!.endBooting());
    update(() => clientStore.getState().setUser(user('u1')));
    update(() => clientStore.getState().setUser({ ...user('u1'), bio: 'yeni' }));
    update(() => clientStore.getState().setUser(user('u2')));
    update(() => clientStore.getState().resetAll());
    expect(work).toEqual({ started: ['u1', 'u2'], stopped: ['u1', 'u2'] });
  });
});
