// The strip at the sidebar's foot: while a join is under way, the room it goes to with a way to
// call it off; while in a room, the room with its switches and panels; always, the user's own bar
// with mute, deafen, status and settings.

import Camera from 'lucide-react/icons/camera';
import MonitorUp from 'lucide-react/icons/monitor-up';
import PhoneOff from 'lucide-react/icons/phone-off';
import Signal from 'lucide-react/icons/signal';
import Sparkles from 'lucide-react/icons/sparkles';
import Volume2 from 'lucide-react/icons/volume-2';
import AudioLines from 'lucide-react/icons/audio-lines';
import LoaderCircle from 'lucide-react/icons/loader-circle';
import { useEffect, useRef, useState } from 'preact/hooks';
import { microphoneOpen } from '../../media/mediaRoomRules';
import type { ShellNavigation } from '../../store';
import { IconButton } from '../../ui';
import { useCallActions, useCallStore } from '../calls';
import { DockButton } from './DockButton';
import { OwnBar } from './OwnBar';
import { QualityPanel, SoundboardPanel, VolumePanel } from './DockPanels';
import { useSoundboardListener } from './useSoundboardListener';

type Panel = 'volume' | 'quality' | 'soundboard' | null;

/**
 * What the camera and screen switches switch, said after the short label they show when that label
 * does not say it ("Kapat", "720p60"): a name starts with the words on the button.
 */
const CAMERA_NAME = 'kamera';
const SCREEN_NAME = 'ekran paylaşımı';

/** The button that opens each panel, where Escape in the panel hands the focus back. */
const PANEL_BUTTON: Record<Exclude<Panel, null>, string> = { soundboard: 'soundboard', quality: 'screen', volume: 'volumes' };
const PANEL_FRAME: Record<Exclude<Panel, null>, string> = { soundboard: 'soundboard', quality: 'quality', volume: 'volumes' };

