import { describe, expect, it } from 'vitest';
import { DEFAULT_STATE } from '../../testing/testVoice';
import { xoxAfterPress } from './MiniGames';
import { boardPoint } from './TacticsBoard';
import { embedAddress, extractVideoId, parseLaser, parseStroke, parseWatchSync, parseXox, radioPeak } from './roomCollab';
import { soundboardPadFor } from './soundboard';

const ID = 'jfKfPfyJRdk';

describe('video links', () => {
  it.each([
    ['the bare id', ID, ID],
    ['a watch link', `https://www.youtube.com/watch?v=${ID}&t=4`, ID],
    ['a short link', `https://youtu.be/${ID}?si=x`, ID],
    ['a shorts link', `https://www.youtube.com/shorts/${ID}`, ID],
    ['a live link', `https://youtube.com/live/${ID}`, ID],
    ['an embed link ending at "embed/"', 'https://www.youtube.com/embed/', null],
    ['text that is no link', 'abc', null],
    ['an id that could change the player address', 'https://www.youtube.com/watch?v=../../evil?x=1', null],
  ])('%s', (_name, text, id) => {
    expect(extractVideoId(text)).toBe(id);
  });

  it('the embed address carries only a checked id', () => {
    expect(embedAddress(ID)).toBe(`https://www.youtube.com/embed/${ID}?playsinline=1&rel=0&modestbranding=1`);
  });
});

describe('received room messages are checked before use', () => {
  it.each([
    ['a good id', { ytId: ID, by: 'ayse' }, ID],
    ['an id of the wrong form', { ytId: 'x"><script>' }, null],
    ['no id', { by: 'ayse' }, null],
  ])('watch_sync with %s', (_name, payload, id) => {
    expect(parseWatchSync(payload)).toBe(id);
  });

  it.each([
    ['a stroke', { x1: 1, y1: 2, x2: 3.5, y2: 4, color: '#ff0000' }, { x1: 1, y1: 2, x2: 3.5, y2: 4, color: '#ff0000' }],
    ['a stroke without colour', { x1: 1, y1: 2, x2: 3, y2: 4 }, { x1: 1, y1: 2, x2: 3, y2: 4, color: '#38bdf8' }],
    ['a colour that is not #rrggbb', { x1: 1, y1: 2, x2: 3, y2: 4, color: 'url(x)' }, null],
    ['an infinite coordinate', { x1: Infinity, y1: 2, x2: 3, y2: 4 }, null],
    ['a text coordinate', { x1: '1', y1: 2, x2: 3, y2: 4 }, null],
  ])('whiteboard_stroke: %s', (_name, payload, stroke) => {
    expect(parseStroke(payload)).toEqual(stroke);
  });

  it.each([
    ['nine marks', { cells: ['X', 'O', '', '', '', '', '', '', ''], xIsNext: true }, true],
    ['eight cells', { cells: ['X', '', '', '', '', '', '', ''], xIsNext: true }, false],
    ['a strange mark', { cells: ['Z', '', '', '', '', '', '', '', ''], xIsNext: true }, false],
    ['a text for the side', { cells: Array(9).fill(''), xIsNext: 'false' }, false],
  ])('xox_move: %s', (_name, payload, accepted) => {
    expect(parseXox(payload) !== null).toBe(accepted);
  });

  it.each([
    ['a point', { x: 10, y: 90 }, { x: 10, y: 90 }],
    ['out of range', { x: -5, y: 250 }, { x: 0, y: 100 }],
    ['no y', { x: 0 }, { x: 0, y: 50 }],
    ['not finite', { x: NaN, y: 1 }, null],
  ])('laser: %s', (_name, payload, point) => {
    expect(parseLaser(payload)).toEqual(point);
  });
});

describe('soundboard', () => {
  const inRoom = { ...DEFAULT_STATE, connected: true, channelId: 'ch1' };
  const pad = (room_id: string, payload: unknown = { pad: 'gg' }) => ({ type: 'room.collab', room_id, kind: 'soundboard', payload }) as never;

  it.each([
    ['a pad of the own room', inRoom, pad('ch1'), 'gg'],
    ['a pad of another room', inRoom, pad('ch2'), null],
    ['a pad while in no room', DEFAULT_STATE, pad('global'), null],
    ['an unknown pad', inRoom, pad('ch1', { pad: 'boom' }), null],
  ])('%s', (_name, voice, event, heard) => {
    expect(soundboardPadFor(voice, event)).toBe(heard);
  });
});

describe('games and board', () => {
  it('a press on an empty cell marks it and passes the turn; a taken cell changes nothing', () => {
    const first = xoxAfterPress({ cells: Array(9).fill(''), xIsNext: true }, 4);
    expect(first).toEqual({ cells: ['', '', '', '', 'X', '', '', '', ''], xIsNext: false });
    expect(xoxAfterPress(first!, 4)).toBeNull();
  });

  it('board points scale each axis to the board units', () => {
    expect(boardPoint(180, 105, 360, 420)).toEqual({ x: 360, y: 52.5 });
  });

  it.each([
    [5, 0.0025],
    [100, 0.05],
  ])('the radio at volume %s peaks at %s', (volume, peak) => {
    expect(radioPeak(volume)).toBeCloseTo(peak);
  });
});
