import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../../store';
import { renderUi } from '../../testing';
import { Dialog } from '../../ui';
import { CallOverlays } from './CallOverlays';

const nav = { openConversation: vi.fn(async () => undefined) };
const ring = () =>
  act(() =>
    clientStore.getState().setIncomingCall({ conversationId: 'c1', callerId: 'u-ayse', callerName: 'Ayşe', callerAvatar: null, video: false }),
  );
const escapeOnBody = () =>
  act(() => {
    (document.activeElement as HTMLElement | null)?.blur();
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
  });

afterEach(() => act(() => clientStore.getState().setIncomingCall(null)));

describe('the incoming-call dialog', () => {
  it('is a modal alert dialog that takes the focus itself, not its "Reddet" button', async () => {
    const ui = renderUi(<CallOverlays nav={nav} />);
    ring();
    // The trap moves the focus a moment after the dialog shows.
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    const dialog = ui.find('[data-modal="incoming-call"]') as HTMLElement;
    expect(dialog.getAttribute('role')).toBe('alertdialog');
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    expect(document.activeElement).toBe(ui.find('[data-part="incoming-call"]'));
  });

  it('keeps ringing through Escape and a click beside it, and keeps Escape from the dialog below it', () => {
    const below = vi.fn();
    const ui = renderUi(
      <div>
        <Dialog title="Ayarlar" onClose={below}>
          <p>Ayarlar</p>
        </Dialog>
        <CallOverlays nav={nav} />
      </div>,
    );
    ring();
    escapeOnBody();
    ui.click(ui.findAll('[data-part="dialog-backdrop"]')[1]);
    expect(ui.find('[data-part="incoming-call"]')).not.toBeNull();
    expect(clientStore.getState().incomingCall?.callerName).toBe('Ayşe');
    expect(below).not.toHaveBeenCalled();
  });
});
