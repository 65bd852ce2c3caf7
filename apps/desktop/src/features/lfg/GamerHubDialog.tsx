// The looking-for-group lobby: team ads by game, a form for a new ad, and a way into each ad's
// lobby conversation.

import Gamepad from 'lucide-react/icons/gamepad-2';
import Mic from 'lucide-react/icons/mic';
import Plus from 'lucide-react/icons/plus';
import X from 'lucide-react/icons/x';
import { useCallback, useEffect, useState } from 'preact/hooks';
import type { LfgPostForm } from '../../api/endpoints';
import type { RecordId, UserRecord } from '../../api/records';
import { Avatar } from '../attachments';
import { Button, Dialog, itemName, rovingGroupKeys, TabPanel, tabId, tabPanelId, Toggle, useFieldValidity, useGuardedSubmit } from '../../ui';
import { useLfgActions, useLfgStore } from './lfgContext';
import type { LfgPost } from './lfgRecords';
import { CREATABLE_GAMES, GAME_LIST, INITIAL_LFG_FORM, SHOWN_MEMBERS, TEAM_SIZES, canClosePost, filterPosts, joinButton, lobbyTitle } from './lfgRules';

const TAB_KEYS = rovingGroupKeys('tab', { orientation: 'horizontal', wrap: true });
const TABS_ID = 'lobby';
/** A game's name holds spaces, which an id cannot: its tab and panel go by its place in the list. */
const gameKey = (name: string) => String(GAME_LIST.indexOf(name));

export interface GamerHubDialogProps {
  onJoinedSquad?: (conversationId: RecordId, title: string) => unknown;
}

export function GamerHubDialog({ onJoinedSquad }: GamerHubDialogProps) {
  const { listLfgPosts, createLfgPost, showFailure, lobbyToast } = useLfgActions();
  const setModal = useLfgStore((s) => s.setModal);
  const user = useLfgStore((s) => s.user);
  const [posts, setPosts] = useState<LfgPost[]>([]);
  const [game, setGame] = useState(GAME_LIST[0]);
  const [formShown, setFormShown] = useState(false);
  const [form, setForm] = useState<LfgPostForm>(INITIAL_LFG_FORM);

  const load = useCallback(async () => {
    // A failed load leaves the list as it was.
    const answer = await listLfgPosts().catch(() => null);
    if (answer) setPosts(answer);
  }, [listLfgPosts]);
  useEffect(() => {
    void load();
  }, [load]);

  const create = useGuardedSubmit(async () => {
    let lobby;
    try {
      lobby = await createLfgPost(form);
    } catch (error) {
      showFailure(error, 'İlan oluşturulamadı.');
      return;
    }
    lobbyToast('success', 'Takım ilanı açıldı ve lobi sohbeti hazırlandı!');
    setFormShown(false);
    setForm((f) => ({ ...f, description: '' }));
    await onJoinedSquad?.(lobby.conversation_id, lobby.title);
    setModal(null);
  });
  const shown = filterPosts(posts, game);

  return (
    <Dialog name="gamer-hub" width="xl" bare onClose={() => setModal(null)} title="Oyuncu Lobisi — Takım & Ekip Bul (LFG)">
      <header class="flex flex-wrap items-start justify-between gap-3 border-b border-line px-5 py-4">
        <div class="min-w-0">
          <h2 class="flex items-center gap-2 font-display text-base font-bold text-ink">
            <Gamepad size={18} className="text-accent" /> Oyuncu Lobisi — Takım &amp; Ekip Bul (LFG)
          </h2>
          <p class="mt-0.5 text-xs text-ink-muted">Tek tıkla oyun ekibi kur veya açık lobilere katılıp doğrudan sesli odaya geç!</p>
        </div>
        {/* Stays at the right when large text wraps it under the title: the empty list points there. */}
        <div class="ml-auto flex items-center gap-2">
          <Button variant="primary" size="sm" onClick={() => setFormShown((v) => !v)} aria-expanded={formShown}>
            <Plus size={14} /> Takım İlanı Aç
          </Button>
          <button type="button" aria-label="Kapat" class="t-smooth rounded-lg p-1.5 text-ink-soft hover:bg-hover hover:text-ink" onClick={() => setModal(null)}>
            <X size={18} />
          </button>
        </div>
      </header>
      <div class="flex gap-1.5 overflow-x-auto border-b border-line px-5 py-2.5" role="tablist" aria-label="Oyun" onKeyDown={TAB_KEYS}>
        {GAME_LIST.map((name) => (
          <button
            key={name}
            type="button"
            role="tab"
            id={tabId(TABS_ID, gameKey(name))}
            aria-controls={tabPanelId(TABS_ID, gameKey(name))}
            aria-selected={game === name}
            tabIndex={game === name ? 0 : -1}
            onClick={() => setGame(name)}
            class={`t-smooth shrink-0 rounded-full border px-[calc(0.75rem-1px)] py-[calc(0.25rem-1px)] text-xs font-semibold ${
              game === name ? 'border-transparent twilight:border-accent-text t-btn-primary' : 'border-transparent bg-surface-2 text-ink-muted hover:text-ink'
            }`}
          >
            {name}
          </button>
        ))}
      </div>
      <TabPanel idBase={TABS_ID} value={gameKey(game)} class="min-h-0 flex-1 overflow-y-auto px-5 py-4">
        {formShown && <AdForm form={form} setForm={setForm} onSubmit={create.onSubmit} busy={create.busy} />}
        {shown.length === 0 ? (
          <div class="flex flex-col items-center gap-2 rounded-2xl border border-dashed border-line px-4 py-10 text-center">
            <Gamepad size={28} className="text-ink-soft" />
            <p class="text-sm font-semibold text-ink">Şu an bu kategoride açık lobi yok</p>
            <p class="text-xs text-ink-muted">
              Sağ üstteki <b>Takım İlanı Aç</b> butonuyla ilk lobiyi sen kur!
            </p>
          </div>
        ) : (
          <div class="grid grid-cols-1 gap-3 md:grid-cols-2">
            {shown.map((post) => (
              <AdCard key={post.id} post={post} user={user} onJoinedSquad={onJoinedSquad} reload={load} />
            ))}
          </div>
        )}
      </TabPanel>
    </Dialog>
  );
}

