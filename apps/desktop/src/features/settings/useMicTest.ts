import { useEffect, useRef, useState } from 'preact/hooks';
import { clientStore } from '../../store';
import { createMicTestSession, type MicTestPhase, type MicTestSession } from './audio/micTestSession';
import { settingsMedia } from './audio/settingsMedia';

export const MIC_TEST_REFUSED_TEXT = 'Mikrofon testi için izin verilmedi.';

/** The dialog's one microphone test; closing the dialog ends it, also while it is still starting. */
export function useMicTest() {
  const [phase, setPhase] = useState<MicTestPhase>('idle');
  const [level, setLevel] = useState(0);
  const session = useRef<MicTestSession | null>(null);

  useEffect(() => {
    const test = createMicTestSession(settingsMedia.startMicTest, {
      phase: setPhase,
      level: setLevel,
      failed: () => clientStore.getState().showToast('error', MIC_TEST_REFUSED_TEXT),
    });
    session.current = test;
    return () => test.dispose();
  }, []);

  const toggle = () => {
    const { voice } = clientStore.getState();
    session.current?.toggle({
      aiKeyboardFilter: voice.aiKeyboardFilter,
      deviceId: voice.selectedInputDevice || undefined,
    });
  };
  return { phase, level, toggle };
}
