// The activities panel of a conversation: a video watched together, a shared tactics board, mini
// games and a local ambient radio. Shared state travels as "room.collab" messages of the room.

import X from 'lucide-react/icons/x';
import { useRef, useState } from 'preact/hooks';
import { IconButton, TabPanel, Tabs, usePanelFocus } from '../../ui';
import { AmbientRadio } from './AmbientRadio';
import { MiniGames } from './MiniGames';
import { TacticsBoard, type BoardHandle } from './TacticsBoard';
import { WatchTogether } from './WatchTogether';
import { DEFAULT_VIDEO_ID, parseStroke, parseWatchSync, parseXox, type XoxState } from './roomCollab';
import { useRoomCollab } from './useRoomCollab';

type Tab = 'watch' | 'whiteboard' | 'games' | 'radio';

const TABS = [
  { id: 'watch', label: '📺 Birlikte İzle' },
  { id: 'whiteboard', label: '🗺️ Ortak Taktik Tahtası' },
  { id: 'games', label: '🎲 Oda İçi Mini Oyunlar' },
  { id: 'radio', label: '📻 Ortak Lo-Fi Radyo' },
] as const;

const EMPTY_BOARD: XoxState = { cells: Array<string>(9).fill(''), xIsNext: true };

export interface RoomActivitiesProps {
  roomId: string;
  onClose(): void;
}

export function RoomActivities({ roomId, onClose }: RoomActivitiesProps) {
  const [tab, setTab] = useState<Tab>('watch');
  const [videoId, setVideoId] = useState(DEFAULT_VIDEO_ID);
  const [xox, setXox] = useState<XoxState>(EMPTY_BOARD);
  const board = useRef<BoardHandle | null>(null);

  useRoomCollab(roomId, (message) => {
    switch (message.kind) {
      case 'watch_sync': {
        const id = parseWatchSync(message.payload);
        if (id) setVideoId(id);
        return;
      }
      case 'whiteboard_stroke': {
        const stroke = parseStroke(message.payload);
        if (stroke) board.current?.draw(stroke);
        return;
      }
      case 'whiteboard_clear':
        board.current?.clear();
        return;
      case 'xox_move': {
        const next = parseXox(message.payload);
        if (next) setXox(next);
        return;
      }
      default:
        return;
    }
  });

  const panel = usePanelFocus<HTMLElement>(onClose, (element) => element.querySelector<HTMLElement>('[role="tab"][aria-selected="true"]'));
  return (
    <section ref={panel.ref} onKeyDown={panel.onKeyDown} data-part="room-activities" class="t-animate-enter border-b border-line bg-surface px-4 py-3">
      <div class="mb-3 flex items-center gap-2">
        <div class="min-w-0 flex-1 overflow-x-auto">
          <Tabs label="Etkinlikler" idBase="room-activities" tabs={TABS} value={tab} onChange={setTab} />
        </div>
        <IconButton label="Etkinlikleri Kapat" onClick={onClose}>
          <X size={16} />
        </IconButton>
      </div>
      {tab !== 'radio' ? (
        <TabPanel idBase="room-activities" value={tab}>
          {tab === 'watch' ? <WatchTogether roomId={roomId} videoId={videoId} onVideo={setVideoId} /> : null}
          {tab === 'whiteboard' ? <TacticsBoard roomId={roomId} handle={board} /> : null}
          {tab === 'games' ? <MiniGames roomId={roomId} xox={xox} onXox={setXox} /> : null}
        </TabPanel>
      ) : null}
      {/* The radio keeps its own state while other tabs are shown; only its button stops it. */}
      <TabPanel idBase="room-activities" value="radio" hidden={tab !== 'radio'}>
        <AmbientRadio />
      </TabPanel>
    </section>
  );
}