export function VoiceDock(_props: { nav: ShellNavigation }) {
  const { leaveVoice, toggleCamera, toggleScreenShare, handsFreeWarning } = useCallActions();
  const voice = useCallStore((s) => s.voice);
  const ping = useCallStore((s) => s.wsPingMs);
  const [panel, setPanel] = useState<Panel>(null);
  const dock = useRef<HTMLDivElement>(null);
  const [warning, setWarning] = useState<string | null>(null);
  const [shareSystemAudio, setShareSystemAudio] = useState(true);
  const connected = voice.connected;

  useSoundboardListener(connected);
  useEffect(() => {
    if (!connected) {
      setWarning(null);
      setPanel(null);
      return undefined;
    }
    let live = true;
    void handsFreeWarning()
      .then((text) => live && setWarning(text))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [connected, handsFreeWarning]);

  // Escape anywhere in the room's strip closes the open panel. From inside the panel, which goes with
  // it, the focus goes back to the button that opened it; on another control of the strip (the focus
  // moved on to the next button) it stays where the user put it.
  const closePanelOnEscape = (event: KeyboardEvent) => {
    if (event.key !== 'Escape' || event.defaultPrevented || panel === null) return;
    const frame = dock.current?.querySelector(`[data-part="${PANEL_FRAME[panel]}"]`);
    event.preventDefault();
    if (frame?.contains(event.target as Node)) dock.current?.querySelector<HTMLElement>(`[data-action="${PANEL_BUTTON[panel]}"]`)?.focus();
    setPanel(null);
  };
  const toggle = (which: Exclude<Panel, null>) => setPanel((open) => (open === which ? null : which));
  // "Konuşuyor" only while something is sent: the key never opens a muted microphone.
  const talking = microphoneOpen(voice.muted, voice.pttEnabled, voice.pttPressed);
  const roomLine = voice.pttEnabled
    ? `${voice.roomLabel}${talking ? ' • Konuşuyor' : ` • Bas-Konuş (${voice.pttKey})`}`
    : voice.roomLabel;

  const disconnect = (
    <IconButton label="Ses Bağlantısını Kes" data-action="disconnect-voice" onClick={() => leaveVoice()} class="text-ink-soft hover:!bg-rose-500/15 hover:!text-danger">
      <PhoneOff size={17} />
    </IconButton>
  );

  return (
    <section data-part="voice-dock" class="shrink-0 border-t border-line bg-rail/70">
      {voice.joiningLabel !== null ? (
        // A join shows from the click: on a stalled network it may take a while to succeed or fail,
        // and leaving calls it off. The toast region has announced it.
        <div data-part="voice-joining" class="flex items-center gap-2 border-b border-line px-3 pb-3 pt-2.5">
          <div class="min-w-0 flex-1">
            <p class="flex items-center gap-1.5 text-xs font-bold text-ink-muted">
              <LoaderCircle size={14} class="animate-spin" aria-hidden="true" />
              Bağlanıyor...
            </p>
            <p data-part="room-label" class="truncate text-[0.6875rem] text-ink-muted" title={voice.joiningLabel}>
              {voice.joiningLabel}
            </p>
          </div>
          {disconnect}
        </div>
      ) : connected ? (
        <div ref={dock} data-part="voice-room" data-places-focus class="space-y-2.5 border-b border-line px-3 pb-3 pt-2.5" onKeyDown={closePanelOnEscape}>
          <div class="flex items-center gap-2">
            <div class="min-w-0 flex-1">
              <p class="flex items-center gap-1.5 text-xs font-bold text-live">
                <AudioLines size={14} />
                Ses Bağlı
                {ping !== null ? (
                  <span data-part="ping" class="ml-1 inline-flex items-center gap-0.5 rounded-md bg-live-soft px-1.5 py-0.5 text-[0.625rem] font-semibold text-live">
                    <Signal size={10} /> {ping}ms
                  </span>
                ) : null}
              </p>
              <p data-part="room-label" class="truncate text-[0.6875rem] text-ink-muted" title={roomLine}>
                {roomLine}
              </p>
            </div>
            {disconnect}
          </div>
          <div class="grid grid-cols-4 gap-1.5">
            <DockButton
              data-action="camera"
              aria-label={voice.cameraEnabled ? `Kapat (${CAMERA_NAME})` : 'Kamera'}
              aria-pressed={voice.cameraEnabled}
              active={voice.cameraEnabled}
              onClick={() => toggleCamera()}
              icon={<Camera size={15} />}
            >
              {voice.cameraEnabled ? 'Kapat' : 'Kamera'}
            </DockButton>
            {voice.streaming ? (
              <DockButton
                data-action="screen"
                aria-label={`${voice.streamResolution ?? 'Durdur'} (${SCREEN_NAME})`}
                aria-pressed
                active
                onClick={() => toggleScreenShare()}
                icon={<MonitorUp size={15} />}
              >
                {voice.streamResolution ?? 'Durdur'}
              </DockButton>
            ) : (
              <DockButton
                data-action="screen"
                aria-label="Ekran paylaşımı"
                aria-pressed={false}
                open={panel === 'quality'}
                onClick={() => toggle('quality')}
                icon={<MonitorUp size={15} />}
              >
                Ekran
              </DockButton>
            )}
            <DockButton data-action="soundboard" title="Ses Paneli (Soundboard)" open={panel === 'soundboard'} onClick={() => toggle('soundboard')} icon={<Sparkles size={15} />}>
              Efekt
            </DockButton>
            <DockButton data-action="volumes" open={panel === 'volume'} onClick={() => toggle('volume')} icon={<Volume2 size={15} />}>
              {`Ses (${voice.remoteMembers.length})`}
            </DockButton>
          </div>
          {warning ? (
            <p data-part="bluetooth-warning" class="rounded-lg border border-amber-500/40 bg-amber-500/10 px-2.5 py-2 text-[0.6875rem] leading-snug text-amber-800 twilight:text-amber-300">
              ⚠️ {warning}
            </p>
          ) : null}
          {panel === 'soundboard' ? <SoundboardPanel voice={voice} /> : null}
          {panel === 'quality' && !voice.streaming ? (
            <QualityPanel
              systemAudio={shareSystemAudio}
              onSystemAudio={setShareSystemAudio}
              onPick={(height) => {
                // The pressed quality leaves with the panel: the focus goes back to the screen button.
                dock.current?.querySelector<HTMLElement>('[data-action="screen"]')?.focus();
                setPanel(null);
                return toggleScreenShare({ height, fps: 60, includeSystemAudio: shareSystemAudio });
              }}
            />
          ) : null}
          {panel === 'volume' ? <VolumePanel members={voice.remoteMembers} /> : null}
        </div>
      ) : null}
      <OwnBar voice={voice} />
    </section>
  );
}
