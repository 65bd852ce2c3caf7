import { useState } from 'preact/hooks';
import { useCallActions } from '../calls';
import { Button, itemName } from '../../ui';
import { TRIVIA_QUESTIONS, type XoxState } from './roomCollab';

const FRESH: XoxState = { cells: Array<string>(9).fill(''), xIsNext: true };

/** The board after a press on one cell; null when the cell is taken. */
export function xoxAfterPress(state: XoxState, index: number): XoxState | null {
  if (state.cells[index] !== '') return null;
  const cells = state.cells.slice();
  cells[index] = state.xIsNext ? 'X' : 'O';
  return { cells, xIsNext: !state.xIsNext };
}

export function MiniGames({ roomId, xox, onXox }: { roomId: string; xox: XoxState; onXox(state: XoxState): void }) {
  const { store, sendRoomCollab } = useCallActions();
  const [question, setQuestion] = useState(0);
  const share = (next: XoxState) => {
    onXox(next);
    sendRoomCollab(roomId, 'xox_move', next);
  };
  const trivia = TRIVIA_QUESTIONS[question];
  return (
    <div class="grid gap-4 md:grid-cols-2">
      <div class="rounded-xl border border-line bg-surface-2 p-3">
        <div class="mb-2 flex items-center justify-between">
          <h3 class="font-display text-sm font-bold text-ink">❌⭕ Canlı Oda XOX Oyunu</h3>
          <Button size="sm" onClick={() => share(FRESH)}>
            Sıfırla
          </Button>
        </div>
        <p class="mb-2 text-xs text-ink-muted">
          Sıradaki Hamle: <b class="text-ink">{xox.xIsNext ? 'X' : 'O'}</b>
        </p>
        <div data-part="xox" class="mx-auto grid w-40 grid-cols-3 gap-1.5">
          {xox.cells.map((cell, index) => (
            <button
              key={index}
              type="button"
              data-cell={index}
              aria-label={itemName(cell, `${Math.floor(index / 3) + 1}. satır, ${(index % 3) + 1}. sütun`)}
              onClick={() => {
                const next = xoxAfterPress(xox, index);
                if (next) share(next);
              }}
              class={`t-smooth font-display flex h-12 items-center justify-center rounded-lg border border-line bg-surface text-xl font-bold hover:border-accent ${cell === 'X' ? 'text-accent-text' : 'text-danger'}`}
            >
              {cell}
            </button>
          ))}
        </div>
      </div>
      <div class="rounded-xl border border-line bg-surface-2 p-3">
        <h3 class="font-display mb-2 text-sm font-bold text-ink">🧠 Hızlı E-Spor Bilgi Yarışması</h3>
        <p data-part="trivia-question" class="mb-3 text-sm text-ink">
          {trivia.q}
        </p>
        <div class="grid grid-cols-2 gap-1.5">
          {trivia.opts.map((option, index) => (
            <button
              key={option}
              type="button"
              onClick={() => {
                const { showToast } = store.getState();
                if (index === trivia.ans) {
                  showToast('success', 'Doğru cevap! 🏆');
                  setQuestion((question + 1) % TRIVIA_QUESTIONS.length);
                } else showToast('error', 'Yanlış cevap, tekrar dene!');
              }}
              class="t-smooth rounded-lg border border-line bg-surface px-2 py-2 text-xs font-semibold text-ink hover:border-accent hover:bg-accent-soft"
            >
              {option}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
