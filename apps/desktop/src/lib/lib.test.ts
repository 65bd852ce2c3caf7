import { describe, expect, it, vi } from 'vitest';
import { copyText } from './copyText';
import { safeFileName } from './downloadJson';
import { framedByAnotherOrigin } from './framing';
import { groupedNumber, initialOf, shortLabel } from './format';
import { latestOnly } from './latestOnly';
import { passThrough } from './passThrough';
import { coalesced } from './singleFlight';
import { deferred } from '../testing/deferred';

describe('latestOnly', () => {
  it('a newer start of the same key supersedes the older; other keys are untouched', () => {
    const latest = latestOnly<string>();
    const a = latest.start('server');
    const other = latest.start('lists');
    const b = latest.start('server');
    expect([a.isCurrent(), b.isCurrent(), other.isCurrent()]).toEqual([false, true, true]);
    latest.cancel('server');
    expect(b.isCurrent()).toBe(false);
  });
});

describe('copyText', () => {
  const reject = { writeText: () => Promise.reject(new Error('denied')) };
  it.each([
    ['the clipboard takes the text', { writeText: () => Promise.resolve() }, 'refuses', true],
    ['the clipboard refuses, the copy command takes it', reject, 'copies', true],
    ['the clipboard refuses, and so does the copy command', reject, 'refuses', false],
    ['the clipboard throws at once, the copy command throws', { writeText: () => { throw new Error('no'); } }, 'throws', false],
    ['there is no clipboard, the copy command takes it', null, 'copies', true],
    ['there is neither', null, 'missing', false],
  ] as const)('%s → %s', async (name, clipboard, command, expected) => {
    const button = document.body.appendChild(document.createElement('button'));
    button.focus();
    const selected: string[] = [];
    const execCommand = vi.fn((name: string) => {
      selected.push(`${name}:${(document.activeElement as HTMLTextAreaElement).value}`);
      if (command === 'throws') throw new Error('no');
      return command === 'copies';
    });
    Object.defineProperty(document, 'execCommand', { value: command === 'missing' ? undefined : execCommand, configurable: true });
    expect(await copyText('tomiza://invite/abc', clipboard as Clipboard | null, document)).toBe(expected);
    // The command is the fallback only, and copies the text itself.
    const asked = clipboard !== null && name.startsWith('the clipboard takes') ? [] : command === 'missing' ? [] : ['copy:tomiza://invite/abc'];
    expect(selected).toEqual(asked);
    // The text's holder is gone and the focus is back where it was.
    expect(document.querySelector('textarea')).toBeNull();
    expect(document.activeElement).toBe(button);
    button.remove();
  });
});

describe('framedByAnotherOrigin', () => {
  const own = 'tomiza-app://localhost';
  const page = (ancestors: string[] | undefined, topOrigin: string): Window => {
    const win: { location: unknown; self?: unknown; top?: unknown } = { location: { origin: own, ancestorOrigins: ancestors } };
    win.self = win;
    win.top =
      topOrigin === 'self'
        ? win
        : {
            get location() {
              if (topOrigin === 'unreadable') throw new DOMException('Blocked', 'SecurityError');
              return { origin: topOrigin };
            },
          };
    return win as unknown as Window;
  };
  it.each([
    ['the window itself', [], 'self', false],
    ['a frame of its own origin', [own], own, false],
    ['a player frame of the app', ['https://www.youtube.com', own], own, true],
    ['a foreign page', ['http://127.0.0.1:9'], 'unreadable', true],
    ['a foreign page, without the ancestors list', undefined, 'unreadable', true],
    ['its own origin, without the ancestors list', undefined, own, false],
  ])('%s', (_where, ancestors, topOrigin, framed) => {
    expect(framedByAnotherOrigin(page(ancestors, topOrigin))).toBe(framed);
  });
});

describe('coalesced', () => {
  it('calls during a run cost one further run, and every caller waits for a run that started after it', async () => {
    let runs = 0;
    const gates: ReturnType<typeof deferred<void>>[] = [];
    const refresh = coalesced(() => {
      runs += 1;
      const gate = deferred<void>();
      gates.push(gate);
      return gate.promise;
    });
    const first = refresh();
    const during = [refresh(), refresh(), refresh()];
    expect(runs).toBe(1);
    gates[0].resolve();
    await vi.waitFor(() => expect(runs).toBe(2));
    gates[1].reject(new Error('a failed run ends the same way'));
    await Promise.all([first, ...during]);
    expect(runs).toBe(2);
    void refresh();
    expect(runs).toBe(3);
  });
});

describe('formats', () => {
  it.each([
    [12500, '12.500'],
    [0, '0'],
    [1234567, '1.234.567'],
  ])('groupedNumber(%s) = %s', (n, text) => {
    expect(groupedNumber(n)).toBe(text);
  });

  it.each([
    ['ilker', 'I'],
    ['  ömer', 'Ö'],
    ['', 'T'],
    ['😀 oyuncu', '😀'],
  ])('initialOf(%j) = %s', (name, initial) => {
    expect(initialOf(name, 'T')).toBe(initial);
  });

  it.each([
    ['a', 'A'],
    ['ab', 'AB'],
    ['Oyuncular', 'OY'],
  ])('shortLabel(%j) = %s', (name, label) => {
    expect(shortLabel(name)).toBe(label);
  });

  it.each([
    ['../../etc/passwd', '.._.._etc_passwd'],
    ['C:\\Users\\x\\rapor.pdf', 'C__Users_x_rapor.pdf'],
    ['foto.png', 'foto.png'],
    ['..', 'dosya'],
    ['a\u0000b', 'a_b'],
  ])('safeFileName(%j) = %j', (name, safe) => {
    expect(safeFileName(name)).toBe(safe);
  });
});

describe('passThrough', () => {
  it('calls the named endpoint as it stands at call time, with the arguments given, and answers its answer', async () => {
    const api = { login: async (who: string, pin: string) => `${who}:${pin}`, other: () => 'not offered' };
    const offered = passThrough(api, ['login']);
    api.login = async (who, pin) => `later ${who}:${pin}`;
    await expect(offered.login('zeynep', '12')).resolves.toBe('later zeynep:12');
    expect(Object.keys(offered)).toEqual(['login']);
  });
});
