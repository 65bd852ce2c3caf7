import { describe, expect, it, vi } from 'vitest';
import { digestAppPin, isPinDigest, PIN_DIGEST_ITERATIONS, verifyAppPin } from './appPin';
import { createClientStore } from './createClientStore';
import { makeStore, MemoryStorage } from '../testing/store';

describe('preferences read at start', () => {
  it.each([
    ['nothing stored', {}, { theme: 'cloud', chatStyle: 'bubbles', uiZoomPercent: 100, uiCompact: false, uiLang: 'tr', colorblindMode: 'none', appPinHash: null, appLocked: false }],
    [
      'everything stored',
      { tomiza_theme: 'twilight', tomiza_chat_style: 'stream', tomiza_zoom: '120', tomiza_compact: '1', tomiza_lang: 'en', tomiza_cb: 'protanopia', tomiza_app_pin: 'pbkdf2-sha256$1$AA==$AA==' },
      { theme: 'twilight', chatStyle: 'stream', uiZoomPercent: 120, uiCompact: true, uiLang: 'en', colorblindMode: 'protanopia', appPinHash: 'pbkdf2-sha256$1$AA==$AA==', appLocked: true },
    ],
    ['an unknown theme', { tomiza_theme: 'neon' }, { theme: 'cloud' }],
    ['a theme in other letter case', { tomiza_theme: 'Sky' }, { theme: 'cloud' }],
    ['a chat style other than "stream"', { tomiza_chat_style: 'Stream' }, { chatStyle: 'bubbles' }],
    ['compact other than "1"', { tomiza_compact: 'true' }, { uiCompact: false }],
    ['the smallest offered zoom', { tomiza_zoom: '85' }, { uiZoomPercent: 85 }],
    ['the largest offered zoom', { tomiza_zoom: '130' }, { uiZoomPercent: 130 }],
    ['a zoom inside the range between two steps', { tomiza_zoom: '105' }, { uiZoomPercent: 105 }],
    ['a zoom below the range', { tomiza_zoom: '10' }, { uiZoomPercent: 100 }],
    ['a zoom above the range', { tomiza_zoom: '500' }, { uiZoomPercent: 100 }],
    ['a zoom of 0', { tomiza_zoom: '0' }, { uiZoomPercent: 100 }],
    ['a zoom that is no number', { tomiza_zoom: 'big' }, { uiZoomPercent: 100 }],
    ['an empty zoom', { tomiza_zoom: '' }, { uiZoomPercent: 100 }],
    ['an empty language', { tomiza_lang: '' }, { uiLang: 'tr' }],
    ['an empty PIN', { tomiza_app_pin: '' }, { appPinHash: null, appLocked: false }],
    ['a PIN left in clear by an older install', { tomiza_app_pin: '1234' }, { appPinHash: '1234', appLocked: true }],
  ])('%s', (_name, stored, expected) => {
    const { state } = makeStore(stored);
    expect(state()).toMatchObject(expected);
  });

  it.each([
    ['gameMode', false],
    ['streamerMode', false],
    ['dataSaverMode', false],
    ['minimizeToTray', true],
    ['soundEnabled', true],
    ['showStoriesBar', true],
    ['rightPanelOpen', true],
  ] as const)('%s starts as %s at every start', (field, value) => {
    const { state } = makeStore();
    expect(state()[field]).toBe(value);
  });

  it.each([
    ['refuses to be read', () => ({ getItem: () => { throw new DOMException('denied', 'SecurityError'); } }) as unknown as Storage],
    ['does not exist', () => null],
  ])('starts from the defaults when storage %s', (_name, storage) => {
    const store = createClientStore({ storage, clearMediaCache: () => undefined, setSoundsEnabled: () => undefined });
    expect(store.getState()).toMatchObject({ theme: 'cloud', uiZoomPercent: 100, appPinHash: null, appLocked: false });
    expect(() => store.getState().patchClientPrefs({ uiLang: 'en' })).not.toThrow();
  });
});

