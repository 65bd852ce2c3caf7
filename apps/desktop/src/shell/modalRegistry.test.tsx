import { describe, expect, it } from 'vitest';
import { assembleModals, dialogFor, modalKey } from './modalRegistry';
import type { ModalTable } from './modalTypes';

const Friends = () => <div />;
const Card = () => <div />;
const table: ModalTable = { friends: Friends, 'user-card': Card };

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

  it('refuses two dialogs for one id', () => {
    expect(() => assembleModals([{ friends: Friends }, { friends: Card }])).toThrow('two dialogs for modal "friends"');
  });
});
