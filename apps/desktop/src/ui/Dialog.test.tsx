import { act } from 'preact/test-utils';
import { useState } from 'preact/hooks';
import { describe, expect, it, vi } from 'vitest';
import { renderUi } from '../testing/render';
import { Dialog, LAYERS } from './Dialog';

const escapeFrom = (target: EventTarget) =>
  act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
  });

/** A control inside the dialog that disappears once used, as a form's button does after sending. */
function SendOnce() {
  const [sent, setSent] = useState(false);
  return sent ? <p>Gönderildi</p> : <button type="button" data-part="send" onClick={() => setSent(true)}>Gönder</button>;
}

describe('Dialog and Escape', () => {
  it('closes on Escape after the focused control went away and the focus fell to the page body', () => {
    const onClose = vi.fn();
    const ui = renderUi(
      <Dialog title="Bildir" onClose={onClose}>
        <SendOnce />
      </Dialog>,
    );
    const send = ui.find<HTMLButtonElement>('[data-part="send"]') as HTMLButtonElement;
    send.focus();
    ui.click(send);
    expect(ui.find('[data-part="send"]')).toBeNull();
    (document.activeElement as HTMLElement | null)?.blur();
    escapeFrom(document.body);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['on a higher layer', LAYERS.lightbox, LAYERS.modal],
    ['opened later on the same layer', LAYERS.modal, LAYERS.modal],
  ])('only the topmost dialog closes, the one %s, wherever the focus is', (_how, topLayer, lowLayer) => {
    const low = vi.fn();
    const top = vi.fn();
    const ui = renderUi(
      <div>
        <Dialog title="Alt" onClose={low} layer={lowLayer} name="low">
          <button type="button" data-part="low-button">A</button>
        </Dialog>
        <Dialog title="Üst" onClose={top} layer={topLayer} name="top">
          <p>B</p>
        </Dialog>
      </div>,
    );
    escapeFrom(ui.find('[data-part="low-button"]') as HTMLElement);
    expect([top.mock.calls.length, low.mock.calls.length]).toEqual([1, 0]);
  });

  it('a topmost dialog that may not close by Escape keeps it from the dialogs below', () => {
    const low = vi.fn();
    const ringing = vi.fn();
    renderUi(
      <div>
        <Dialog title="Alt" onClose={low}>
          <p>A</p>
        </Dialog>
        <Dialog title="Gelen çağrı" onClose={ringing} layer={LAYERS.incomingCall} closeOnEscape={false}>
          <p>B</p>
        </Dialog>
      </div>,
    );
    escapeFrom(document.body);
    expect([ringing.mock.calls.length, low.mock.calls.length]).toEqual([0, 0]);
  });

  it('an Escape that a control inside already handled (a menu, an edit box) does not close the dialog', () => {
    const onClose = vi.fn();
    const ui = renderUi(
      <Dialog title="Ayarlar" onClose={onClose}>
        <input data-part="field" onKeyDown={(e) => e.key === 'Escape' && e.preventDefault()} />
      </Dialog>,
    );
    escapeFrom(ui.find('[data-part="field"]') as HTMLElement);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('a closed dialog no longer takes Escape', () => {
    const onClose = vi.fn();
    const ui = renderUi(
      <Dialog title="Ayarlar" onClose={onClose}>
        <p>A</p>
      </Dialog>,
    );
    ui.rerender(null);
    escapeFrom(document.body);
    expect(onClose).not.toHaveBeenCalled();
  });
});

describe('Dialog in the overlay layer', () => {
  it('a portal dialog is drawn outside the element that renders it, and its backdrop closes it', () => {
    const onClose = vi.fn();
    const ui = renderUi(
      <ul>
        <li data-part="row">
          <Dialog title="Resim" onClose={onClose} look="viewer" portal name="viewer">
            <img alt="Resim" />
          </Dialog>
        </li>
      </ul>,
    );
    const dialog = document.querySelector('#overlay-root [data-modal="viewer"]');
    expect(dialog).not.toBeNull();
    expect(ui.host.contains(dialog)).toBe(false);
    act(() => (document.querySelector('#overlay-root [data-part="dialog-backdrop"]') as HTMLElement).click());
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
