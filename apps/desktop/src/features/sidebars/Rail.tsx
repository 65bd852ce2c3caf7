// The server rail: home, the community entries, the activity chest, the servers, and at its foot
// game mode, inbox, quick search, settings and (for staff) moderation.

import Compass from 'lucide-react/icons/compass';
import Gamepad2 from 'lucide-react/icons/gamepad-2';
import Gift from 'lucide-react/icons/gift';
import Inbox from 'lucide-react/icons/inbox';
import Plus from 'lucide-react/icons/plus';
import Search from 'lucide-react/icons/search';
import Settings from 'lucide-react/icons/settings';
import Shield from 'lucide-react/icons/shield';
import ShoppingBag from 'lucide-react/icons/shopping-bag';
import Trophy from 'lucide-react/icons/trophy';
import Users from 'lucide-react/icons/users';
import { shortLabel } from '../../lib/format';
import type { ModalId, ShellNavigationControl } from '../../store';
import { BrandMark, useScrollEdges } from '../../ui';
import { RailButton } from './RailButton';
import { chestActions, chestReady, chestTitle, useChestProgress } from '../rewards';
import { useSidebarActions, useSidebarStore } from './sidebarContext';

export function Rail({ nav }: { nav: ShellNavigationControl }) {
  const { store } = useSidebarActions();
  const open = (modal: ModalId) => () => store.getState().setModal(modal);
  const servers = useSidebarStore((s) => s.servers);
  const activeServerId = useSidebarStore((s) => s.activeServerId);
  const gameMode = useSidebarStore((s) => s.gameMode);
  const staff = useSidebarStore((s) => s.user?.system_role === 'moderator' || s.user?.system_role === 'admin');
  const chest = useChestProgress();
  const { column, thumb } = useScrollEdges<HTMLDivElement>();

  return (
    // The upper column scrolls (without a bar, which would eat into the 72 px) while the foot stays
    // in view: at the window's smallest height the servers would otherwise push settings out of reach.
    // It fades out at an edge with more beyond it instead, and a thin thumb over its edge shows where it stands.
    <nav data-part="rail" aria-label="Sunucular" class="flex h-full w-[max(72px,4.5rem)] shrink-0 flex-col items-center border-r border-line bg-rail">
      <div class="relative flex min-h-0 w-full flex-1 flex-col">
        <div ref={column} data-part="rail-scroll" class="t-no-scrollbar flex min-h-0 w-full flex-1 flex-col items-center gap-2.5 overflow-y-auto pt-3 pb-2.5">
          <RailButton title="Tomiza (Beta) — Sohbetler ve Gruplar" active={activeServerId === null} part="rail-home" onClick={() => nav.goHome()}>
            <BrandMark size={38} />
          </RailButton>
          <RailButton title="Oyuncu Lobisi — Takım & Ekip Bul (LFG)" onClick={open('gamer-hub')}>
            <Users size={20} />
          </RailButton>
          <RailButton title="Tomiza Market — Kozmetik & Cüzdan" onClick={open('market')}>
            <ShoppingBag size={20} />
          </RailButton>
          <RailButton title="Sunucu Keşfet & Hazır Şablonlar" onClick={open('discovery')}>
            <Compass size={20} />
          </RailButton>
          <RailButton title="Görevler, Aim Arenası & T-Kristal (💎)" onClick={open('quests')}>
            <Trophy size={20} />
          </RailButton>
          <RailButton title={chestTitle(chest)} tone={chestReady(chest) ? 'amber' : 'plain'} part="rail-chest" onClick={() => void chestActions.claim()}>
            <Gift size={20} />
          </RailButton>
          <span aria-hidden="true" class="h-px w-8 shrink-0 bg-line-strong" />
          {servers.map((server) => (
            <RailButton
              key={server.id}
              title={server.name}
              // The name starts with the letters the button shows, so a voice command of what is seen finds it.
              label={`${shortLabel(server.name)} – ${server.name}`}
              active={server.id === activeServerId}
              tone={server.id === activeServerId ? 'primary' : 'plain'}
              part="rail-server"
              onClick={() => void nav.openServer(server.id)}
            >
              <span data-server-id={server.id}>{shortLabel(server.name)}</span>
            </RailButton>
          ))}
          <RailButton title="Sunucu Oluştur veya Katıl" onClick={open('create-server')}>
            <Plus size={20} />
          </RailButton>
        </div>
        <span aria-hidden="true" data-part="rail-fade-top" class="t-rail-fade-top" />
        <span aria-hidden="true" data-part="rail-fade-bottom" class="t-rail-fade-bottom" />
        <span ref={thumb} hidden aria-hidden="true" data-part="rail-thumb" class="pointer-events-none absolute right-0.5 w-1 rounded-full bg-line-strong" />
      </div>
      <div class="flex w-full shrink-0 flex-col items-center gap-2.5 border-t border-line pt-2.5 pb-3">
        <RailButton
          title={gameMode ? 'Oyun Modu Açık (Kapatmak için tıkla)' : 'Oyun Modunu Aç (Ctrl+Shift+G)'}
          size={2.5}
          tone={gameMode ? 'emerald' : 'plain'}
          part="rail-game-mode"
          onClick={() => void nav.toggleGameMode()}
        >
          <Gamepad2 size={18} />
        </RailButton>
        <RailButton title="Gelen Kutusu (@Etiketler & Hatırlatıcılar)" size={2.5} onClick={open('inbox')}>
          <Inbox size={18} />
        </RailButton>
        <RailButton title="Hızlı Arama (Ctrl+K)" size={2.5} part="rail-palette" onClick={open('command-palette')}>
          <Search size={18} />
        </RailButton>
        <RailButton title="Ayarlar, Temalar, 2FA ve Destek" size={2.5} onClick={open('settings')}>
          <Settings size={18} />
        </RailButton>
        {staff ? (
          <RailButton title="Uygulama İçi Yönetim & Moderasyon Merkezi" size={2.5} onClick={open('moderation')}>
            <Shield size={18} />
          </RailButton>
        ) : null}
      </div>
    </nav>
  );
}
