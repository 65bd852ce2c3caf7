import { act } from 'preact/test-utils';
import { describe, expect, it, vi } from 'vitest';
import { fieldsWithoutName, renderUi } from '../../../testing';
import { ImageStudio } from './ImageStudio';

const studio = () => document.querySelector<HTMLElement>('#overlay-root [data-modal="image-studio"]');

describe('ImageStudio as a dialog', () => {
  it('takes the focus and closes on Escape even once the focus fell to the page body', async () => {
    const onClose = vi.fn();
    renderUi(<ImageStudio file={new File([new Uint8Array([1])], 'ekran.png', { type: 'image/png' })} onClose={onClose} onSubmitEditedFile={async () => undefined} />);
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(studio()?.getAttribute('aria-modal')).toBe('true');
    expect(studio()?.contains(document.activeElement)).toBe(true);
    act(() => {
      (document.activeElement as HTMLElement).blur();
      document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
    });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('names the sticker field besides its placeholder', async () => {
    renderUi(<ImageStudio file={new File([new Uint8Array([1])], 'ekran.png', { type: 'image/png' })} onClose={() => undefined} onSubmitEditedFile={async () => undefined} />);
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    const sticker = [...studio()!.querySelectorAll('label')].find((label) => label.textContent?.includes('Çıkartma'))!.querySelector('input')!;
    act(() => sticker.click());
    expect(studio()!.querySelector('[placeholder="Çıkartma adı..."]')).not.toBe(null);
    expect(fieldsWithoutName(studio()!)).toEqual([]);
  });
});