describe('preferences written', () => {
  type State = ReturnType<ReturnType<typeof makeStore>['state']>;
  it.each([
    ['setTheme accepts any text', (s: State) => s.setTheme('neon'), { theme: 'neon' }, { tomiza_theme: 'neon' }],
    ['setChatStyle', (s: State) => s.setChatStyle('stream'), { chatStyle: 'stream' }, { tomiza_chat_style: 'stream' }],
    ['zoom as decimal text', (s: State) => s.patchClientPrefs({ uiZoomPercent: 110 }), { uiZoomPercent: 110 }, { tomiza_zoom: '110' }],
    ['compact on', (s: State) => s.patchClientPrefs({ uiCompact: true }), { uiCompact: true }, { tomiza_compact: '1' }],
    ['compact off', (s: State) => s.patchClientPrefs({ uiCompact: false }), { uiCompact: false }, { tomiza_compact: '0' }],
    ['language', (s: State) => s.patchClientPrefs({ uiLang: 'en' }), { uiLang: 'en' }, { tomiza_lang: 'en' }],
    ['colour-blind mode', (s: State) => s.patchClientPrefs({ colorblindMode: 'high-contrast' }), { colorblindMode: 'high-contrast' }, { tomiza_cb: 'high-contrast' }],
    ['switches that are merged but never stored', (s: State) => s.patchClientPrefs({ streamerMode: true, dataSaverMode: true, appLocked: true }), { streamerMode: true, dataSaverMode: true, appLocked: true }, {}],
    ['several at once', (s: State) => s.patchClientPrefs({ uiZoomPercent: 85, uiLang: 'de', streamerMode: true }), { uiZoomPercent: 85, uiLang: 'de', streamerMode: true }, { tomiza_zoom: '85', tomiza_lang: 'de' }],
    ['minimize to tray is not stored', (s: State) => s.setMinimizeToTray(false), { minimizeToTray: false }, {}],
    ['right panel is not stored', (s: State) => s.setRightPanelOpen(false), { rightPanelOpen: false }, {}],
  ])('%s', (_name, act, expectedState, expectedStorage) => {
    const { state, storage } = makeStore();
    act(state());
    expect(state()).toMatchObject(expectedState);
    expect(storage.snapshot()).toEqual(expectedStorage);
  });

  it('what was written comes back at the next start', () => {
    const first = makeStore();
    first.state().setTheme('sand');
    first.state().setChatStyle('stream');
    first.state().patchClientPrefs({ uiZoomPercent: 130, uiCompact: true, uiLang: 'en', colorblindMode: 'protanopia', streamerMode: true });
    const second = makeStore(first.storage.snapshot());
    expect(second.state()).toMatchObject({ theme: 'sand', chatStyle: 'stream', uiZoomPercent: 130, uiCompact: true, uiLang: 'en', colorblindMode: 'protanopia', streamerMode: false });
  });

  it('storage that refuses to be written still lets the choice take effect', () => {
    const { state, storage } = makeStore();
    storage.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
    expect(() => state().patchClientPrefs({ uiZoomPercent: 120 })).not.toThrow();
    expect(() => state().setTheme('sky')).not.toThrow();
    expect(state()).toMatchObject({ uiZoomPercent: 120, theme: 'sky' });
  });

  it('setSoundEnabled switches the tone synthesizer too', () => {
    const { state, calls } = makeStore();
    state().setSoundEnabled(false);
    state().setSoundEnabled(true);
    expect(calls.soundsEnabled).toEqual([false, true]);
    expect(state().soundEnabled).toBe(true);
  });
});

