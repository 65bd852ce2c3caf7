import { useEffect, useRef, useState } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { useComposerActions } from './composerContext';

const RECORDER_TYPE = 'audio/webm;codecs=opus';

interface Recording {
  recorder: MediaRecorder;
  stream: MediaStream;
  /** False once the recording was abandoned: the stop then sends nothing. */
  send: boolean;
}

function releaseStream(stream: MediaStream) {
  for (const track of stream.getTracks()) track.stop();
}

/**
 * Voice notes: a press starts recording, the next press stops it and sends. The note goes to the
 * conversation it was started in; a conversation switch or leaving the view stops the recorder
 * and drops the note, and the microphone is always released.
 */
export function useVoiceRecorder(conversationId: RecordId) {
  const composerActions = useComposerActions();
  const [recording, setRecording] = useState(false);
  const [seconds, setSeconds] = useState(0);
  const current = useRef<Recording | null>(null);
  // Moves on at every switch and at unmount, so a microphone granted afterwards is given back.
  const generation = useRef(0);

  useEffect(() => {
    if (!recording) {
      setSeconds(0);
      return undefined;
    }
    const tick = setInterval(() => setSeconds((s) => s + 1), 1_000);
    return () => clearInterval(tick);
  }, [recording]);

  useEffect(
    () => () => {
      generation.current += 1;
      const active = current.current;
      current.current = null;
      if (!active) return;
      active.send = false;
      if (active.recorder.state !== 'inactive') active.recorder.stop();
      releaseStream(active.stream);
      setRecording(false);
    },
    [conversationId],
  );

  const toggle = async () => {
    const active = current.current;
    if (active) {
      current.current = null;
      setRecording(false);
      if (active.recorder.state !== 'inactive') active.recorder.stop();
      return;
    }
    const startedIn = generation.current;
    let stream: MediaStream;
    try {
      stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    } catch {
      composerActions.store.getState().showToast('error', 'Mikrofon erişimi sağlanamadı.');
      return;
    }
    if (startedIn !== generation.current) {
      releaseStream(stream);
      return;
    }
    let recorder: MediaRecorder;
    try {
      recorder = new MediaRecorder(stream, { mimeType: RECORDER_TYPE });
    } catch {
      releaseStream(stream);
      composerActions.store.getState().showToast('error', 'Mikrofon erişimi sağlanamadı.');
      return;
    }
    const chunks: Blob[] = [];
    const startedAt = Date.now();
    const session: Recording = { recorder, stream, send: true };
    recorder.ondataavailable = (event) => {
      if (event.data.size > 0) chunks.push(event.data);
    };
    recorder.onstop = () => {
      releaseStream(stream);
      if (!session.send) return;
      void composerActions.sendVoiceNote(conversationId, new Blob(chunks, { type: 'audio/webm' }), Date.now() - startedAt);
    };
    recorder.start();
    current.current = session;
    setRecording(true);
  };

  return { recording, seconds, toggle };
}
