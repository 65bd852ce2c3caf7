import { describe, expect, it, vi } from 'vitest';
import { renderUi } from '../testing';
import { CLOSE_BANNER_LABEL, UPDATE_FAILED_TEXT, UpdateBanner } from './UpdateBanner';

const update = { version: '0.3.1', installer_path: '/x', announcement: 'Yeni özellikler' };

describe('UpdateBanner', () => {
  it.each([
    ['a fresh update', update, false],
    ['an update whose install failed', { ...update, install_failed: true }, true],
  ])('for %s says so only when the install failed, and offers install and close', (_name, offered, failed) => {
    const onInstall = vi.fn();
    const onClose = vi.fn();
    const ui = renderUi(<UpdateBanner update={offered} placement="signed-in" onInstall={onInstall} onClose={onClose} />);
    expect(ui.host.textContent?.includes(UPDATE_FAILED_TEXT)).toBe(failed);
    ui.click(`button[aria-label="${CLOSE_BANNER_LABEL}"]`);
    expect(onClose).toHaveBeenCalledTimes(1);
    ui.click(ui.findAll('button').find((button) => button.textContent === 'Güncelle ve Yeniden Başlat')!);
    expect(onInstall).toHaveBeenCalledTimes(1);
  });
});