describe('app PIN', () => {
  it('a new PIN is stored as a salted digest, never as typed', async () => {
    const { state, storage } = makeStore();
    await state().setAppPin('4821');
    const stored = storage.getItem('tomiza_app_pin') ?? '';
    expect(stored).toMatch(/^pbkdf2-sha256\$1000\$[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]{43}=$/);
    expect(stored).not.toContain('4821');
    expect(state()).toMatchObject({ appPinHash: stored, appLocked: false });
    const again = makeStore();
    await again.state().setAppPin('4821');
    expect(again.storage.getItem('tomiza_app_pin')).not.toBe(stored);
  });

  it("the page's store, given no cost of its own, digests a new PIN at the full cost", async () => {
    const storage = new MemoryStorage();
    const store = createClientStore({ storage: () => storage, clearMediaCache: () => undefined, setSoundsEnabled: () => undefined });
    await store.getState().setAppPin('4821');
    expect(storage.getItem('tomiza_app_pin')).toMatch(new RegExp(`^pbkdf2-sha256\\$${PIN_DIGEST_ITERATIONS}\\$`));
    expect(PIN_DIGEST_ITERATIONS).toBeGreaterThanOrEqual(600_000);
  });

  it.each([
    ['the PIN itself', '4821', true],
    ['a wrong PIN', '4822', false],
    ['the PIN with a blank after it (compared untrimmed)', '4821 ', false],
    ['an empty text', '', false],
  ])('unlocking with %s: %s', async (_name, typed, unlocks) => {
    const first = makeStore();
    await first.state().setAppPin('4821');
    const { state } = makeStore(first.storage.snapshot());
    expect(state().appLocked).toBe(true);
    await expect(state().unlockApp(typed)).resolves.toBe(unlocks);
    expect(state().appLocked).toBe(!unlocks);
  });

  it('a PIN an older install left in clear is accepted once and re-stored as a digest', async () => {
    const { state, storage } = makeStore({ tomiza_app_pin: '1234' });
    await expect(state().unlockApp('1234 ')).resolves.toBe(false);
    expect(storage.getItem('tomiza_app_pin')).toBe('1234');
    await expect(state().unlockApp('1234')).resolves.toBe(true);
    const stored = storage.getItem('tomiza_app_pin') ?? '';
    expect(isPinDigest(stored)).toBe(true);
    expect(state().appPinHash).toBe(stored);
    expect(state().appLocked).toBe(false);
    await expect(verifyAppPin('1234', stored)).resolves.toBe(true);
  });

  it('a PIN left in clear still unlocks when its digest cannot be made, and stays for the next unlock', async () => {
    const { state, storage } = makeStore({ tomiza_app_pin: '1234' });
    const deriveBits = vi.spyOn(crypto.subtle, 'deriveBits').mockRejectedValueOnce(new Error('no key derivation'));
    try {
      await expect(state().unlockApp('1234')).resolves.toBe(true);
    } finally {
      deriveBits.mockRestore();
    }
    expect(state().appLocked).toBe(false);
    expect(storage.getItem('tomiza_app_pin')).toBe('1234');
  });

  it.each([
    ['null', null],
    ['an empty text', ''],
  ])('removing the PIN with %s deletes the key; the lock does not come back at the next start', async (_name, pin) => {
    const first = makeStore();
    await first.state().setAppPin('4821');
    first.state().patchClientPrefs({ appLocked: true });
    await first.state().setAppPin(pin);
    expect(first.storage.getItem('tomiza_app_pin')).toBeNull();
    expect(first.state()).toMatchObject({ appPinHash: null, appLocked: false });
    expect(makeStore(first.storage.snapshot()).state()).toMatchObject({ appPinHash: null, appLocked: false });
  });

  it('patchClientPrefs with an empty PIN removes the key', () => {
    const { state, storage } = makeStore({ tomiza_app_pin: 'pbkdf2-sha256$1$AA==$AA==' });
    state().patchClientPrefs({ appPinHash: '', appLocked: false });
    expect(storage.getItem('tomiza_app_pin')).toBeNull();
    expect(state().appPinHash).toBeNull();
  });

  it.each([
    ['an iteration count that is no number', 'pbkdf2-sha256$lots$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA='],
    ['an iteration count that would freeze the lock', 'pbkdf2-sha256$999999999$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA='],
    ['a hash that is not base64', 'pbkdf2-sha256$1000$AAAAAAAAAAAAAAAAAAAAAA==$***'],
    ['a hash of the wrong length', 'pbkdf2-sha256$1000$AAAAAAAAAAAAAAAAAAAAAA==$AAAA'],
  ])('a damaged digest (%s) matches nothing', async (_name, stored) => {
    await expect(verifyAppPin('', stored)).resolves.toBe(false);
    await expect(verifyAppPin(stored, stored)).resolves.toBe(false);
  });

  it('a digest keeps its own iteration count, so older records still verify', async () => {
    const light = await digestAppPin('0000', 1000);
    expect(light.startsWith('pbkdf2-sha256$1000$')).toBe(true);
    await expect(verifyAppPin('0000', light)).resolves.toBe(true);
    await expect(verifyAppPin('0001', light)).resolves.toBe(false);
  });
});
