// Public servers to join, the community hub, and servers built from a ready template.

import Compass from 'lucide-react/icons/compass';
import { useEffect, useState } from 'preact/hooks';
import type { PublicServerEntry, ServerTemplate } from '../../api/endpoints';
import type { RecordId } from '../../api/records';
import { latestOnly } from '../../lib/latestOnly';
import { Button, Dialog, itemName, rovingGroupKeys, TabPanel, Tabs, useFieldValidity, useGuardedSubmit } from '../../ui';
import { useServerActions, useServerStore } from './serverContext';
import { serverTemplates } from './serverTemplates';

const RADIO_KEYS = rovingGroupKeys('radio', { orientation: 'both', wrap: true });

export interface DiscoveryDialogProps {
  onOpenServer?: (serverId: RecordId) => unknown;
}

type Tab = 'discover' | 'templates';

/** Every change of the text searches at once; only the answer to the newest text is shown. */
function usePublicServers(search: string) {
  const { listPublicServers } = useServerActions();
  const [results, setResults] = useState<PublicServerEntry[]>([]);
  const [latest] = useState(() => latestOnly<'discovery'>());
  useEffect(() => {
    const ticket = latest.start('discovery');
    listPublicServers(search)
      .then((answer) => {
        if (ticket.isCurrent()) setResults(answer);
      })
      .catch(() => undefined);
    return () => latest.cancel('discovery');
  }, [search, latest, listPublicServers]);
  return results;
}

export function DiscoveryDialog({ onOpenServer }: DiscoveryDialogProps) {
  const setModal = useServerStore((s) => s.setModal);
  const [tab, setTab] = useState<Tab>('discover');
  const close = () => setModal(null);
  return (
    <Dialog
      name="discovery"
      width="lg"
      onClose={close}
      title={
        <span class="flex items-center gap-2">
          <Compass size={18} className="text-accent" /> Topluluk Keşfet &amp; Hazır Sunucu Şablonları
        </span>
      }
    >
      <Tabs<Tab>
        label="Keşfet"
        idBase="discovery"
        tabs={[
          { id: 'discover', label: '🌐 Herkese Açık Sunucuları Keşfet' },
          { id: 'templates', label: '⚡ Tek Tıkla Hazır Şablonla Sunucu Kur' },
        ]}
        value={tab}
        onChange={setTab}
      />
      <TabPanel idBase="discovery" value={tab} class="mt-4">
        {tab === 'discover' ? <DiscoverTab onOpenServer={onOpenServer} close={close} /> : <TemplatesTab onOpenServer={onOpenServer} close={close} />}
      </TabPanel>
    </Dialog>
  );
}

interface TabProps {
  onOpenServer?: (serverId: RecordId) => unknown;
  close(): void;
}

