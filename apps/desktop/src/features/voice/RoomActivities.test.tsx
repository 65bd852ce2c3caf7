import { describe, expect, it, vi } from 'vitest';
import { act } from 'preact/test-utils';
import type { GatewayEvent } from '../../gateway/gatewayMessages';
import { fieldsWithoutName, makeStore, me, renderUi, repeatedButtonNames, untiedTabs } from '../../testing';
import { testCallActions } from '../../testing/testCalls';
import { CallActionsContext } from '../calls';
import { RoomActivities } from './RoomActivities';

/** The gateway of the room rendered last: what the others in it send arrives here. */
let events: ReturnType<typeof testCallActions>['events'];
const deliver = (room_id: string, kind: string, payload: unknown) =>
  act(() => events.deliver({ type: 'room.collab', room_id, kind, payload } as GatewayEvent));

/** The panel of one room, with call actions of its own that record what the room is sent. */
function renderRoom(roomId: string) {
  const { store } = makeStore();
  store.getState().setUser(me);
  const calls = testCallActions(store);
  events = calls.events;
  const panel = (id: string) => (
    <CallActionsContext.Provider value={calls.actions}>
      <RoomActivities roomId={id} onClose={() => undefined} />
    </CallActionsContext.Provider>
  );
  const ui = renderUi(panel(roomId));
  return { ui, sent: calls.gateway.sendRoomCollab, moveTo: (id: string) => ui.rerender(panel(id)) };
}

const player = (ui: ReturnType<typeof renderUi>) => ui.find<HTMLIFrameElement>('[data-part="watch-player"]')?.getAttribute('src') ?? '';

describe('room activities', () => {
  it("applies the room's checked messages and ignores other rooms and malformed payloads", () => {
    const ui = renderRoom('c1').ui;
    deliver('c1', 'watch_sync', { ytId: 'dQw4w9WgXcQ', by: 'ayse' });
    expect(player(ui)).toContain('/embed/dQw4w9WgXcQ?');
    deliver('c2', 'watch_sync', { ytId: 'aaaaaaaaaaa' });
    deliver('c1', 'watch_sync', { ytId: '"><b>x</b>' });
    expect(player(ui)).toContain('/embed/dQw4w9WgXcQ?');

    ui.click('[data-tab="games"]');
    deliver('c1', 'xox_move', { cells: ['O', '', '', '', '', '', '', '', ''], xIsNext: true });
    deliver('c1', 'xox_move', { cells: ['X', 'X'], xIsNext: false });
    expect(ui.texts('[data-part="xox"] button')[0]).toBe('O');
  });

  it.each([
    [
      'a move on a free cell, once though the cell is pressed again',
      (ui: ReturnType<typeof renderUi>) => {
        ui.click('[data-tab="games"]');
        ui.click('[data-cell="4"]');
        ui.click('[data-cell="4"]');
      },
      [['c1', 'xox_move', { cells: ['', '', '', '', 'X', '', '', '', ''], xIsNext: false }]],
    ],
    [
      'a cleared tactics board',
      (ui: ReturnType<typeof renderUi>) => {
        ui.click('[data-tab="whiteboard"]');
        ui.click(ui.findAll('button').find((b) => b.textContent === 'Tahtayı Temizle')!);
      },
      [['c1', 'whiteboard_clear', {}]],
    ],
    [
      'a video link, with who opened it; a link that is no video sends nothing',
      (ui: ReturnType<typeof renderUi>) => {
        ui.click('[data-tab="watch"]');
        ui.type('[data-part="watch-link"]', 'https://example.com/no-video');
        act(() => ui.find<HTMLFormElement>('form')!.requestSubmit());
        ui.type('[data-part="watch-link"]', 'https://www.youtube.com/watch?v=dQw4w9WgXcQ');
        act(() => ui.find<HTMLFormElement>('form')!.requestSubmit());
      },
      [['c1', 'watch_sync', { ytId: 'dQw4w9WgXcQ', by: me.username }]],
    ],
  ])('%s is shared with the room', (_name, press, sent) => {
    const room = renderRoom('c1');
    press(room.ui);
    expect(room.sent.mock.calls).toEqual(sent);
  });

  it('the listener follows the room id, and the radio plays on across tabs and rooms until its button stops it', () => {
    vi.stubGlobal('AudioContext', undefined);
    const { ui, moveTo } = renderRoom('c1');
    ui.click('[data-tab="radio"]');
    ui.click('[data-action="radio"]');
    ui.click('[data-tab="watch"]');
    moveTo('c2');
    expect(events.count()).toBe(1);
    ui.click('[data-tab="radio"]');
    expect(ui.texts('[data-action="radio"]')).toEqual(['Radyoyu Durdur']);
    ui.click('[data-action="radio"]');
    expect(ui.texts('[data-action="radio"]')).toEqual(['Radyoyu Başlat']);
    vi.unstubAllGlobals();
  });

  it('names each cell of the board by its place, after the mark it holds', () => {
    const ui = renderRoom('c1').ui;
    ui.click('[data-tab="games"]');
    deliver('c1', 'xox_move', { cells: ['O', '', '', '', 'X', '', '', '', ''], xIsNext: true });
    expect(ui.findAll('[data-part="xox"] button').map((b) => b.getAttribute('aria-label'))).toEqual([
      'O: 1. satır, 1. sütun',
      '1. satır, 2. sütun',
      '1. satır, 3. sütun',
      '2. satır, 1. sütun',
      'X: 2. satır, 2. sütun',
      '2. satır, 3. sütun',
      '3. satır, 1. sütun',
      '3. satır, 2. sütun',
      '3. satır, 3. sütun',
    ]);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
  });

  it('names the video link field besides its placeholder', () => {
    const ui = renderRoom('c1').ui;
    ui.click('[data-tab="watch"]');
    expect(ui.findAll('input').length).toBeGreaterThan(0);
    expect(fieldsWithoutName(ui.host)).toEqual([]);
  });

  it('ties each tab to the panel it shows, the radio kept playing behind the others included', () => {
    vi.stubGlobal('AudioContext', undefined);
    const ui = renderRoom('c1').ui;
    expect(untiedTabs(ui.host)).toEqual([]);
    vi.unstubAllGlobals();
  });
});
