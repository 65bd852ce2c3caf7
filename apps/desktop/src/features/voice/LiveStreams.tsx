// The voice room's live pictures above a conversation's messages: screen shares first, then cameras.

import type { ClientStoreApi, SharedVideo } from '../../store';
import { useCallActions, useCallStore } from '../calls';
import { StreamTile } from './StreamTile';
import { voiceRoomId } from './roomCollab';

function report(store: ClientStoreApi, item: SharedVideo, kind: 'screen' | 'camera') {
  const { voice, setModal } = store.getState();
  setModal({
    type: 'report',
    targetType: 'stream',
    targetId: voice.channelId ?? voice.conversationId ?? item.participantIdentity,
    label: `${item.participantName}${kind === 'screen' ? ' canlı ekran yayını' : ' kamera yayını'}`,
  });
}

export function LiveStreams() {
  const { store } = useCallActions();
  const screens = useCallStore((s) => s.voice.screenShares);
  const cameras = useCallStore((s) => s.voice.cameras);
  const roomId = useCallStore((s) => voiceRoomId(s.voice, 'stream'));
  if (screens.length === 0 && cameras.length === 0) return null;
  return (
    <div data-part="live-streams" class="grid shrink-0 gap-3 border-b border-line px-5 py-3 md:grid-cols-2">
      {screens.map((item) => (
        <StreamTile key={`s-${item.participantIdentity}`} item={item} badgeLabel="Canlı Ekran" roomId={roomId} onReportStream={() => report(store, item, 'screen')} />
      ))}
      {cameras.map((item) => (
        <StreamTile key={`c-${item.participantIdentity}`} item={item} badgeLabel="Kamera" roomId={roomId} onReportStream={() => report(store, item, 'camera')} />
      ))}
    </div>
  );
}