interface FormProps {
  form: LfgPostForm;
  setForm(update: (form: LfgPostForm) => LfgPostForm): void;
  onSubmit(event: Event): void;
  busy: boolean;
}

function AdForm({ form, setForm, onSubmit, busy }: FormProps) {
  const patch = (change: Partial<LfgPostForm>) => setForm((f) => ({ ...f, ...change }));
  const descriptionValidity = useFieldValidity();
  return (
    <form class="mb-4 flex flex-col gap-2.5 rounded-2xl border border-accent/30 bg-accent-soft p-3.5" onSubmit={onSubmit} data-form="lfg">
      <h3 class="text-sm font-bold text-ink">Yeni Oyuncu Lobisi Oluştur</h3>
      <div class="grid grid-cols-2 gap-2 md:grid-cols-4">
        <select class="t-input rounded-xl px-3 py-2 text-sm" aria-label="Oyun" value={form.game_name} onChange={(e) => patch({ game_name: e.currentTarget.value })}>
          {CREATABLE_GAMES.map((g) => (
            <option key={g} value={g}>
              {g}
            </option>
          ))}
        </select>
        <input class="t-input rounded-xl px-3 py-2 text-sm" aria-label="Mod" placeholder="Mod (ör. Rekabetçi 5v5)" value={form.mode_label} onInput={(e) => patch({ mode_label: e.currentTarget.value })} />
        <input class="t-input rounded-xl px-3 py-2 text-sm" aria-label="Rank Şartı" placeholder="Rank Şartı (ör. Elmas+)" value={form.rank_requirement} onInput={(e) => patch({ rank_requirement: e.currentTarget.value })} />
        <select class="t-input rounded-xl px-3 py-2 text-sm" aria-label="Takım boyutu" value={form.slots_total} onChange={(e) => patch({ slots_total: Number(e.currentTarget.value) })}>
          {TEAM_SIZES.map((n) => (
            <option key={n} value={n}>
              {n} Kişilik Ekip
            </option>
          ))}
        </select>
      </div>
      <div class="flex flex-wrap items-center gap-2">
        <input
          class="t-input min-w-48 flex-1 rounded-xl px-3 py-2 text-sm"
          {...descriptionValidity}
          required
          aria-label="Kısa açıklama"
          placeholder="Kısa açıklama (ör. +2 mikrofonlu sakin takım arkadaşı arıyoruz, hemen giriyoruz!)"
          value={form.description}
          onInput={(e) => patch({ description: e.currentTarget.value })}
        />
        <span class="flex items-center gap-2 text-xs font-semibold text-ink">
          <Toggle label="Mikrofon Şart" checked={form.mic_required} onChange={(on) => patch({ mic_required: on })} /> Mikrofon Şart
        </span>
        <Button type="submit" variant="primary" aria-busy={busy || undefined}>
          İlanı Yayınla
        </Button>
      </div>
    </form>
  );
}

