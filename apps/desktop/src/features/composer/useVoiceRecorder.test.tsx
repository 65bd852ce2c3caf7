import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeEndpoints, makeStore, renderUi, settle } from '../../testing';
import { createComposerActions, type ComposerActions } from './composerActions';
import { ComposerActionsContext } from './composerContext';
import { useVoiceRecorder } from './useVoiceRecorder';

const sendVoiceNote = vi.fn(async (..._args: unknown[]) => undefined);
let state: ReturnType<typeof makeStore>['state'];
let actions: ComposerActions;

class FakeRecorder {
  static refuse = false;
  static last: FakeRecorder | null = null;
  state: 'inactive' | 'recording' = 'inactive';
  ondataavailable: ((event: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;
  constructor() {
    if (FakeRecorder.refuse) throw new Error('no opus here');
    FakeRecorder.last = this;
  }
  start() {
    this.state = 'recording';
  }
  stop() {
    this.state = 'inactive';
    this.ondataavailable?.({ data: new Blob(['opus']) });
    this.onstop?.();
  }
}

let track: { stop: ReturnType<typeof vi.fn> };

beforeEach(() => {
  const made = makeStore();
  state = made.state;
  actions = { ...createComposerActions({ api: fakeEndpoints({}), store: made.store, now: () => 0, keepDraft: () => false, holdSending: () => () => undefined, newKey: () => 'key' }), sendVoiceNote };
  track = { stop: vi.fn() };
  FakeRecorder.refuse = false;
  FakeRecorder.last = null;
  sendVoiceNote.mockClear();
  vi.stubGlobal('MediaRecorder', FakeRecorder);
  vi.stubGlobal('navigator', { mediaDevices: { getUserMedia: async () => ({ getTracks: () => [track] }) } });
});
afterEach(() => {
  vi.unstubAllGlobals();
});

function Recording({ conversationId }: { conversationId: string }) {
  const voice = useVoiceRecorder(conversationId);
  return (
    <button type="button" data-recording={voice.recording} onClick={() => void voice.toggle()}>
      kayıt
    </button>
  );
}

function Recorder({ conversationId }: { conversationId: string }) {
  return (
    <ComposerActionsContext.Provider value={actions}>
      <Recording conversationId={conversationId} />
    </ComposerActionsContext.Provider>
  );
}

describe('voice notes', () => {
  it('sends the note to the conversation it was recorded in and gives the microphone back', async () => {
    const ui = renderUi(<Recorder conversationId="c1" />);
    ui.click('button');
    await settle();
    expect(ui.find('button')?.dataset.recording).toBe('true');
    ui.click('button');
    await settle();
    expect(track.stop).toHaveBeenCalled();
    expect(sendVoiceNote).toHaveBeenCalledWith('c1', expect.any(Blob), expect.any(Number));
  });

  it('gives the microphone back when no recorder can be made', async () => {
    FakeRecorder.refuse = true;
    const ui = renderUi(<Recorder conversationId="c1" />);
    ui.click('button');
    await settle();
    expect(track.stop).toHaveBeenCalled();
    expect(ui.find('button')?.dataset.recording).toBe('false');
    expect(state().toast).toEqual({ kind: 'error', text: 'Mikrofon erişimi sağlanamadı.' });
  });

  it.each([
    ['another conversation opens', (ui: ReturnType<typeof renderUi>) => ui.rerender(<Recorder conversationId="c2" />)],
    ['the view goes away', (ui: ReturnType<typeof renderUi>) => ui.rerender(null)],
  ])('stops recording and sends nothing when %s', async (_case, leave) => {
    const ui = renderUi(<Recorder conversationId="c1" />);
    ui.click('button');
    await settle();
    leave(ui);
    await settle();
    expect(FakeRecorder.last?.state).toBe('inactive');
    expect(track.stop).toHaveBeenCalled();
    expect(sendVoiceNote).not.toHaveBeenCalled();
  });
});
