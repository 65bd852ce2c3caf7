import { describe, expect, it, vi } from 'vitest';
import { copyText } from './copyText';
import { safeFileName } from './downloadJson';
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
  it.each([
    ['the clipboard takes the text', { writeText: () => Promise.resolve() }, true],
    ['the clipboard refuses', { writeText: () => Promise.reject(new Error('denied')) }, false],
    ['the clipboard throws at once', { writeText: () => { throw new Error('no'); } }, false],
    ['there is no clipboard', null, false],
  ])('%s → %s', async (_name, clipboard, expected) => {
    expect(await copyText('tomiza://invite/abc', clipboard as Clipboard | null)).toBe(expected);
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
