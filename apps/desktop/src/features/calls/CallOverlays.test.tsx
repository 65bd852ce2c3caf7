import type { ComponentChild } from 'preact';
import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { makeStore, renderUi } from '../../testing';
import { testCallActions } from '../../testing/testCalls';
import { Dialog } from '../../ui';
import type { CallActions } from './callActions';
import { CallActionsContext } from './callsContext';
import { CallOverlays } from './CallOverlays';

let state: ReturnType<typeof makeStore>['state'];
let actions: CallActions;
beforeEach(() => {
  const made = makeStore();
  state = made.state;
  actions = testCallActions(made.store).actions;
});

const withActions = (ui: ComponentChild) => <CallActionsContext.Provider value={actions}>{ui}</CallActionsContext.Provider>;
const nav = { openConversation: vi.fn(async () => undefined) };
const ring = () =>
  act(() => state().setIncomingCall({ conversationId: 'c1', callerId: 'u-ayse', callerName: 'Ayşe', callerAvatar: null, video: false }));
const escapeOnBody = () =>
  act(() => {
    (document.activeElement as HTMLElement | null)?.blur();
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
  });

/** The words the ids in an element's aria-labelledby or aria-describedby point at, as a screen reader joins them. */
const referenced = (element: Element, attribute: 'aria-labelledby' | 'aria-describedby') =>
  (element.getAttribute(attribute) ?? '')
    .split(' ')
    .map((id) => document.getElementById(id)?.textContent?.trim() ?? `<missing ${id}>`)
    .join(' ');

describe('the incoming-call dialog', () => {
  it.each([
    [false, 'Gelen sesli çağrı: Ayşe'],
    [true, 'Gelen görüntülü çağrı: Ayşe'],
  ])('says who calls and how (video %s), in its name and in the part that takes the focus', (video, name) => {
    const ui = renderUi(withActions(<CallOverlays nav={nav} />));
    act(() => state().setIncomingCall({ conversationId: 'c1', callerId: 'u-ayse', callerName: 'Ayşe', callerAvatar: null, video }));
    expect(referenced(ui.find('[data-modal="incoming-call"]')!, 'aria-labelledby')).toBe(name);
    const ringing = ui.find('[data-part="incoming-call"]')!;
    expect(ringing.getAttribute('role')).toBe('group');
    expect(ringing.getAttribute('aria-label')).toBe(name);
    expect(referenced(ringing, 'aria-describedby')).toBe('Seni şu an arıyor...');
  });

  it('is a modal alert dialog that takes the focus itself, not its "Reddet" button', async () => {
    const ui = renderUi(withActions(<CallOverlays nav={nav} />));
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
      withActions(
        <div>
          <Dialog title="Ayarlar" onClose={below}>
            <p>Ayarlar</p>
          </Dialog>
          <CallOverlays nav={nav} />
        </div>,
      ),
    );
    ring();
    escapeOnBody();
    ui.click(ui.findAll('[data-part="dialog-backdrop"]')[1]);
    expect(ui.find('[data-part="incoming-call"]')).not.toBeNull();
    expect(state().incomingCall?.callerName).toBe('Ayşe');
    expect(below).not.toHaveBeenCalled();
  });
});

describe('the ringing of an outgoing call', () => {
  const call = { conversationId: 'c1', targetLabel: 'Zeynep', video: false };
  const withTrigger = () => renderUi(withActions(<div><button type="button" data-testid="call">Sesli Ara</button><input data-testid="composer" /><CallOverlays nav={nav} /></div>));

  it.each([
    ['cancelled with its button', (ui: ReturnType<typeof renderUi>) => ui.click('[data-action="cancel-call"]')],
    ['answered or refused on the other side', () => act(() => state().setOutgoingCall(null))],
  ])('takes the focus from the call button and gives it back when %s', (_, end) => {
    const ui = withTrigger();
    const trigger = ui.find('[data-testid="call"]')!;
    trigger.focus();
    act(() => state().setOutgoingCall(call));
    const banner = ui.find('[data-part="outgoing-call"]')!;
    expect(document.activeElement).toBe(banner);
    expect(banner.contains(ui.find('[data-action="cancel-call"]'))).toBe(true);
    end(ui);
    expect(ui.find('[data-part="outgoing-call"]')).toBeNull();
    expect(document.activeElement).toBe(trigger);
  });

  it('is read by who is rung and how as it takes the focus, not as a status region made with its words', () => {
    const ui = withTrigger();
    act(() => state().setOutgoingCall({ ...call, video: true }));
    const banner = ui.find('[data-part="outgoing-call"]')!;
    expect(banner.getAttribute('role')).toBe('group');
    expect(banner.hasAttribute('aria-live')).toBe(false);
    expect(referenced(banner, 'aria-labelledby')).toBe('📞 Zeynep çaldırılıyor...');
    expect(referenced(banner, 'aria-describedby')).toBe('Görüntülü Arama • Yanıt bekleniyor');
  });

  it('leaves the focus where the user took it while it rang', () => {
    const ui = withTrigger();
    ui.find('[data-testid="call"]')!.focus();
    act(() => state().setOutgoingCall(call));
    const composer = ui.find('[data-testid="composer"]')!;
    composer.focus();
    act(() => state().setOutgoingCall(null));
    expect(document.activeElement).toBe(composer);
  });
});