interface CardProps {
  post: LfgPost;
  user: UserRecord | null;
  onJoinedSquad?: (conversationId: RecordId, title: string) => unknown;
  reload(): Promise<void>;
}

function AdCard({ post, user, onJoinedSquad, reload }: CardProps) {
  const { joinLfgPost, closeLfgPost, showFailure, lobbyToast, store } = useLfgActions();
  const button = joinButton(post);
  const ad = `${post.game_name} • ${post.mode_label}, @${post.creator_username}`;
  const join = async () => {
    let lobby;
    try {
      lobby = await joinLfgPost(post.id);
    } catch (error) {
      showFailure(error, 'Lobiye katılınamadı.');
      return;
    }
    await onJoinedSquad?.(lobby.conversation_id, lobbyTitle(post));
    store.getState().setModal(null);
    lobbyToast('success', `${post.game_name} takım lobisine katıldın!`);
  };
  // Closing reports nothing on failure and keeps the list as it is.
  const close = async () => {
    const closed = await closeLfgPost(post.id).then(
      () => true,
      () => false,
    );
    if (closed) await reload();
  };
  return (
    <article class="flex flex-col gap-2.5 rounded-2xl border border-line bg-surface-2 p-3.5" data-ad={post.id}>
      <div class="flex items-center justify-between gap-2">
        <span class="truncate rounded-full bg-accent-soft px-2.5 py-1 text-[0.6875rem] font-bold text-accent-text">
          🎮 {post.game_name} • {post.mode_label}
        </span>
        <span class="shrink-0 rounded-full bg-surface px-2 py-1 text-[0.6875rem] font-bold text-ink">
          {post.slots_filled}/{post.slots_total} Oyuncu
        </span>
      </div>
      <p class="text-sm text-ink">{post.description}</p>
      <div class="flex flex-wrap gap-1.5 text-[0.6875rem] text-ink-muted">
        <span class="rounded-md bg-surface px-1.5 py-0.5">
          Rank: <b class="text-ink">{post.rank_requirement}</b>
        </span>
        {post.mic_required && (
          <span class="flex items-center gap-1 rounded-md bg-surface px-1.5 py-0.5">
            <Mic size={11} /> Mikrofonlu
          </span>
        )}
        <span class="rounded-md bg-surface px-1.5 py-0.5">Kurucu: @{post.creator_username}</span>
      </div>
      <div class="mt-auto flex items-center justify-between gap-2">
        <div class="flex -space-x-2">
          {post.members.slice(0, SHOWN_MEMBERS).map((m) => (
            <span key={m.user_id} class="rounded-full ring-2 ring-surface">
              <Avatar name={m.display_name} avatarUrl={m.avatar_url} size="sm" userId={m.user_id} />
            </span>
          ))}
        </div>
        <div class="flex gap-1.5">
          {canClosePost(post, user) && (
            <Button size="sm" variant="ghost" class="border border-line" aria-label={itemName('Kapat', ad)} onClick={close}>
              Kapat
            </Button>
          )}
          <Button size="sm" variant={post.joined_by_me ? 'success' : 'primary'} disabled={button.disabled} aria-label={itemName(button.label, ad)} onClick={join}>
            {button.label}
          </Button>
        </div>
      </div>
    </article>
  );
}
