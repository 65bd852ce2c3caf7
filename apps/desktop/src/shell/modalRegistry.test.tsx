import { describe, expect, expectTypeOf, it } from 'vitest';
import type { ModalValue } from '../store';
import { assembleModals, dialogFor, modalKey, type DialogTable, type UnservedModalIds } from './modalRegistry';

const Friends = () => <div />;
const Card = () => <div />;
const table: DialogTable = { friends: Friends, 'user-card': Card };

describe('modal router table', () => {
  it.each([
    ['an id', 'friends', Friends],
    ['an object by its type', { type: 'user-card', userId: 'u2', username: 'z', displayName: 'Z', avatarUrl: null }, Card],
    ['an id nobody registered', 'no-such-dialog', null],
    ['an inherited name', 'toString', null],
    ['none', null, null],
  ])('%s', (_name, modal, dialog) => {
    expect(dialogFor(modal as never, table)).toBe(dialog);
  });

  it('keys objects by their type', () => {
    expect(modalKey({ type: 'report', targetType: 'message', targetId: 'm1', label: 'x' })).toBe('report');
  });

  it('every dialog id an area declares has its dialog in the joined table', () => {
    expectTypeOf<UnservedModalIds>().toBeNever();
  });

  it('modal values are checked: a misspelt id or a dialog without its data does not compile', () => {
    const values: ModalValue[] = [
      'settings',
      { type: 'report', targetType: 'message', targetId: 'm1', label: 'x' },
      // @ts-expect-error -- no dialog is called "setings"
      'setings',
      // @ts-expect-error -- the user card opens with its user
      'user-card',
      // @ts-expect-error -- a user card without the user's names
      { type: 'user-card', userId: 'u2' },
      // @ts-expect-error -- a dialog that takes no data is opened by its id
      { type: 'settings' },
    ];
    expect(values.map((value) => modalKey(value))).toEqual(['settings', 'report', 'setings', 'user-card', 'user-card', 'settings']);
  });

  it('refuses two dialogs for one id', () => {
    expect(() => assembleModals([{ friends: Friends }, { friends: Card }])).toThrow('two dialogs for modal "friends"');
  });
});
