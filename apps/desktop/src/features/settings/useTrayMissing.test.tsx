import { describe, expect, it } from 'vitest';
import { renderUi, settle } from '../../testing';
import { SettingsActionsContext } from './settingsContext';
import { SwitchRow } from './SwitchRow';
import { fakeSettings, type SettingsFakes } from '../../testing/testSettings';
import { TRAY_UNAVAILABLE_TEXT, useTrayMissing } from './useTrayMissing';

function TraySwitch() {
  const trayMissing = useTrayMissing();
  return <SwitchRow label="tepsi" checked onChange={() => undefined} hint={trayMissing ? TRAY_UNAVAILABLE_TEXT : undefined} />;
}

async function noteShown(host: SettingsFakes['host']) {
  const { actions } = fakeSettings({}, { host });
  const ui = renderUi(
    <SettingsActionsContext.Provider value={actions}>
      <TraySwitch />
    </SettingsActionsContext.Provider>,
  );
  await settle();
  return ui.host.textContent?.includes(TRAY_UNAVAILABLE_TEXT);
}

describe('the tray switch without a tray', () => {
  it.each([
    ['the host has no tray', () => Promise.resolve(false), true],
    ['the host has a tray', () => Promise.resolve(true), false],
    ['the host fails to answer', () => Promise.reject(new Error('x')), false],
    ['there is no host to ask', () => Promise.resolve(null), false],
  ])('when %s, the note shows: %s', async (_case, getTrayAvailable, shown) => {
    expect(await noteShown({ getTrayAvailable })).toBe(shown);
  });
});