function DiscoverTab({ onOpenServer, close }: TabProps) {
  const { joinOfficialHub, joinPublicServer, serverToast } = useServerActions();
  const [search, setSearch] = useState('');
  const results = usePublicServers(search);
  // Joining reports nothing on failure: the dialog simply stays open.
  const joinHub = async () => {
    const hub = await joinOfficialHub().catch(() => null);
    if (!hub) return;
    await onOpenServer?.(hub.server_id);
    close();
  };
  const join = async (server: PublicServerEntry) => {
    const joined = await joinPublicServer(server.id).then(
      () => true,
      () => false,
    );
    if (!joined) return;
    await onOpenServer?.(server.id);
    close();
    serverToast('success', `${server.name} topluluğuna katıldın!`);
  };
  return (
    <div class="flex flex-col gap-3">
      <input
        class="t-input w-full rounded-xl px-3.5 py-2.5 text-sm"
        placeholder="Topluluk veya etiket ara (valorant, cs2, yazılım, ders)..."
        value={search}
        onInput={(e) => setSearch(e.currentTarget.value)}
        aria-label="Topluluk ara"
      />
      {results.length === 0 ? (
        <div class="flex flex-col items-center gap-3 rounded-2xl border border-dashed border-line px-4 py-8 text-center">
          <p class="text-sm text-ink-muted">Henüz açık topluluk yok veya aramanla eşleşmedi.</p>
          <Button variant="primary" onClick={joinHub}>
            Tomiza Resmi Oyuncu Meydanı'na Katıl
          </Button>
        </div>
      ) : (
        <div class="grid grid-cols-1 gap-2.5 sm:grid-cols-2" data-section="public-servers">
          {results.map((server) => (
            <article key={server.id} class="flex flex-col gap-2 rounded-2xl border border-line bg-surface-2 p-3.5" data-server={server.name}>
              <h3 class="truncate font-display text-sm font-bold text-ink">{server.name}</h3>
              <p class="line-clamp-2 text-xs text-ink-muted">{server.description || 'Açık Tomiza topluluğu'}</p>
              <div class="mt-auto flex items-center justify-between gap-2">
                <span class="flex items-center gap-1.5 text-[0.6875rem] font-semibold text-live">
                  <span class="h-2 w-2 animate-pulse rounded-full bg-emerald-500" /> Canlı Topluluk
                </span>
                <Button size="sm" variant="success" aria-label={itemName('Katıl', server.name)} onClick={() => join(server)}>
                  Katıl
                </Button>
              </div>
            </article>
          ))}
        </div>
      )}
    </div>
  );
}

function TemplatesTab({ onOpenServer, close }: TabProps) {
  const { createServerFromTemplate, showFailure, serverToast } = useServerActions();
  const [template, setTemplate] = useState<ServerTemplate>('gaming');
  const [name, setName] = useState('');
  const nameValidity = useFieldValidity();
  const [isPublic, setIsPublic] = useState(true);
  const build = useGuardedSubmit(async () => {
    let server;
    try {
      server = await createServerFromTemplate(name, template, isPublic);
    } catch (error) {
      showFailure(error, 'Sunucu kurulamadı.');
      return;
    }
    await onOpenServer?.(server.id);
    close();
    serverToast('success', 'Hazır şablon kanallarıyla sunucun kuruldu!');
  });
  return (
    <form class="flex flex-col gap-3" onSubmit={build.onSubmit}>
      <div class="grid grid-cols-2 gap-2 md:grid-cols-4" role="radiogroup" aria-label="Şablon" onKeyDown={RADIO_KEYS}>
        {serverTemplates.map((t) => (
          <button
            key={t.id}
            type="button"
            role="radio"
            aria-checked={template === t.id}
            tabIndex={template === t.id ? 0 : -1}
            onClick={() => setTemplate(t.id)}
            class={`t-smooth flex flex-col gap-1 rounded-2xl border-2 p-3 text-left ${template === t.id ? 'border-accent bg-accent-soft' : 'border-line bg-surface-2 hover:border-line-strong'}`}
          >
            <span class="text-sm font-bold text-ink">{t.title}</span>
            <span class="text-[0.6875rem] text-ink-muted">{t.description}</span>
          </button>
        ))}
      </div>
      <input
        class="t-input w-full rounded-xl px-3.5 py-2.5 text-sm"
        {...nameValidity}
        required
        aria-label="Yeni sunucunun adı"
        placeholder="Yeni sunucunun adı (örn: Gece Kartalları E-Spor)"
        value={name}
        onInput={(e) => setName(e.currentTarget.value)}
      />
      <label class="flex items-center gap-2 text-sm text-ink">
        <input type="checkbox" class="h-4 w-4 accent-[var(--t-accent)]" checked={isPublic} onChange={(e) => setIsPublic(e.currentTarget.checked)} />
        Sunucu Keşfet vitrininde herkese açık listelensin
      </label>
      <Button type="submit" variant="primary" aria-busy={build.busy || undefined}>
        Şablon Kanallarıyla Sunucuyu Kur
      </Button>
    </form>
  );
}
