import { useEffect, useRef, useState } from 'preact/hooks';
import { createMicTestSession, type MicTestPhase, type MicTestSession } from './audio/micTestSession';
import { useSettingsActions } from './settingsContext';

/** The dialog's one microphone test; closing the dialog ends it, also while it is still starting. */
export function useMicCheck() {
  const actions = useSettingsActions();
  const [phase, setPhase] = useState<MicTestPhase>('idle');
  const [level, setLevel] = useState(0);
  const session = useRef<MicTestSession | null>(null);

  useEffect(() => {
    const test = createMicTestSession(actions.startMicTest, {
      phase: setPhase,
      level: setLevel,
      failed: actions.micTestRefused,
    });
    session.current = test;
    return () => test.dispose();
  }, [actions]);

  const toggle = () => session.current?.toggle(actions.micTestOptions());
  return { phase, level, toggle };
}
