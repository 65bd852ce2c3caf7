import Gamepad2 from 'lucide-react/icons/gamepad-2';
import Mic from 'lucide-react/icons/mic';
import Trophy from 'lucide-react/icons/trophy';
import type { ComponentChildren } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { BrandMark, useGuardedPress } from '../../ui';
import { useCallActions } from '../calls';
import { useServerActions } from '../servers';
import { useConversationActions, useConversationStore } from './conversationContext';

function Tile({ title, line, icon, onClick, name }: { title: string; line: string; icon: ComponentChildren; onClick: () => unknown; name: string }) {
  const { busy, press } = useGuardedPress(onClick);
  return (
    <button
      type="button"
      data-tile={name}
      aria-busy={busy || undefined}
      class="t-smooth t-float group flex min-w-0 flex-[1_1_12rem] items-start gap-3 rounded-2xl border border-line bg-surface p-4 text-left hover:[transform:translateY(-2px)] hover:border-accent"
      onClick={press}
    >
      <span class="flex h-11 w-11 shrink-0 items-center justify-center rounded-xl bg-accent-soft text-accent-text">{icon}</span>
      <span class="min-w-0">
        <span class="block text-sm font-bold text-ink">{title}</span>
        <span class="mt-0.5 block text-xs leading-relaxed text-ink-muted">{line}</span>
      </span>
    </button>
  );
}

/** Shown while no conversation is open: the hub, the lobby and a microphone check. */
export function WelcomeCard({ onOpenServer }: { onOpenServer(serverId: RecordId): Promise<void> | void }) {
  const conversationActions = useConversationActions();
  const { startMicCheck } = useCallActions();
  const serverActions = useServerActions();
  const name = useConversationStore((s) => s.user?.display_name ?? '');
  const [testing, setTesting] = useState(false);
  const [level, setLevel] = useState<number | null>(null);
  const stop = useRef<(() => void) | null>(null);
  const mounted = useRef(true);

  // The test ends with the card: opening a conversation or leaving the layout releases the microphone.
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      stop.current?.();
      stop.current = null;
    };
  }, []);

  const joinHub = async () => {
    try {
      const answer = await serverActions.joinOfficialHub();
      await onOpenServer(answer.server_id);
      conversationActions.store.getState().showToast('success', "Tomiza Resmi Oyuncu Meydanı'na hoş geldin!");
    } catch {
      conversationActions.store.getState().setModal('discovery');
    }
  };

  const toggleMicTest = async () => {
    if (stop.current) {
      stop.current();
      stop.current = null;
      setTesting(false);
      setLevel(null);
      return;
    }
    try {
      const stopTest = await startMicCheck((value) => {
        if (mounted.current) setLevel(Math.round(value));
      });
      if (!mounted.current) {
        stopTest();
        return;
      }
      stop.current = stopTest;
      setTesting(true);
    } catch {
      conversationActions.store.getState().showToast('error', 'Mikrofon izni kapalı görünüyor. Windows Ayarlar > Mikrofon iznini açın.');
    }
  };

  return (
    // Centred by auto margins, so a column shorter than the card scrolls from the card's top. The tiles
    // take three to a row while each keeps room for its longest word, else two (the last one wide).
    <div data-part="welcome" class="flex min-h-0 flex-1 overflow-y-auto p-8">
      <div class="m-auto w-full max-w-2xl text-center">
        <div class="t-animate-float mx-auto mb-4 w-fit">
          <BrandMark size={58} />
        </div>
        <h2 class="font-display text-2xl font-extrabold text-ink">Hoş Geldin, {name}!</h2>
        <p class="mx-auto mt-2 max-w-lg text-sm leading-relaxed text-ink-muted">
          İlk 60 saniyede topluluğa katılabilir, takım arkadaşı bulabilir, mikrofonunu test edebilir veya davet ödülünü alabilirsin!
        </p>
        <div class="mt-6 flex flex-wrap gap-3 text-left">
          <Tile
            name="hub"
            icon={<Trophy size={20} />}
            title="Resmi Oyuncu Meydanı'na Katıl"
            line="Tek tıkla resmi topluluk sunucusuna gir, sohbet ve ses odalarına bağlan!"
            onClick={joinHub}
          />
          <Tile
            name="lobby"
            icon={<Gamepad2 size={20} />}
            title="Canlı Oyuncu Lobisi (Takım Bul)"
            line="Valorant, CS2, LoL ve FC için açık lobilere bak veya kendi ekibini kur."
            onClick={() => conversationActions.store.getState().setModal('gamer-hub')}
          />
          <Tile
            name="mic-test"
            icon={<Mic size={20} />}
            title={testing && level !== null ? `Canlı Mikrofon Seviyesi: %${level} (Durdur)` : '5 Saniyede Mikrofonunu Test Et'}
            line="Ses odasına girmeden önce mikrofonunun net çalıştığını anında doğrula."
            onClick={toggleMicTest}
          />
        </div>
      </div>
    </div>
  );
}
