import { describe, expect, it } from 'vitest';
import { fieldsWithoutName, makeStore, renderUi } from '../../testing';
import { createLockActions } from './lockActions';
import { LockActionsContext } from './lockContext';
import { LockScreen } from './LockScreen';

describe('LockScreen', () => {
  it('starts on its PIN field, which has a name besides its placeholder', () => {
    const { store } = makeStore();
    const ui = renderUi(
      <LockActionsContext.Provider value={createLockActions({ store })}>
        <LockScreen />
      </LockActionsContext.Provider>,
    );
    expect(document.activeElement).toBe(ui.find('input[type="password"]'));
    expect(fieldsWithoutName(ui.host)).toEqual([]);
  });
});
